// device_key.hpp -- the device-bound key of the saved progress: the device's identifier and the key
// derivation.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "prefs/prefs_file_system.hpp"

namespace bg {

// The identifier's file in the data folder, beside the save, and its numbered copies ".1" to ".5". The
// key of every save and copy is made from it: it is kept like the save, each file replaced atomically.
inline constexpr std::string_view DEVICE_ID_FILE = "device-id";
inline constexpr int DEVICE_ID_COPIES = 5;

struct DeviceId {
    std::string text;    // 32 lowercase hexadecimal digits
    bool stored = false; // false when it could not be kept in its file: a save under it could never be read
};

// True for 32 lowercase hexadecimal digits and nothing else.
bool isDeviceId(std::string_view text);
// The path of the id file (version 0) or of its copy number version.
std::string deviceIdPath(const std::string& folder, int version);
// A new identifier from 128 random bits.
std::string newDeviceId();

// The identifiers the id files hold, each once: those of the file and its copies first, the most common
// first (the earlier file wins a tie), then those of id files kept aside earlier (".unreadable-N").
std::vector<std::string> deviceIdCandidates(PrefsFileSystem& fs, const std::string& folder);

// Makes the id file and every copy hold id. A file that holds anything else is kept aside first, never
// destroyed. True when the main file holds id; problems are logged.
bool keepDeviceId(PrefsFileSystem& fs, const std::string& folder, const std::string& id);

// The device's identifier from folder/device-id or its copies, made on first use from 128 random bits
// and kept there with its copies (the machine's own id changes with a reinstall or a container, which
// would lose the player's progress). Without a save to check the candidates against, the most common one.
DeviceId loadOrCreateDeviceId(PrefsFileSystem& fs, const std::string& folder);

// The derived key text: empty for an empty phrase, otherwise the SHA-1 digest, as 40 lowercase hexadecimal
// digits, of the ASCII bytes of phrase + deviceId + suffix.
std::string deriveKeyText(std::string_view phrase, std::string_view deviceId, std::string_view suffix);
// The same with the suffix this build was configured with.
std::string deriveKeyText(std::string_view phrase, std::string_view deviceId);

// The key phrase this build was configured with, for the game's SetSecretKey calls. Never log it.
std::string gameKeyPhrase();

} // namespace bg

// device_key.hpp -- the device-bound key of the saved progress: the device's identifier and the key
// derivation.
#pragma once
#include <string>
#include <string_view>

#include "prefs/prefs_file_system.hpp"

namespace bg {

// The identifier's file in the data folder, beside the save.
inline constexpr std::string_view DEVICE_ID_FILE = "device-id";

struct DeviceId {
    std::string text;    // 32 lowercase hexadecimal digits
    bool stored = false; // false when it could not be kept in its file: a save under it could never be read
};

// True for 32 lowercase hexadecimal digits and nothing else.
bool isDeviceId(std::string_view text);

// The device's identifier from folder/device-id, made on first use from 128 random bits and kept there
// (the machine's own id changes with a reinstall or a container, which would lose the player's progress).
// A file that holds no identifier is kept aside and replaced by a new one; problems are logged.
DeviceId loadOrCreateDeviceId(PrefsFileSystem& fs, const std::string& folder);

// The derived key text: empty for an empty phrase, otherwise the SHA-1 digest, as 40 lowercase hexadecimal
// digits, of the ASCII bytes of phrase + deviceId + suffix.
std::string deriveKeyText(std::string_view phrase, std::string_view deviceId, std::string_view suffix);
// The same with the suffix this build was configured with.
std::string deriveKeyText(std::string_view phrase, std::string_view deviceId);

// The key phrase this build was configured with, for the game's SetSecretKey calls. Never log it.
std::string gameKeyPhrase();

} // namespace bg

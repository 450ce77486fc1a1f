// device_key.cpp -- the device's identifier file and the key derivation with this build's phrase and suffix.
#include "prefs/device_key.hpp"

#include <random>

#include "engine/log.hpp"
#include "prefs/prefs_crypto.hpp"

#ifndef BG_PREFS_PHRASE
#error "BG_PREFS_PHRASE is set by the build"
#endif
#ifndef BG_PREFS_SUFFIX
#error "BG_PREFS_SUFFIX is set by the build"
#endif

namespace bg {
namespace {

// Each byte becomes two digits, high half first (0xA7 gives "a7"), so 16 bytes make the 32
// lowercase digits that isDeviceId accepts. A change of length or digit set here needs the same
// change there, or stored ids would be rejected on the next load.
std::string newDeviceId() {
    unsigned char bytes[16];
    if (!secureRandomBytes(bytes, sizeof bytes)) {
        // The system's random device is the next best source; an id only has to differ between devices.
        std::random_device device;
        for (auto& b : bytes)
            b = static_cast<unsigned char>(device());
    }
    static const char digits[] = "0123456789abcdef";
    std::string id;
    for (const unsigned char b : bytes) {
        id += digits[b >> 4];
        id += digits[b & 0xF];
    }
    return id;
}

} // namespace

bool isDeviceId(std::string_view text) {
    if (text.size() != 32) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

DeviceId loadOrCreateDeviceId(PrefsFileSystem& fs, const std::string& folder) {
    const std::string path = folder + "/" + std::string(DEVICE_ID_FILE);
    std::string error;
    if (fs.exists(path)) {
        std::string text;
        if (fs.readFile(path, text, error)) {
            // A line feed added by a hand edit does not make it another id.
            if (!text.empty() && text.back() == '\n') text.pop_back();
            // A failed read and a malformed text both fall through to the move below; they differ
            // only in the error that gets logged.
            if (isDeviceId(text)) return {text, true};
            error = "it holds no device id";
        }
        std::string keptAs;
        std::string keepError;
        // The old file is moved aside first because the new id goes to the same path. If that
        // fails, nothing is written and the caller gets a fresh id marked as not stored.
        if (!keepAside(fs, path, keptAs, keepError)) {
            errorLog("SecuredPrefs: the device id in " + path + " is unusable (" + error +
                     ") and cannot be moved aside: " + keepError);
            return {newDeviceId(), false};
        }
        debugLog("SecuredPrefs: the device id in " + path + " is unusable (" + error + "), kept as " +
                 keptAs);
    }
    DeviceId id{newDeviceId(), false};
    // The folder has to exist before the file can be put in it; stored turns true only after both
    // steps succeed.
    if (!fs.makeFolders(folder, error) || !replaceFileAtomically(fs, path, id.text, error)) {
        errorLog("SecuredPrefs: cannot keep the device id: " + error);
        return id;
    }
    id.stored = true;
    return id;
}

std::string deriveKeyText(std::string_view phrase, std::string_view deviceId, std::string_view suffix) {
    if (phrase.empty()) return {};
    // The order of the three parts is fixed: another order gives another digest, and so another
    // key than the one existing saves were made with.
    std::string text(phrase);
    text += deviceId;
    text += suffix;
    return sha1Hex(asciiBytes(text));
}

std::string deriveKeyText(std::string_view phrase, std::string_view deviceId) {
    return deriveKeyText(phrase, deviceId, BG_PREFS_SUFFIX);
}

std::string gameKeyPhrase() {
    return BG_PREFS_PHRASE;
}

} // namespace bg

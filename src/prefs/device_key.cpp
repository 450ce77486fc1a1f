// device_key.cpp -- the device's identifier file and the key derivation with this build's phrase and suffix.
#include "prefs/device_key.hpp"

#include <algorithm>
#include <random>

#include "base/log.hpp"
#include "prefs/prefs_crypto.hpp"

#ifndef BG_PREFS_PHRASE
#error "BG_PREFS_PHRASE is set by the build"
#endif
#ifndef BG_PREFS_SUFFIX
#error "BG_PREFS_SUFFIX is set by the build"
#endif

namespace bg {
namespace {

// The id a file holds, or empty. A line feed added by a hand edit does not make it another id.
std::string idIn(PrefsFileSystem& fs, const std::string& path, std::string& error) {
    std::string text;
    // On a failed read the reason in error comes from readFile; on a read that finds no id it is
    // set below. Either way the caller sees an empty result.
    if (!fs.readFile(path, text, error)) return {};
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (isDeviceId(text)) return text;
    error = "it holds no device id";
    return {};
}

} // namespace

// Sixteen bytes give 32 digits, so the result passes isDeviceId and can be read back by idIn.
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
        // High half first: the byte 0xA7 becomes "a7".
        id += digits[b >> 4];
        id += digits[b & 0xF];
    }
    return id;
}

bool isDeviceId(std::string_view text) {
    // The exact length also rejects a file ending in two line feeds, since idIn drops just one.
    // Capital digits fail below.
    if (text.size() != 32) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string deviceIdPath(const std::string& folder, int version) {
    std::string path = folder + "/" + std::string(DEVICE_ID_FILE);
    if (version > 0) path += "." + std::to_string(version);
    return path;
}

// Counts the ids in the main file and its copies, sorts them by count, then appends ids found only
// in files kept aside. Missing, unreadable or malformed files are skipped without a log line.
std::vector<std::string> deviceIdCandidates(PrefsFileSystem& fs, const std::string& folder) {
    std::vector<std::pair<std::string, int>> live; // id, files that hold it; in order of first file
    std::string error;
    for (int v = 0; v <= DEVICE_ID_COPIES; ++v) {
        const std::string path = deviceIdPath(folder, v);
        if (!fs.exists(path)) continue;
        const std::string id = idIn(fs, path, error);
        if (id.empty()) continue;
        auto it = std::find_if(live.begin(), live.end(), [&](const auto& e) { return e.first == id; });
        if (it == live.end())
            live.push_back({id, 1});
        else
            ++it->second;
    }
    // Stability settles ties by file order: with A in the main file and copies 1 and 2, and B in
    // copies 3 to 5, A stays first. With A in the main file alone and B in all five copies, B
    // leads.
    std::stable_sort(live.begin(), live.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<std::string> out;
    for (const auto& e : live)
        out.push_back(e.first);
    // Files kept aside are numbered from 1 without gaps; a few hundred is more than any player makes.
    for (int v = 0; v <= DEVICE_ID_COPIES; ++v)
        for (int n = 1; n <= 1000; ++n) {
            const std::string path = deviceIdPath(folder, v) + ".unreadable-" + std::to_string(n);
            if (!fs.exists(path)) break;
            const std::string id = idIn(fs, path, error);
            // An id already listed keeps its place; being found in files kept aside adds nothing
            // to its count.
            if (!id.empty() && std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
        }
    return out;
}

// A failure on one file is logged and the loop goes on to the next, so copies may be kept even
// when the result is false.
bool keepDeviceId(PrefsFileSystem& fs, const std::string& folder, const std::string& id) {
    std::string error;
    if (!fs.makeFolders(folder, error)) {
        errorLog("SecuredPrefs: cannot keep the device id: " + error);
        return false;
    }
    bool mainKept = false;
    for (int v = 0; v <= DEVICE_ID_COPIES; ++v) {
        const std::string path = deviceIdPath(folder, v);
        if (fs.exists(path)) {
            std::string why;
            const std::string held = idIn(fs, path, why);
            if (held == id) {
                if (v == 0) mainKept = true;
                continue;
            }
            // An empty held means idIn has already filled why; a valid but different id leaves it
            // empty, so the reason is given here.
            if (!held.empty()) why = "it holds another device id";
            std::string keptAs;
            if (!keepAside(fs, path, keptAs, error)) {
                errorLog("SecuredPrefs: the device id in " + path + " is unusable (" + why +
                         ") and cannot be moved aside: " + error);
                // Going on to the write would destroy contents that could not be moved aside.
                continue;
            }
            debugLog("SecuredPrefs: the device id in " + path + " is unusable (" + why + "), kept as " +
                     keptAs);
        }
        // Reached when the file was missing or has just been moved aside.
        if (!replaceFileAtomically(fs, path, id, error)) {
            errorLog("SecuredPrefs: cannot keep the device id: " + error);
            continue;
        }
        if (v == 0) mainKept = true;
    }
    return mainKept;
}

// The chosen id is written back to every file, which restores missing copies and moves differing
// ones aside, where deviceIdCandidates can still find them.
DeviceId loadOrCreateDeviceId(PrefsFileSystem& fs, const std::string& folder) {
    const std::vector<std::string> ids = deviceIdCandidates(fs, folder);
    DeviceId id{ids.empty() ? newDeviceId() : ids.front(), false};
    id.stored = keepDeviceId(fs, folder, id.text);
    return id;
}

std::string deriveKeyText(std::string_view phrase, std::string_view deviceId, std::string_view suffix) {
    // Without a phrase there is no key, rather than a digest of the id and suffix alone.
    if (phrase.empty()) return {};
    std::string text(phrase);
    // The order and exact spelling of the three parts decide the digest; changing either gives
    // another key, and saves made under the old one no longer open.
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

// secured_player_prefs.cpp -- the store itself: key, load with fall-back through the copies, signed save.
#include "prefs/secured_player_prefs.hpp"

#include <memory>
#include <optional>

#include "base/log.hpp"
#include "engine/notices.hpp"
#include "prefs/device_key.hpp"
#include "prefs/prefs_crypto.hpp"
#include "prefs/prefs_file_system.hpp"
#include "prefs/prefs_json.hpp"

namespace bg {
namespace {

// Holds one table of progress values in memory and stores it as a signed, encrypted file with five
// numbered copies. SetSecretKey derives the key text and loads at once, so the folder and the file
// system have to be chosen before it. After that tableToRead and tableToWrite give access to the
// table, and Save signs, checks, encrypts and writes it, main file first. The instance, the folder
// and the file system pointer are shared by all calls without a lock, so use them from one thread
// at a time.
constexpr int kCopies = 5;

struct PrefsInstance {
    std::optional<PrefTable> data; // absent until the first load
    std::string s_that_key;        // the derived key text
    bool keySet = false;
    bool canSave = true;           // false when the device id could not be kept: its saves would be lost
    bool changed = false;          // since the last load or save
    bool foundNothingGood = false; // the last load found files, none of them good
    bool saveFailed = false;       // the last save failed; the next one that succeeds says so
    bool readOnly = false;         // another copy of the game owns the data folder
    std::string phrase;            // the key phrase of the last SetSecretKey
    std::string keyedFolder;       // the folder it keyed
    FolderLock lock;
};

std::unique_ptr<PrefsInstance> instance;
bool toldUnreadable = false;

// A save that failed: the player hears of it once, when saving starts to fail, and again when a save
// succeeds.
bool saveFailed(PrefsInstance& in) {
    if (!in.saveFailed) postNotice(std::string(SecuredPlayerPrefs::NOTICE_SAVE_FAILED));
    in.saveFailed = true;
    return false;
} // the player hears once per run that the progress could not be read
std::string folder = ".";
PrefsFileSystem* fileSystem = nullptr;

PrefsFileSystem& files() {
    return fileSystem ? *fileSystem : systemFileSystem();
}

// Version 0 is the main file; 1 to 5 add ".1" to ".5" to its name.
std::string pathOf(int version) {
    std::string path = SecuredPlayerPrefs::filename();
    if (version > 0) path += "." + std::to_string(version);
    return path;
}

// signatureText leaves out the signature entry, so the digest is the same before and after the
// signature is put into the table.
std::string signatureOf(const PrefTable& table, const std::string& keyText) {
    return sha1Hex(asciiBytes(signatureText(table, keyText)));
}

bool signedWith(const PrefTable& table, const std::string& keyText) {
    const auto it = table.find(std::string(PREFS_SIGNATURE_KEY));
    // The type is tested before as, because std::get throws when the variant holds another type.
    return it != table.end() && it->second.is<std::string>() &&
           it->second.as<std::string>() == signatureOf(table, keyText);
}

// 32 bytes hold 16 UTF-16 units. A key text of 10 ASCII letters fills 20 bytes, and GetRijKey adds
// 12 bytes of value 1.
std::string cipherKey(const std::string& keyText) {
    return GetRijKey(keyText, 32);
}
std::string cipherIv(const std::string& keyText) {
    return GetRijKey(keyText, 16);
}

// The table of the file at path when it decrypts under keyText, parses to an object and is signed; quietly.
std::optional<PrefTable> readSigned(PrefsFileSystem& fs, const std::string& path,
                                    const std::string& keyText) {
    std::string bytes, text, error;
    if (!fs.exists(path) || !fs.readFile(path, bytes, error) ||
        !DecryptStringFromBytes(bytes, cipherKey(keyText), cipherIv(keyText), text, error))
        return std::nullopt;
    PrefTable table;
    if (readJson(text, table, error) != JsonReadResult::Ok || !signedWith(table, keyText))
        return std::nullopt;
    return table;
}

// The files of an earlier start that could not be read then and were kept aside, oldest name first.
std::vector<std::string> keptAsideSaves(PrefsFileSystem& fs) {
    std::vector<std::string> out;
    for (int v = 0; v <= kCopies; ++v)
        for (int n = 1; n <= 1000; ++n) {
            const std::string path = pathOf(v) + ".unreadable-" + std::to_string(n);
            if (!fs.exists(path)) break;
            out.push_back(path);
        }
    return out;
}

} // namespace

void SecuredPlayerPrefs::setDataFolder(const std::string& dir) {
    folder = dir.empty() ? "." : dir;
    // "saves//" becomes "saves", while a lone "/" stays the root. Nothing is reloaded here.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
}

std::string SecuredPlayerPrefs::dataFolder() {
    return folder;
}

std::string SecuredPlayerPrefs::filename() {
    return folder + "/" + std::string(FILE_NAME);
}

std::string SecuredPlayerPrefs::gameKeyPhrase() {
    return bg::gameKeyPhrase();
}

// Creates the instance in either case, so callers may dereference it afterwards; check only
// silences the message about the missing key.
void SecuredPlayerPrefs::initInstance(bool check) {
    if (!instance && !check) errorLog("You must call SetKey() before !");
    if (!instance) instance = std::make_unique<PrefsInstance>();
}

void SecuredPlayerPrefs::SetSecretKey(const std::string& key) {
    initInstance(true);
    PrefsInstance& in = *instance;
    PrefsFileSystem& fs = files();
    if (in.keySet && in.changed && in.data && in.phrase == key && in.keyedFolder == folder) {
        // A reload never replaces a table with changes that are not saved yet (a save that failed): it is
        // one more chance to save them.
        debugLog("SecuredPrefs: the table has changes not saved yet; kept, not reloaded");
        Save();
        return;
    }
    if (in.keyedFolder != folder) {
        in.lock.release();
        in.readOnly = false;
        std::string error;
        fs.makeFolders(folder, error);
        const FolderLock::State state = in.lock.acquire(folder, error);
        if (state == FolderLock::State::Busy) {
            in.readOnly = true;
            errorLog("SecuredPrefs: another copy of the game is using " + folder +
                     "; this one does not save");
            postNotice(std::string(SecuredPlayerPrefs::NOTICE_ALREADY_RUNNING));
        } else {
            if (state == FolderLock::State::Unavailable && !error.empty())
                debugLog("SecuredPrefs: the data folder is not locked - " + error);
            // Left by a save that was interrupted; never a file in use, since this copy owns the folder.
            std::string ignored;
            for (int v = 0; v <= kCopies; ++v) {
                fs.removeFile(pathOf(v) + ".tmp", ignored);
                fs.removeFile(deviceIdPath(folder, v) + ".tmp", ignored);
            }
        }
        in.keyedFolder = folder;
    }
    in.phrase = key;
    std::optional<PrefTable> restored;
    std::string restoredFrom;
    if (key.empty()) {
        in.s_that_key.clear();
        in.canSave = true;
    } else {
        // The id whose key reads the save is the device's id, whichever of the id files holds it.
        const std::vector<std::string> ids = deviceIdCandidates(fs, folder);
        std::string chosen;
        for (const std::string& id : ids) {
            const std::string k = deriveKeyText(key, id);
            for (int v = 0; v <= kCopies && chosen.empty(); ++v)
                if (readSigned(fs, pathOf(v), k)) chosen = id;
            if (!chosen.empty()) break;
        }
        if (chosen.empty()) {
            // Nothing here reads: the files kept aside by an earlier start may, under one of the ids.
            const std::vector<std::string> aside = keptAsideSaves(fs);
            for (const std::string& id : ids) {
                const std::string k = deriveKeyText(key, id);
                for (const std::string& path : aside)
                    if ((restored = readSigned(fs, path, k))) {
                        chosen = id;
                        restoredFrom = path;
                        break;
                    }
                if (!chosen.empty()) break;
            }
        }
        if (chosen.empty()) chosen = ids.empty() ? newDeviceId() : ids.front();
        // The id files follow the id found (a copy that fell behind, a damaged file); only the copy that
        // owns the folder writes them.
        const bool stored =
            in.readOnly ? !ids.empty() && ids.front() == chosen : keepDeviceId(fs, folder, chosen);
        in.s_that_key = deriveKeyText(key, chosen);
        in.canSave = stored;
    }
    in.keySet = true;
    Load(0);
    in.changed = false;
    if (restored && (in.foundNothingGood || in.data->empty())) {
        debugLog("SecuredPrefs: the progress was read from " + restoredFrom);
        in.data = std::move(*restored);
        in.changed = true;
        if (!in.readOnly) Save();
    } else if (in.foundNothingGood && !toldUnreadable) {
        toldUnreadable = true;
        postNotice(std::string(SecuredPlayerPrefs::NOTICE_UNREADABLE));
    }
}

void SecuredPlayerPrefs::reloadDroppingChanges(const std::string& key) {
    if (instance) instance->changed = false;
    SetSecretKey(key);
}

void SecuredPlayerPrefs::Load(int version) {
    // Each file is tried once, in order; the first that decrypts, parses to an object and carries a valid
    // signature gives the table.
    PrefsInstance& in = *instance;
    PrefsFileSystem& fs = files();
    bool anyFile = false;
    // Load(0) tries the main file and then copies 1 to 5; Load(3) starts at copy 3.
    for (int v = version; v <= kCopies; ++v) {
        const std::string path = pathOf(v);
        if (!fs.exists(path)) continue;
        anyFile = true;
        std::string bytes;
        std::string text;
        std::string error;
        // Whichever of the two steps fails leaves its reason in error, and decryption is not tried
        // after a failed read.
        if (!fs.readFile(path, bytes, error) || !DecryptString(bytes, text, error)) {
            debugLog("Dumped data is corrupted <" + path + "> - " + error);
            continue;
        }
        PrefTable table;
        const JsonReadResult read = readJson(text, table, error);
        if (read == JsonReadResult::NotObject) {
            // What it holds is described, never quoted: the log must not carry the player's save.
            debugLog("Dumped data is corrupted <" + path + "> contains: " + error);
            continue;
        }
        if (read == JsonReadResult::Invalid) {
            debugLog("Dumped data is corrupted <" + path + "> - " + error);
            continue;
        }
        if (!signedWith(table, in.s_that_key)) {
            debugLog("SecuredPrefs: Signature failed - Data is not readable: " + path);
            continue;
        }
        in.data = std::move(table);
        in.foundNothingGood = false;
        return;
    }
    // The table is empty but present. The flag separates a first start without files from files
    // that were all rejected; in the second case Save moves them aside before writing.
    in.data.emplace();
    in.foundNothingGood = anyFile;
}

std::string SecuredPlayerPrefs::signHashtable() {
    return instance && instance->data ? signatureOf(*instance->data, instance->s_that_key) : std::string();
}

// Uses instance unchecked, so initInstance must have run before this or DecryptString is called.
bool SecuredPlayerPrefs::EncryptString(const std::string& input, std::string& bytes, std::string& error) {
    const std::string& k = instance->s_that_key;
    return EncryptStringToBytes(input, cipherKey(k), cipherIv(k), bytes, error);
}

bool SecuredPlayerPrefs::DecryptString(const std::string& input, std::string& text, std::string& error) {
    const std::string& k = instance->s_that_key;
    return DecryptStringFromBytes(input, cipherKey(k), cipherIv(k), text, error);
}

bool SecuredPlayerPrefs::Save() {
    initInstance(false);
    PrefsInstance& in = *instance;
    if (!in.keySet) {
        debugLog("SecuredPrefs: nothing saved - no key was set");
        return false;
    }
    if (in.readOnly) {
        debugLog("SecuredPrefs: nothing saved - another copy of the game is using " + folder);
        return false;
    }
    if (!in.canSave) {
        errorLog(
            "SecuredPrefs: nothing saved - the device id could not be kept, so the save could never be read");
        return saveFailed(in);
    }
    if (!in.data) in.data.emplace();
    PrefTable& table = *in.data;
    table[std::string(PREFS_SIGNATURE_KEY)] = PrefValue(signHashtable());
    const std::string json = writeJson(table);

    // Never write what would not load again as the same table.
    std::string error;
    PrefTable again;
    if (readJson(json, again, error) != JsonReadResult::Ok || writeJson(again) != json ||
        !signedWith(again, in.s_that_key)) {
        errorLog("SecuredPrefs: nothing saved - the table does not read back as written");
        return saveFailed(in);
    }
    std::string bytes;
    if (!EncryptString(json, bytes, error)) {
        errorLog("SecuredPrefs: nothing saved - " + error);
        return saveFailed(in);
    }

    PrefsFileSystem& fs = files();
    if (!fs.makeFolders(folder, error)) {
        errorLog("SecuredPrefs: nothing saved - " + error);
        return saveFailed(in);
    }
    if (in.foundNothingGood) {
        // The files that could not be read may still be the player's progress under another key.
        for (int v = 0; v <= kCopies; ++v) {
            const std::string path = pathOf(v);
            if (!fs.exists(path)) continue;
            std::string keptAs;
            if (!keepAside(fs, path, keptAs, error)) {
                errorLog("SecuredPrefs: nothing saved - the unreadable save cannot be kept aside: " + error);
                return saveFailed(in);
            }
            debugLog("SecuredPrefs: kept the unreadable " + path + " as " + keptAs);
        }
        in.foundNothingGood = false;
    }

    const std::string main = pathOf(0);
    if (!replaceFileAtomically(fs, main, bytes, error)) {
        errorLog("SecuredPrefs: the save failed, the last good save is kept - " + error);
        return saveFailed(in);
    }
    std::string back;
    const bool read = fs.readFile(main, back, error);
    if (!read || back != bytes) {
        if (read) error = main + " does not read back as written";
        errorLog("SecuredPrefs: the save failed, the copies keep the last good save - " + error);
        return saveFailed(in);
    }
    // Only now that the new main file is known good do the copies follow it. A copy that fails does not
    // stop the others: each one that is refreshed is one more good save.
    bool allCopies = true;
    for (int v = 1; v <= kCopies; ++v) {
        if (!replaceFileAtomically(fs, pathOf(v), bytes, error)) {
            errorLog("SecuredPrefs: the save is written but not all its copies - " + error);
            allCopies = false;
        }
    }
    if (!allCopies) return saveFailed(in);
    in.changed = false;
    if (in.saveFailed) {
        in.saveFailed = false;
        postNotice(std::string(SecuredPlayerPrefs::NOTICE_SAVED_AGAIN));
    }
    return true;
}

// The instance goes even when the save fails, so later calls start without a key until
// SetSecretKey runs again.
void SecuredPlayerPrefs::saveAtExit() {
    saveIfChanged();
    instance.reset();
}

// True also means that there was nothing to save: no instance, no key or no change.
bool SecuredPlayerPrefs::saveIfChanged() {
    if (!instance || !instance->keySet || !instance->changed) return true;
    return Save();
}

bool SecuredPlayerPrefs::HasKey(const std::string& key) {
    const PrefTable* table = tableToRead();
    // An invalid byte in key is looked up as U+FFFD, the form it has in a loaded table.
    return table && table->count(validUtf8(key)) > 0;
}

void SecuredPlayerPrefs::DeleteKey(const std::string& key) {
    initInstance(false);
    // A key that is not there leaves changed alone, so deleting it causes no needless save.
    if (instance->data && instance->data->erase(validUtf8(key)) > 0) instance->changed = true;
}

void SecuredPlayerPrefs::DeleteAll() {
    // Removes the signature entry as well, which the next Save puts back, and marks the table
    // changed even if it was empty.
    tableToWrite().clear();
}

bool SecuredPlayerPrefs::isLoaded() {
    return instance && instance->keySet && instance->data;
}

// Returns a copy, so later changes to the table do not show in it; empty until a key is set and a
// table loaded.
std::map<std::string, std::int32_t> SecuredPlayerPrefs::integerValues() {
    std::map<std::string, std::int32_t> out;
    if (isLoaded())
        for (const auto& [key, value] : *instance->data)
            if (value.is<std::int32_t>()) out[key] = value.as<std::int32_t>();
    return out;
}

void SecuredPlayerPrefs::resetInstance() {
    instance.reset();
    toldUnreadable = false;
}

bool SecuredPlayerPrefs::isReadOnly() {
    return instance && instance->readOnly;
}

void SecuredPlayerPrefs::setFileSystem(PrefsFileSystem* fs) {
    fileSystem = fs;
}

PrefsFileSystem& SecuredPlayerPrefs::fileOperations() {
    return fileSystem ? *fileSystem : systemFileSystem();
}

const PrefTable* SecuredPlayerPrefs::tableToRead() {
    initInstance(false);
    // Null until a load or a first write has created the table. The pointer reaches into the
    // instance and must not be used after a reset.
    return instance->data ? &*instance->data : nullptr;
}

PrefTable& SecuredPlayerPrefs::tableToWrite() {
    initInstance(false);
    if (!instance->data) instance->data.emplace();
    // Set before the caller has altered anything, so a mere lookup through this method would also
    // cause a save.
    instance->changed = true;
    return *instance->data;
}

} // namespace bg

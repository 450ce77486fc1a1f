// prefs_test_support.cpp -- temporary data folders, file helpers and the fault-injecting file system.
#include "prefs/prefs_test_support.hpp"

#include "engine/notices.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/log.hpp"
#include "prefs/device_key.hpp"
#include "prefs/prefs_crypto.hpp"
#include "prefs/prefs_json.hpp"

namespace bg::test {

// A file that can't be opened reads as an empty string, so a missing file and an empty one look
// the same here; use fileExists to tell them apart.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool fileExists(const std::string& path) {
    return std::filesystem::exists(path);
}

std::vector<std::string> logTexts() {
    std::vector<std::string> out;
    for (const LogLine& line : logLines())
        out.push_back(line.text);
    return out;
}

int countLines(const std::string& prefix) {
    int n = 0;
    // Searching backwards from position 0 can match only at the start, so text that holds the
    // prefix further in is not counted.
    for (const LogLine& line : logLines())
        if (line.text.rfind(prefix, 0) == 0) ++n;
    return n;
}

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bg-prefs-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so pattern must be a writable string and holds the
    // real folder name afterwards.
    if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, which matters in a destructor.
    std::filesystem::remove_all(path_, ec);
}

std::vector<std::string> TempFolder::names() const {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        out.push_back(entry.path().filename());
    // Directory iteration has no defined order; sorting lets tests compare the list directly.
    std::sort(out.begin(), out.end());
    return out;
}

void PrefsTest::SetUp() {
    SecuredPlayerPrefs::resetInstance();
    SecuredPlayerPrefs::setFileSystem(nullptr);
    SecuredPlayerPrefs::setDataFolder(folder_.path());
    clearLog();
    clearNotices();
}

// The store and its file system are static and outlive the fixture, so both are let go here,
// before folder_ is deleted and the next test begins.
void PrefsTest::TearDown() {
    SecuredPlayerPrefs::resetInstance();
    SecuredPlayerPrefs::setFileSystem(nullptr);
    clearLog();
    clearNotices();
}

std::string PrefsTest::savePath(int version) const {
    std::string path = folder_.file("SecuredPlayerPrefs.json");
    // Version 0 keeps the plain name; version 3 gives "SecuredPlayerPrefs.json.3".
    if (version > 0) path += "." + std::to_string(version);
    return path;
}

std::string PrefsTest::keyText(const std::string& phrase) const {
    // The device id is read afresh on each call, so a test that damages the id file must take the
    // key text first.
    return deriveKeyText(phrase, readBytes(folder_.file("device-id")));
}

void PrefsTest::restart(const std::string& phrase) {
    SecuredPlayerPrefs::resetInstance();
    // Clearing before the load leaves only this load's lines in the log. Notices and the installed
    // file system stay, so tests can count notices across restarts.
    clearLog();
    SecuredPlayerPrefs::SetSecretKey(phrase);
}

std::string PrefsTest::decryptFile(const std::string& path, const std::string& key) const {
    std::string text, error;
    // Both derived lengths, 32 and 16, must match those in encryptToFile. EXPECT is used because
    // ASSERT can't return from a function with a result.
    EXPECT_TRUE(DecryptStringFromBytes(readBytes(path), GetRijKey(key, 32), GetRijKey(key, 16), text, error))
        << path << ": " << error;
    return text;
}

void PrefsTest::encryptToFile(const std::string& path, const std::string& json,
                              const std::string& key) const {
    std::string bytes, error;
    // A failure returns before the write and leaves the old file alone. The text is neither parsed
    // nor signed, so tests can plant malformed JSON.
    ASSERT_TRUE(EncryptStringToBytes(json, GetRijKey(key, 32), GetRijKey(key, 16), bytes, error)) << error;
    writeBytes(path, bytes);
}

std::optional<PrefTable> signedTableInFile(const std::string& path, const std::string& key) {
    std::string text, error;
    if (!DecryptStringFromBytes(readBytes(path), GetRijKey(key, 32), GetRijKey(key, 16), text, error))
        return std::nullopt;
    PrefTable table;
    if (readJson(text, table, error) != JsonReadResult::Ok) return std::nullopt;
    // The signature is recomputed from the parsed table and the key, then compared with the stored
    // text. A missing or non-string entry counts as unsigned, and no failure is recorded here.
    const auto sig = table.find(std::string(PREFS_SIGNATURE_KEY));
    if (sig == table.end() || !sig->second.is<std::string>() ||
        sig->second.as<std::string>() != sha1Hex(asciiBytes(signatureText(table, key))))
        return std::nullopt;
    return table;
}

const char* opName(FsOp op) {
    switch (op) {
    case FsOp::Exists:
        return "exists";
    case FsOp::Read:
        return "read";
    case FsOp::Write:
        return "write";
    case FsOp::Rename:
        return "rename";
    case FsOp::Remove:
        return "remove";
    case FsOp::SyncFolder:
        return "sync";
    case FsOp::MakeFolders:
        return "mkdir";
    }
    return "?";
}

// Each call is counted per operation from 1, failed ones included, and counts never restart. With
// three writes counted, a fault with occurrence 4 hits the next write. The caller carries out the
// effect, since only it holds the path and bytes.
bool FaultyFileSystem::fails(FsOp op, const std::string& what, std::string& error, bool& effect) {
    effect = false;
    if (op != FsOp::Exists) trace.push_back(std::string(opName(op)) + " " + what);
    const int n = ++counts_[static_cast<int>(op)];
    // Checked before the planned fault and with effect still false, so nothing reaches the disk
    // after the crash, not even half a write.
    if (dead_) {
        error = "the process has died";
        return true;
    }
    if (!fault || fault->op != op || fault->occurrence != n) return false;
    fired = true;
    dead_ = fault->crash;
    effect = fault->effect != Fault::Effect::None;
    error = std::string(opName(op)) + " " + what + ": " + std::strerror(fault->err);
    // A changed read must go ahead, so it returns false with effect set; readFile then alters what
    // it read.
    return fault->effect != Fault::Effect::ReadsChanged;
}

bool FaultyFileSystem::exists(const std::string& path) {
    std::string error;
    bool effect = false;
    // The result is dropped, but the call still counts, and a crash planned on Exists still makes
    // later operations fail.
    fails(FsOp::Exists, path, error, effect); // looking does not change the disk, a dead process aside
    return systemFileSystem().exists(path);
}

bool FaultyFileSystem::readFile(const std::string& path, std::string& bytes, std::string& error) {
    bool changed = false;
    if (fails(FsOp::Read, path, error, changed)) return false;
    if (!systemFileSystem().readFile(path, bytes, error)) return false;
    // Flips one bit of the middle byte and keeps the length: of 10 bytes, index 5 changes, 'a'
    // becoming 'A'.
    if (changed && !bytes.empty()) bytes[bytes.size() / 2] ^= 0x20;
    return true;
}

bool FaultyFileSystem::writeFileSynced(const std::string& path, std::string_view bytes, std::string& error) {
    bool half = false;
    if (fails(FsOp::Write, path, error, half)) {
        std::string ignored;
        // Of 9 bytes the first 4 land in the file. The separate string keeps the planned error
        // from being overwritten.
        if (half) systemFileSystem().writeFileSynced(path, bytes.substr(0, bytes.size() / 2), ignored);
        return false;
    }
    return systemFileSystem().writeFileSynced(path, bytes, error);
}

bool FaultyFileSystem::renameFile(const std::string& from, const std::string& to, std::string& error) {
    bool effect = false;
    // A failed rename leaves both paths as they were; effect has no meaning here, nor in the
    // remove, sync and mkdir calls below.
    if (fails(FsOp::Rename, from + " -> " + to, error, effect)) return false;
    return systemFileSystem().renameFile(from, to, error);
}

bool FaultyFileSystem::removeFile(const std::string& path, std::string& error) {
    bool effect = false;
    if (fails(FsOp::Remove, path, error, effect)) return false;
    return systemFileSystem().removeFile(path, error);
}

bool FaultyFileSystem::syncFolder(const std::string& folder, std::string& error) {
    bool effect = false;
    if (fails(FsOp::SyncFolder, folder, error, effect)) return false;
    return systemFileSystem().syncFolder(folder, error);
}

bool FaultyFileSystem::makeFolders(const std::string& folder, std::string& error) {
    bool effect = false;
    if (fails(FsOp::MakeFolders, folder, error, effect)) return false;
    return systemFileSystem().makeFolders(folder, error);
}

} // namespace bg::test

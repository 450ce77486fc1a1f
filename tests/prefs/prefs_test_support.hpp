// prefs_test_support.hpp -- a fresh data folder per test, file helpers, and a file system that fails on cue.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "prefs/pref_value.hpp"
#include "prefs/prefs_file_system.hpp"
#include "prefs/secured_player_prefs.hpp"

namespace bg::test {

inline const std::string kPhrase = "TestPhraseForTheSavedProgress";

std::string readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::string& bytes);
bool fileExists(const std::string& path);
std::vector<std::string> logTexts();
// How many log lines begin with prefix.
int countLines(const std::string& prefix);

// The table in the file when it decrypts, parses and is signed under keyText.
std::optional<PrefTable> signedTableInFile(const std::string& path, const std::string& keyText);

// A new empty folder that is removed with everything in it when the object goes.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // The names of the files in the folder, sorted.
    std::vector<std::string> names() const;

  private:
    std::string path_;
};

// Every test starts as a new process would: no store, the machine's files, its own data folder, empty log.
class PrefsTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // The path of the main file (version 0) or of copy n.
    std::string savePath(int version = 0) const;
    // The derived key text of folder's device id and phrase, with this build's suffix.
    std::string keyText(const std::string& phrase = kPhrase) const;
    // Starts over as a new process and loads with phrase.
    void restart(const std::string& phrase = kPhrase);
    // The save file's JSON text, decrypted with keyText; fails the test when it does not decrypt.
    std::string decryptFile(const std::string& path, const std::string& keyText) const;
    void encryptToFile(const std::string& path, const std::string& json, const std::string& keyText) const;

    TempFolder folder_;
};

enum class FsOp { Exists, Read, Write, Rename, Remove, SyncFolder, MakeFolders };
const char* opName(FsOp op);

// Passes everything to the machine's files and keeps a trace, except for one planned fault: the
// occurrence-th call of op fails with err. A write may leave half its bytes, a read may return one byte
// changed (and succeed). In crash mode every later call fails as well, as if the process had died there.
struct Fault {
    enum class Effect { None, HalfWritten, ReadsChanged };
    FsOp op = FsOp::Write;
    int occurrence = 1;
    int err = 5; // EIO
    Effect effect = Effect::None;
    bool crash = false;
};

class FaultyFileSystem final : public PrefsFileSystem {
  public:
    std::optional<Fault> fault;
    std::vector<std::string> trace; // "write <path>", ... for every call but exists
    bool fired = false;

    bool exists(const std::string& path) override;
    bool readFile(const std::string& path, std::string& bytes, std::string& error) override;
    bool writeFileSynced(const std::string& path, std::string_view bytes, std::string& error) override;
    bool renameFile(const std::string& from, const std::string& to, std::string& error) override;
    bool removeFile(const std::string& path, std::string& error) override;
    bool syncFolder(const std::string& folder, std::string& error) override;
    bool makeFolders(const std::string& folder, std::string& error) override;
    int count(FsOp op) const { return counts_[static_cast<int>(op)]; }

  private:
    // True when this call is to fail; error then holds the reason.
    bool fails(FsOp op, const std::string& what, std::string& error, bool& effect);
    int counts_[7] = {};
    bool dead_ = false;
};

} // namespace bg::test

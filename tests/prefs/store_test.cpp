// store_test.cpp -- the store's key, load with fall-back through the copies, save, delete and end of process.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "base/log.hpp"
#include "prefs/device_key.hpp"
#include "prefs/prefs_crypto.hpp"
#include "prefs/prefs_test_support.hpp"

namespace bg::test {
namespace {

using P = SecuredPlayerPrefs;
// The reserved entry that holds the signature. The expected JSON texts below spell its name out as
// secured-player-prefs-signature, so a change of the constant breaks them too.
const std::string kSig(PREFS_SIGNATURE_KEY);

// The folder's lock file, where the game has one (a page has no second process to keep out).
#ifdef __EMSCRIPTEN__
const std::vector<std::string> kLock;
#else
// Where there is a lock file it stands in the data folder beside the saves, so it turns up in each
// exact listing of that folder.
const std::vector<std::string> kLock{"bubblegrove.lock"};
#endif

// Completes an expected listing with the lock file and sorts it, because the listings are compared
// whole and in order. The sort goes by character code, so capitals come first:
// SecuredPlayerPrefs.json, then bubblegrove.lock, then device-id.
std::vector<std::string> withLock(std::vector<std::string> names) {
    names.insert(names.begin(), kLock.begin(), kLock.end());
    std::sort(names.begin(), names.end());
    return names;
}

// Fixture for the tests that follow one pattern: saveProgress() writes a known game, the test
// damages, moves or blocks files, restart() loads again, and expectProgress() or
// expectNoProgress() tells which outcome came of it. savePath() and savePath(0) are the main file,
// savePath(1) to savePath(5) its copies.
class Store : public PrefsTest {
  protected:
    // A saved game: level 5 reached, a score and stars for level 1.
    void saveProgress() {
        // The key has to come first, since Save() gives false and writes nothing in a store that
        // has none.
        P::SetSecretKey(kPhrase);
        P::SetInt("levelsLoaded", 5);
        P::SetInt("LevelScore1", 1200);
        P::SetInt("LevelStars1", 3);
        // A failed ASSERT leaves only this helper; the test that called it runs on and reports its
        // own failures as well.
        ASSERT_TRUE(P::Save());
    }
    void expectProgress() {
        // The defaults 1, 0 and 0 all differ from the saved 5, 1200 and 3, so an entry that was
        // not loaded cannot pass for a loaded one.
        EXPECT_EQ(P::GetInt("levelsLoaded", 1), 5);
        EXPECT_EQ(P::GetInt("LevelScore1", 0), 1200);
        EXPECT_EQ(P::GetInt("LevelStars1", 0), 3);
    }
    void expectNoProgress() {
        // The default 1 shows that levelsLoaded is absent, and the empty key list rules out any
        // other entry. A table holding just the signature passes too, because GetKeys() leaves
        // that entry out.
        EXPECT_EQ(P::GetInt("levelsLoaded", 1), 1);
        EXPECT_TRUE(P::GetKeys().empty());
    }
};

TEST_F(Store, FirstStartHasAnEmptyTableNoMessagesAndANewDeviceId) {
    P::SetSecretKey(kPhrase);
    EXPECT_TRUE(logTexts().empty());
    expectNoProgress();
    EXPECT_FALSE(P::HasKey(kSig));
    EXPECT_EQ(P::GetString("name", "none"), "none");
    const std::string id = readBytes(folder_.file("device-id"));
    EXPECT_TRUE(isDeviceId(id)) << '"' << id << '"';
    // The listing is exact, so a save file written by the mere act of loading would show up here.
    EXPECT_EQ(folder_.names(), withLock({"device-id", "device-id.1", "device-id.2", "device-id.3",
                                         "device-id.4", "device-id.5"}))
        << "nothing is saved by a load; the id is kept with its copies";
    for (int v = 1; v <= 5; ++v)
        EXPECT_EQ(readBytes(folder_.file("device-id." + std::to_string(v))), id);

    restart();
    EXPECT_EQ(readBytes(folder_.file("device-id")), id) << "the id is kept";
    // The second folder is empty, so the store has to make an id there instead of finding the
    // first one. The folder is set before restart(), which is the call that loads from it.
    TempFolder other;
    P::setDataFolder(other.path());
    restart();
    EXPECT_NE(readBytes(other.file("device-id")), id) << "another install has its own id";
}

// Neither "deeper" nor "still" exists yet, so making the last folder alone would not be enough:
// the parents have to be made as well.
TEST_F(Store, DataFolderIsMadeWhenMissing) {
    P::setDataFolder(folder_.file("deeper/still"));
    P::SetSecretKey(kPhrase);
    P::SetInt("levelsLoaded", 2);
    ASSERT_TRUE(P::Save());
    EXPECT_TRUE(fileExists(folder_.file("deeper/still/SecuredPlayerPrefs.json")));
    EXPECT_EQ(P::filename(), folder_.file("deeper/still/SecuredPlayerPrefs.json"));
}

TEST_F(Store, SaveWritesTheMainFileAndFiveEqualCopiesAndLoadsBack) {
    saveProgress();
    const std::string main = readBytes(savePath());
    for (int v = 1; v <= 5; ++v)
        EXPECT_EQ(readBytes(savePath(v)), main) << "copy " << v;
    const std::string key = keyText();
    // The signed text is the key, then each name directly followed by its value in key order, then
    // the key again. LevelScore1 with 1200 thus adds LevelScore11200. The signature's own entry
    // takes no part, or it could not be computed.
    const std::string sig = sha1Hex(key + "LevelScore11200LevelStars13levelsLoaded5" + key);
    // Comparing the whole text fixes the order of the entries, the lack of spaces and the
    // signature's place at the end, which the "signature removed" case below relies on.
    EXPECT_EQ(decryptFile(savePath(), key),
              R"({"LevelScore1":1200,"LevelStars1":3,"levelsLoaded":5,"secured-player-prefs-signature":")" +
                  sig + R"("})");
    EXPECT_EQ(
        folder_.names(),
        withLock({"SecuredPlayerPrefs.json", "SecuredPlayerPrefs.json.1", "SecuredPlayerPrefs.json.2",
                  "SecuredPlayerPrefs.json.3", "SecuredPlayerPrefs.json.4", "SecuredPlayerPrefs.json.5",
                  "device-id", "device-id.1", "device-id.2", "device-id.3", "device-id.4", "device-id.5"}))
        << "no temporary file is left behind";
    restart();
    EXPECT_TRUE(logTexts().empty());
    expectProgress();
}

// One way to spoil the main file. The function is a plain pointer, so the lambdas given for it can
// capture nothing and get all they need through the fixture and the path.
struct Damage {
    const char* name;
    void (*apply)(Store& t, const std::string& path);
    // It must end exactly where the path begins, because the test appends savePath() to it before
    // comparing.
    const char* message; // the start of the one message
};
// GoogleTest finds this by argument-dependent lookup and prints the name for a failed case;
// without it the struct would be shown as raw bytes.
void PrintTo(const Damage& c, std::ostream* os) {
    *os << c.name;
}

// The damage functions are lambdas outside the class, so the helpers they need are public here.
// They encrypt and decrypt under the store's own key, which lets a case change the content while
// the encryption stays valid.
class DamagedMain : public Store, public ::testing::WithParamInterface<Damage> {
  public:
    std::string key() const { return keyText(); }
    void encrypt(const std::string& path, const std::string& json) const { encryptToFile(path, json, key()); }
    std::string decrypt(const std::string& path) const { return decryptFile(path, key()); }
};

// Damages the main file alone. Copies one to five stay good, so the full progress must come back,
// and a single log line proves that the search stopped at copy one.
TEST_P(DamagedMain, LoadsCopyOneAfterOneMessage) {
    saveProgress();
    // Damage is declared before DamagedMain, so its function takes a Store. The object behind it
    // is still a DamagedMain, which makes the casts down in the list below valid.
    GetParam().apply(static_cast<Store&>(*this), savePath());
    restart();
    expectProgress();
    ASSERT_EQ(logLines().size(), 1u) << ::testing::PrintToString(logTexts());
    // rfind with position 0 can match only at the start of the text, so this is a "starts with"
    // check; whatever follows the path is left open.
    EXPECT_EQ(logLines()[0].text.rfind(std::string(GetParam().message) + savePath(), 0), 0u)
        << logLines()[0].text;
    // Falling back to a copy is reported, but not at error level, since nothing was lost.
    EXPECT_FALSE(logLines()[0].error);
    EXPECT_EQ(logLines()[0].text.find("levelsLoaded"), std::string::npos)
        << "the save never goes into the log";
}

// The two prefixes tell the stages of a load apart: the first is for a file that does not yield a
// JSON object, the second for an object whose signature does not match. The open bracket of the
// first is closed after the path.
const char* kCorrupted = "Dumped data is corrupted <";
const char* kSignature = "SecuredPrefs: Signature failed - Data is not readable: ";

// The cases run from files that cannot be decrypted, through text that decrypts but is not a JSON
// object, to well-formed objects whose signature is wrong or absent. The last two are the ones
// that reach the signature check.
INSTANTIATE_TEST_SUITE_P(
    Prefs, DamagedMain,
    ::testing::Values(Damage{"cut short",
                             [](Store&, const std::string& p) { writeBytes(p, readBytes(p).substr(0, 5)); },
                             kCorrupted},
                      Damage{"empty", [](Store&, const std::string& p) { writeBytes(p, ""); }, kCorrupted},
                      Damage{"one byte changed",
                             [](Store&, const std::string& p) {
                                 std::string b = readBytes(p);
                                 // A single flipped bit leaves the length as it was, so the size
                                 // of the file cannot give the damage away.
                                 b[3] ^= 0x01;
                                 writeBytes(p, b);
                             },
                             kCorrupted},
                      Damage{"last block changed",
                             [](Store&, const std::string& p) {
                                 std::string b = readBytes(p);
                                 // The same at the other end of the file: only the last byte
                                 // differs, again with the length unchanged.
                                 b[b.size() - 1] ^= 0x40;
                                 writeBytes(p, b);
                             },
                             kCorrupted},
                      Damage{"a folder in its place",
                             [](Store&, const std::string& p) {
                                 // The file has to go first, as create_directory cannot put a
                                 // folder where a file stands. The path then exists but holds
                                 // nothing to read.
                                 std::filesystem::remove(p);
                                 std::filesystem::create_directory(p);
                             },
                             kCorrupted},
                      Damage{"not an object",
                             [](Store& t, const std::string& p) {
                                 // Encrypted under the right key, so decryption succeeds and it is
                                 // the array in place of an object that must be refused.
                                 static_cast<DamagedMain&>(t).encrypt(p, R"(["levelsLoaded",54])");
                             },
                             kCorrupted},
                      Damage{"not JSON",
                             [](Store& t, const std::string& p) {
                                 // Decrypts well, but the text breaks off after the colon and does
                                 // not parse.
                                 static_cast<DamagedMain&>(t).encrypt(p, R"({"levelsLoaded":)");
                             },
                             kCorrupted},
                      Damage{"edited and encrypted again",
                             [](Store& t, const std::string& p) {
                                 auto& d = static_cast<DamagedMain&>(t);
                                 std::string json = d.decrypt(p);
                                 const auto at = json.find("\"levelsLoaded\":5");
                                 ASSERT_NE(at, std::string::npos);
                                 // The 16 characters replaced are the quoted name (14), the colon
                                 // and the digit 5. The stored signature still belongs to 5, so it
                                 // no longer fits the edited 54.
                                 json.replace(at, 16, "\"levelsLoaded\":54");
                                 d.encrypt(p, json);
                             },
                             kSignature},
                      Damage{"signature removed",
                             [](Store& t, const std::string& p) {
                                 auto& d = static_cast<DamagedMain&>(t);
                                 std::string json = d.decrypt(p);
                                 // Cuts at the comma before the signature and closes the object
                                 // again, which leaves valid JSON with the three values. A missing
                                 // signature must count as a wrong one, or deleting it would be a
                                 // way round the check.
                                 json =
                                     json.substr(0, json.find(",\"secured-player-prefs-signature\"")) + "}";
                                 d.encrypt(p, json);
                             },
                             kSignature}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a case name, so "cut short"
        // becomes cut_short.
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST_F(Store, NotAnObjectMessageDescribesButNeverQuotes) {
    saveProgress();
    encryptToFile(savePath(), R"(["LevelScore1",1200])", keyText());
    restart();
    ASSERT_EQ(logLines().size(), 1u);
    // The whole line is compared here, unlike the prefix checks above. The text is 20 bytes long:
    // two brackets, 13 for the quoted name, a comma and four digits.
    EXPECT_EQ(logLines()[0].text, "Dumped data is corrupted <" + savePath() +
                                      "> contains: a JSON array of 20 bytes, not an object");
}

// With no good file left the load has to give up after all six, report them in order from the main
// file to copy five, and leave an empty table rather than a partial one.
TEST_F(Store, EveryFileDamagedIsReportedOnceAndGivesNoProgress) {
    saveProgress();
    for (int v = 0; v <= 5; ++v)
        writeBytes(savePath(v), "garbage!");
    restart();
    expectNoProgress();
    ASSERT_EQ(logLines().size(), 6u) << ::testing::PrintToString(logTexts());
    for (int v = 0; v <= 5; ++v)
        EXPECT_EQ(logLines()[v].text.rfind(kCorrupted + savePath(v) + "> - ", 0), 0u);
}

TEST_F(Store, DeeperCopiesAreTriedInOrderUntilAGoodOne) {
    saveProgress();
    for (int v = 0; v <= 2; ++v)
        writeBytes(savePath(v), "");
    // A missing copy is passed over without a message and does not end the search.
    std::filesystem::remove(savePath(3));
    restart();
    expectProgress();
    EXPECT_EQ(countLines(kCorrupted), 3) << "main, copy 1 and copy 2; copy 3 is missing, copy 4 is good";
}

// The new folder gets a device id of its own, and the key depends on that id, so the same phrase
// no longer opens the save. At first only the main file is there, hence one message; the missing
// copies are silent.
TEST_F(Store, SaveFromAnotherDataFolderDoesNotDecrypt) {
    saveProgress();
    TempFolder other;
    std::filesystem::copy_file(savePath(), other.file("SecuredPlayerPrefs.json"));
    P::setDataFolder(other.path());
    restart();
    expectNoProgress();
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_EQ(logLines()[0].text.rfind(kCorrupted + other.file("SecuredPlayerPrefs.json") + "> - ", 0), 0u);

    for (int v = 1; v <= 5; ++v)
        std::filesystem::copy_file(savePath(v), other.file("SecuredPlayerPrefs.json." + std::to_string(v)));
    restart();
    expectNoProgress();
    EXPECT_EQ(countLines(kCorrupted), 6) << "with every copy foreign the game starts with no progress";
}

// Here the device id stays and only the phrase differs, so the phrase must have its part in the
// key as well. Each of the six files fails once.
TEST_F(Store, AnotherKeyPhraseDoesNotDecrypt) {
    saveProgress();
    restart("AnotherPhraseOfTwentyNineLetr");
    expectNoProgress();
    EXPECT_EQ(countLines(kCorrupted), 6);
}

// Edits all six files alike, so there is no untouched copy to fall back on and the edited 54 must
// still not be taken. The message is compared whole: it ends with the path.
TEST_F(Store, EditedFilesEncryptedAgainFailTheSignature) {
    saveProgress();
    const std::string key = keyText();
    std::string json = decryptFile(savePath(), key);
    json.replace(json.find("\"levelsLoaded\":5"), 16, "\"levelsLoaded\":54");
    for (int v = 0; v <= 5; ++v)
        encryptToFile(savePath(v), json, key);
    restart();
    expectNoProgress();
    ASSERT_EQ(logLines().size(), 6u);
    for (int v = 0; v <= 5; ++v)
        EXPECT_EQ(logLines()[v].text, kSignature + savePath(v));
}

TEST_F(Store, EmptyKeyPhraseUsesKeyAndIvOfOnesAndSignsKeysAndValuesAlone) {
    P::SetSecretKey("");
    P::SetInt("levelsLoaded", 7);
    ASSERT_TRUE(P::Save());
    std::string json, error;
    // The key and the IV are given outright, not taken from keyText(), so the check does not lean
    // on the helper that the other tests use.
    ASSERT_TRUE(DecryptStringFromBytes(readBytes(savePath()), std::string(32, '\x01'),
                                       std::string(16, '\x01'), json, error))
        << error;
    EXPECT_EQ(json,
              R"({"levelsLoaded":7,"secured-player-prefs-signature":")" + sha1Hex("levelsLoaded7") + R"("})");
    restart("");
    EXPECT_EQ(P::GetInt("levelsLoaded", 1), 7);
    restart();
    EXPECT_EQ(P::GetInt("levelsLoaded", 1), 1) << "a real phrase does not read it";
}

TEST_F(Store, DeleteAllThenSaveLeavesOnlyTheSignature) {
    saveProgress();
    P::DeleteAll();
    EXPECT_FALSE(P::HasKey(kSig));
    ASSERT_TRUE(P::Save());
    const std::string key = keyText();
    // With no entries left the signed text is the key twice over. Such a file is a valid save, so
    // it loads without a message and no older progress returns.
    EXPECT_EQ(decryptFile(savePath(), key),
              R"({"secured-player-prefs-signature":")" + sha1Hex(key + key) + R"("})");
    restart();
    EXPECT_TRUE(logTexts().empty());
    expectNoProgress();
}

TEST_F(Store, DeleteKeyRemovesOneEntry) {
    saveProgress();
    P::DeleteKey("LevelScore1");
    // Deleting a name that is not there must do no harm: the save after it succeeds and the other
    // entries stay.
    P::DeleteKey("no such key");
    ASSERT_TRUE(P::Save());
    restart();
    EXPECT_FALSE(P::HasKey("LevelScore1"));
    EXPECT_EQ(P::GetInt("levelsLoaded", 1), 5);
}

// The signature enters the table when a save computes it or a load reads it, not before. HasKey()
// sees it, while GetKeys() hides it so that callers meet only their own entries.
TEST_F(Store, SignatureKeyIsHeldAfterSaveAndLoadButNeverListed) {
    P::SetSecretKey(kPhrase);
    P::SetInt("levelsLoaded", 2);
    EXPECT_FALSE(P::HasKey(kSig));
    ASSERT_TRUE(P::Save());
    EXPECT_TRUE(P::HasKey(kSig));
    EXPECT_EQ(P::GetKeys(), std::vector<std::string>{"levelsLoaded"});
    restart();
    EXPECT_TRUE(P::HasKey(kSig));
    EXPECT_EQ(P::GetKeys(), std::vector<std::string>{"levelsLoaded"});
}

TEST_F(Store, ChangesNotSavedSurviveAReloadWhichSavesThem) {
    // A save that failed left them unsaved; the menu's reload used to drop them, and the win with them.
    saveProgress();
    P::SetInt("levelsLoaded", 9);
    P::SetInt("LevelScore2", 50);
    P::SetSecretKey(kPhrase);
    EXPECT_EQ(P::GetInt("levelsLoaded", 1), 9);
    EXPECT_EQ(P::GetInt("LevelScore2", 0), 50);
    // The checks above would pass on memory alone. The test never calls Save() after the changes,
    // so finding 9 after a restart proves that SetSecretKey() wrote them out.
    restart();
    EXPECT_EQ(P::GetInt("levelsLoaded", 1), 9) << "the reload saved them";
    EXPECT_EQ(P::GetInt("LevelScore2", 0), 50);
    // With nothing unsaved a reload reads the file again, as before.
    P::SetSecretKey(kPhrase);
    EXPECT_TRUE(logTexts().empty());
}

TEST_F(Store, BeforeSetSecretKeyReadsDefaultAndSaveWritesNothing) {
    EXPECT_EQ(P::GetInt("levelsLoaded", 1), 1);
    P::SetInt("levelsLoaded", 3);
    EXPECT_FALSE(P::Save());
    ASSERT_EQ(countLines("You must call SetKey() before !"), 1) << "once, when the store is made";
    EXPECT_TRUE(logLines()[0].error);
    // Not even the device id or the lock file may appear, so the folder is touched only once there
    // is a key.
    EXPECT_TRUE(folder_.names().empty()) << "no file is written without a key";

    saveProgress();
    const std::string before = readBytes(savePath());
    // The new store has no key and has read nothing, so it holds 40 while the file on disk holds
    // real progress. Neither Save() nor saveAtExit() may put the one over the other.
    P::resetInstance();
    P::SetInt("levelsLoaded", 40);
    EXPECT_FALSE(P::Save());
    P::saveAtExit();
    EXPECT_EQ(readBytes(savePath()), before) << "an existing save is never overwritten without a key";
}

TEST_F(Store, SaveAtExitSavesOnlyWhatChanged) {
    saveProgress();
    const std::string before = readBytes(savePath());
    // No fault is set on it; it serves only to count the operations. It goes in after restart(),
    // so the writes counted are those of the read and of saveAtExit().
    FaultyFileSystem counting;

    restart();
    P::setFileSystem(&counting);
    (void)P::GetInt("levelsLoaded", 1);
    P::saveAtExit();
    EXPECT_EQ(counting.count(FsOp::Write), 0) << "nothing changed, nothing written";
    EXPECT_EQ(readBytes(savePath()), before);

    // Takes the local counter out of the store before the second half, which makes a real change
    // and expects it to be saved.
    P::setFileSystem(nullptr);
    restart();
    P::SetInt("LevelScore2", 700);
    P::saveAtExit();
    restart();
    EXPECT_EQ(P::GetInt("LevelScore2", 0), 700) << "the change was saved at the end";
    P::saveAtExit();
    P::SetSecretKey(kPhrase);
    EXPECT_EQ(P::GetInt("LevelScore2", 0), 700) << "the store is made anew after the end";
}

TEST_F(Store, NothingGoodFoundThenSavedKeepsTheUnreadableFilesAside) {
    saveProgress();
    // As after a change of key phrase: every file is foreign.
    std::vector<std::string> old;
    for (int v = 0; v <= 5; ++v)
        old.push_back(readBytes(savePath(v)));
    restart("AnotherPhraseOfTwentyNineLetr");
    expectNoProgress();

    // Ending with no change must leave foreign files as they are. Only the save after a real
    // change, below, moves them aside before it writes new ones.
    P::saveAtExit();
    for (int v = 0; v <= 5; ++v)
        EXPECT_EQ(readBytes(savePath(v)), old[v]) << "no change, nothing overwritten";

    restart("AnotherPhraseOfTwentyNineLetr");
    P::SetInt("levelsLoaded", 2);
    ASSERT_TRUE(P::Save());
    for (int v = 0; v <= 5; ++v) {
        // The suffix is added to each file's own name, so all six old files are kept, not just the
        // main one.
        const std::string kept = savePath(v) + ".unreadable-1";
        EXPECT_EQ(readBytes(kept), old[v]) << kept;
    }
    EXPECT_EQ(countLines("SecuredPrefs: kept the unreadable "), 6);
    restart("AnotherPhraseOfTwentyNineLetr");
    EXPECT_EQ(P::GetInt("levelsLoaded", 1), 2);
    EXPECT_TRUE(logTexts().empty());

    // The old progress is still there for the old phrase to read.
    for (int v = 0; v <= 5; ++v)
        std::filesystem::rename(savePath(v) + ".unreadable-1", savePath(v));
    // The renames put the old files back over the new saves. The device id has not changed, so the
    // first phrase gives the first key again.
    restart();
    expectProgress();
}

TEST_F(Store, UnusableDeviceIdIsKeptAsideAndReplaced) {
    // Written before the first SetSecretKey(), which is when the store looks for its id.
    writeBytes(folder_.file("device-id"), "not an id at all");
    P::SetSecretKey(kPhrase);
    EXPECT_EQ(readBytes(folder_.file("device-id.unreadable-1")), "not an id at all");
    EXPECT_TRUE(isDeviceId(readBytes(folder_.file("device-id"))));
    EXPECT_EQ(countLines("SecuredPrefs: the device id in "), 1);

    const std::string id = readBytes(folder_.file("device-id"));
    // The main id file now differs from its copies by one byte. The store must neither count that
    // as damage nor rewrite the file.
    writeBytes(folder_.file("device-id"), id + "\n");
    restart();
    EXPECT_EQ(readBytes(folder_.file("device-id")), id + "\n")
        << "a hand-added line feed is accepted as it is";
    EXPECT_TRUE(logTexts().empty());
}

TEST_F(Store, DeviceIdThatCannotBeKeptRefusesToSave) {
    FaultyFileSystem fs;
    // The fault is in place before the first SetSecretKey(), because that call makes the id. EROFS
    // is the error of a read-only file system.
    fs.fault = Fault{FsOp::Write, 1, EROFS};
    P::setFileSystem(&fs);
    P::SetSecretKey(kPhrase);
    P::SetInt("levelsLoaded", 4);
    EXPECT_FALSE(P::Save());
    EXPECT_EQ(countLines("SecuredPrefs: cannot keep the device id: "), 1);
    EXPECT_EQ(countLines("SecuredPrefs: nothing saved - the device id could not be kept"), 1);
    EXPECT_FALSE(fileExists(savePath())) << "a save under an id that is not kept could never be read";
}

TEST_F(Store, RealWriteFailureKeepsFilesAndTable) {
    saveProgress();
    std::vector<std::string> old;
    for (int v = 0; v <= 5; ++v)
        old.push_back(readBytes(savePath(v)));
    // A folder where the temporary file goes makes the write fail for any user, root included.
    std::filesystem::create_directory(savePath() + ".tmp");
    P::SetInt("levelsLoaded", 6);
    EXPECT_FALSE(P::Save());
    // The main file is written first, through its .tmp file. When that fails the copies are left
    // alone, so the last good save still stands in all six places.
    EXPECT_EQ(countLines("SecuredPrefs: the save failed, the last good save is kept - cannot create "), 1)
        << ::testing::PrintToString(logTexts());
    EXPECT_EQ(P::GetInt("levelsLoaded", 1), 6) << "the table in memory is intact";
    for (int v = 0; v <= 5; ++v)
        EXPECT_EQ(readBytes(savePath(v)), old[v]);
    std::filesystem::remove(savePath() + ".tmp");
    EXPECT_TRUE(P::Save()) << "and saves once the way is clear";
    restart();
    EXPECT_EQ(P::GetInt("levelsLoaded", 1), 6);
}

// Once the main file is written, a failing copy is skipped and the later ones still get the new
// content. Save() gives false all the same: true means that every copy was written too.
TEST_F(Store, ACopyThatCannotBeWrittenDoesNotStopTheOthers) {
    saveProgress();
    const std::string oldCopy3 = readBytes(savePath(3));
    std::filesystem::create_directory(savePath(3) + ".tmp");
    P::SetInt("levelsLoaded", 6);
    EXPECT_FALSE(P::Save());
    EXPECT_EQ(countLines("SecuredPrefs: the save is written but not all its copies - cannot create "), 1);
    const std::string main = readBytes(savePath());
    for (int v : {1, 2, 4, 5})
        EXPECT_EQ(readBytes(savePath(v)), main) << "copy " << v;
    EXPECT_EQ(readBytes(savePath(3)), oldCopy3);
}

TEST_F(Store, IntegerValuesListOnlyIntegersAndOnlyOnceLoaded) {
    EXPECT_FALSE(P::isLoaded());
    EXPECT_TRUE(P::integerValues().empty());
    EXPECT_TRUE(logTexts().empty()) << "asking is quiet";
    saveProgress();
    // 1 is a whole number but is held as a float, so it stays out of integerValues(); so do the
    // string and the signature.
    P::SetFloat("f", 1);
    P::SetString("s", "x");
    EXPECT_TRUE(P::isLoaded());
    EXPECT_EQ(P::integerValues(), (std::map<std::string, std::int32_t>{
                                      {"LevelScore1", 1200}, {"LevelStars1", 3}, {"levelsLoaded", 5}}));
}

TEST_F(Store, ReloadAfterNothingFoundDoesNotRepeatMessages) {
    for (int v = 0; v <= 5; ++v)
        writeBytes(savePath(v), std::string(32, 'x'));
    P::SetSecretKey(kPhrase);
    EXPECT_EQ(logLines().size(), 6u);
    clearLog();
    // Nothing is unsaved, so this second call reads all the files again and reports them anew.
    // Without clearLog() before it the two loads would add up to twelve lines.
    P::SetSecretKey(kPhrase);
    EXPECT_EQ(logLines().size(), 6u) << "each file once per load, not once per deeper attempt";
}

} // namespace
} // namespace bg::test

namespace bg::test {
namespace {

// The opposite of SetSecretKey(), which keeps and saves what is unsaved: here the files win and
// the 50 for LevelScore2 is gone.
TEST_F(Store, ReloadDroppingChangesReadsTheFilesOverChangesNotSaved) {
    saveProgress();
    P::SetInt("LevelScore2", 50);
    P::reloadDroppingChanges(kPhrase);
    expectProgress();
    EXPECT_FALSE(P::HasKey("LevelScore2"));
}

} // namespace
} // namespace bg::test

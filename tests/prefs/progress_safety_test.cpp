// progress_safety_test.cpp -- what keeps the player's progress through a damaged device id, a save that
// fails, a second copy of the game on the same folder and an interrupted save; and a log that never quotes
// the decrypted save.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "base/log.hpp"
#include "engine/notices.hpp"
#include "prefs/device_key.hpp"
#include "prefs/prefs_crypto.hpp"
#include "prefs/prefs_test_support.hpp"

namespace bg::test {
namespace {

using P = SecuredPlayerPrefs;

class Safety : public PrefsTest {
  public:
    std::string id_;
    void saveProgress() {
        P::SetSecretKey(kPhrase);
        P::SetInt("levelsLoaded", 12);
        P::SetInt("LevelScore11", 4321);
        P::SetInt("LevelStars11", 2);
        ASSERT_TRUE(P::Save());
        id_ = readBytes(idPath(0));
        ASSERT_TRUE(isDeviceId(id_));
    }
    bool hasProgress() {
        return P::GetInt("levelsLoaded", 1) == 12 && P::GetInt("LevelScore11", 0) == 4321 &&
               P::GetInt("LevelStars11", 0) == 2;
    }
    std::string idPath(int v) const { return deviceIdPath(folder_.path(), v); }
    int noticesOf(std::string_view text) const {
        int n = 0;
        for (const auto& t : noticesPosted())
            n += t == text;
        return n;
    }
};

std::string otherId() {
    return "0123456789abcdef0123456789abcdef";
}

TEST_F(Safety, ADamagedDeviceIdIsReplacedFromAGoodCopy) {
    const struct {
        const char* what;
        std::function<void(Safety&)> damage;
    } cases[] = {
        {"the id file holds junk", [](Safety& t) { writeBytes(t.idPath(0), "x1"); }},
        {"the id file is empty", [](Safety& t) { writeBytes(t.idPath(0), ""); }},
        {"one digit of the id file changed to another id",
         [](Safety& t) {
             std::string id = t.id_;
             id[7] = id[7] == 'a' ? 'b' : 'a';
             writeBytes(t.idPath(0), id);
         }},
        {"the id file is gone", [](Safety& t) { std::filesystem::remove(t.idPath(0)); }},
        {"the id file and three copies hold another id",
         [](Safety& t) {
             for (int v : {0, 1, 2, 3})
                 writeBytes(t.idPath(v), otherId());
         }},
        {"only copy 5 is left",
         [](Safety& t) {
             for (int v = 0; v <= 4; ++v)
                 std::filesystem::remove(t.idPath(v));
         }},
        {"every id file is damaged but one kept aside before",
         [](Safety& t) {
             writeBytes(t.idPath(2) + ".unreadable-1", t.id_);
             for (int v = 0; v <= 5; ++v)
                 writeBytes(t.idPath(v), "damaged");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        P::resetInstance();
        for (const auto& name : folder_.names())
            std::filesystem::remove(folder_.file(name));
        clearNotices();
        saveProgress();
        c.damage(*this);
        restart();
        EXPECT_TRUE(hasProgress());
        EXPECT_EQ(noticesOf(P::NOTICE_UNREADABLE), 0);
        for (int v = 0; v <= 5; ++v)
            EXPECT_EQ(readBytes(idPath(v)), id_) << "id file " << v << " is repaired";
        // And the next start is clean.
        restart();
        EXPECT_TRUE(hasProgress());
        EXPECT_TRUE(logTexts().empty()) << ::testing::PrintToString(logTexts());
        P::resetInstance();
    }
}

TEST_F(Safety, SavesKeptAsideAreTriedWithEveryCandidateId) {
    // An older start lost the id, kept the saves aside and began afresh under a new id, which was then
    // damaged too; the old id was kept aside. Both are tried against the saves kept aside.
    saveProgress();
    for (int v = 0; v <= 5; ++v) {
        std::string path = savePath(v);
        std::filesystem::rename(path, path + ".unreadable-1");
    }
    std::filesystem::rename(idPath(0), idPath(0) + ".unreadable-1");
    for (int v = 1; v <= 5; ++v)
        writeBytes(idPath(v), otherId());
    restart();
    EXPECT_TRUE(hasProgress());
    EXPECT_EQ(noticesOf(P::NOTICE_UNREADABLE), 0);
    restart();
    EXPECT_TRUE(hasProgress()) << "and it was saved again as the main save";
    EXPECT_EQ(readBytes(idPath(0)), id_);
}

TEST_F(Safety, ProgressThatCannotBeReadIsToldOnceAndKept) {
    saveProgress();
    for (int v = 0; v <= 5; ++v)
        writeBytes(idPath(v), otherId());
    std::vector<std::string> old;
    for (int v = 0; v <= 5; ++v)
        old.push_back(readBytes(savePath(v)));
    restart();
    EXPECT_FALSE(hasProgress());
    EXPECT_EQ(noticesOf(P::NOTICE_UNREADABLE), 1);
    P::SetSecretKey(kPhrase); // the menu's reload
    EXPECT_EQ(noticesOf(P::NOTICE_UNREADABLE), 1) << "once";
    P::SetInt("levelsLoaded", 2);
    ASSERT_TRUE(P::Save());
    for (int v = 0; v <= 5; ++v)
        EXPECT_EQ(readBytes(savePath(v) + ".unreadable-1"), old[v]) << "kept aside, never destroyed";
}

TEST_F(Safety, AFailedSaveIsToldKeptThroughTheReloadAndRetried) {
    saveProgress();
    FaultyFileSystem full;
    full.fault = Fault{FsOp::Write, 1, ENOSPC, Fault::Effect::HalfWritten};
    P::setFileSystem(&full);
    P::SetInt("LevelStars12", 3);
    P::SetInt("levelsLoaded", 13);
    EXPECT_FALSE(P::Save());
    EXPECT_EQ(noticesOf(P::NOTICE_SAVE_FAILED), 1);
    EXPECT_EQ(noticesOf(P::NOTICE_SAVED_AGAIN), 0);
    // The menu's reload, with the disk still full: the win stays in the table.
    FaultyFileSystem stillFull;
    stillFull.fault = Fault{FsOp::Write, 1, ENOSPC};
    P::setFileSystem(&stillFull);
    P::SetSecretKey(kPhrase);
    EXPECT_TRUE(stillFull.fired) << "the reload tried to save it";
    EXPECT_EQ(P::GetInt("LevelStars12", 0), 3);
    EXPECT_EQ(noticesOf(P::NOTICE_SAVE_FAILED), 1) << "told once while it keeps failing";
    // Space again: the next save (here the one at exit) writes it, and says so.
    P::setFileSystem(nullptr);
    P::saveAtExit();
    EXPECT_EQ(noticesOf(P::NOTICE_SAVED_AGAIN), 1);
    restart();
    EXPECT_EQ(P::GetInt("LevelStars12", 0), 3);
    EXPECT_EQ(P::GetInt("levelsLoaded", 1), 13);
}

TEST_F(Safety, ASecondCopyOnTheFolderIsToldAndNeverWrites) {
    saveProgress();
    P::resetInstance();
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        // The first copy: owns the folder until told to end.
        P::SetSecretKey(kPhrase);
        char c = P::isReadOnly() ? 'r' : 'w';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(release[0], &c, 1);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'w') << "the first copy writes";
    std::vector<std::string> before;
    for (int v = 0; v <= 5; ++v)
        before.push_back(readBytes(savePath(v)));
    writeBytes(savePath(2) + ".tmp", "in the middle of the first copy's save");

    restart();
    EXPECT_TRUE(P::isReadOnly());
    EXPECT_TRUE(hasProgress()) << "it reads the progress";
    EXPECT_EQ(noticesOf(P::NOTICE_ALREADY_RUNNING), 1);
    P::SetInt("levelsLoaded", 30);
    EXPECT_FALSE(P::Save());
    P::saveAtExit();
    for (int v = 0; v <= 5; ++v)
        EXPECT_EQ(readBytes(savePath(v)), before[v]);
    EXPECT_TRUE(fileExists(savePath(2) + ".tmp")) << "the first copy's files are not touched";

    // The first copy ends (here killed): the kernel lets go of its lock.
    ::kill(first, SIGKILL);
    int status = 0;
    ::waitpid(first, &status, 0);
    restart();
    EXPECT_FALSE(P::isReadOnly());
    EXPECT_FALSE(fileExists(savePath(2) + ".tmp")) << "what an interrupted save left is cleaned";
    P::SetInt("levelsLoaded", 31);
    EXPECT_TRUE(P::Save());
    for (int fd : {ready[0], ready[1], release[0], release[1]})
        ::close(fd);
}

TEST_F(Safety, FilesLeftByInterruptedSavesAreCleanedAtStart) {
    saveProgress();
    P::resetInstance();
    const std::vector<std::string> left = {savePath(0) + ".tmp", savePath(3) + ".tmp", savePath(5) + ".tmp",
                                           idPath(0) + ".tmp", idPath(4) + ".tmp"};
    for (const auto& path : left)
        writeBytes(path, "half a save");
    restart();
    for (const auto& path : left)
        EXPECT_FALSE(fileExists(path)) << path;
    EXPECT_TRUE(hasProgress());
}

TEST_F(Safety, TheLogNeverQuotesTheDecryptedSave) {
    // Saves that decrypt under the right key but do not parse: the log tells the file and the kind of fault.
    const char* texts[] = {
        "{\"playerSecretName\x01\":1}",           "{\"levelsLoaded\":9,\"LevelScore3\":playerSecretName}",
        "{\"levelsLoaded\":9,\"playerSecretName", "{\"playerSecretName\":1e999}",
        "{\"playerSecretName\":\"\xff\"}",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        P::resetInstance();
        P::SetSecretKey(kPhrase);
        encryptToFile(savePath(), text, keyText());
        restart();
        ASSERT_FALSE(logTexts().empty());
        for (const auto& line : logTexts()) {
            EXPECT_EQ(line.find("playerSecretName"), std::string::npos) << line;
            EXPECT_EQ(line.find("levelsLoaded"), std::string::npos) << line;
        }
        EXPECT_EQ(countLines("Dumped data is corrupted <" + savePath() + "> - the JSON text is not valid"), 1)
            << ::testing::PrintToString(logTexts());
    }
}

} // namespace
} // namespace bg::test

namespace bg::test {
namespace {

TEST_F(Safety, RandomDamageToOneFileIsAlwaysRecoveredFromACopy) {
    // A byte changed, the file cut short or grown, in the save, a copy or a device id file: the short form
    // of the long trial (progress_trials.py damage).
    saveProgress();
    std::vector<std::string> paths;
    for (int v = 0; v <= 5; ++v)
        paths.push_back(savePath(v));
    for (int v = 0; v <= 5; ++v)
        paths.push_back(idPath(v));
    std::vector<std::string> good;
    for (const auto& p : paths)
        good.push_back(readBytes(p));
    std::mt19937 random(16);
    for (int trial = 0; trial < 120; ++trial) {
        const std::size_t victim = random() % paths.size();
        std::string bytes = good[victim];
        const int kind = trial % 3;
        if (kind == 0)
            bytes[random() % bytes.size()] ^= char(1 + random() % 255);
        else if (kind == 1)
            bytes.resize(random() % bytes.size());
        else
            bytes += std::string(1 + random() % 64, char(random() % 256));
        SCOPED_TRACE("trial " + std::to_string(trial) + ": " + paths[victim] + " damaged by " +
                     (kind == 0   ? "a flip"
                      : kind == 1 ? "a cut"
                                  : "an append"));
        P::resetInstance();
        writeBytes(paths[victim], bytes);
        restart();
        ASSERT_TRUE(hasProgress());
        ASSERT_EQ(noticesOf(P::NOTICE_UNREADABLE), 0);
        // Repair for the next trial as the game would: the id files at once, the save at its next save.
        P::SetInt("levelsLoaded", 12);
        ASSERT_TRUE(P::Save());
        for (std::size_t i = 0; i < paths.size(); ++i)
            ASSERT_EQ(readBytes(paths[i]), good[i]) << paths[i];
        for (const auto& name : folder_.names())
            if (name.find(".unreadable-") != std::string::npos) std::filesystem::remove(folder_.file(name));
    }
}

} // namespace
} // namespace bg::test

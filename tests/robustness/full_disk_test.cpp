// full_disk_test.cpp -- a level won on a full disk, then space freed: the win is saved before the game ends.
// It needs a small file system of its own to fill (full_disk.sh mounts one and names it in BG_SMALL_FS);
// without one it is skipped. The same path through a file system that fails on cue runs always, in the
// store's tests.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/statvfs.h>
#include <unistd.h>

#include "engine/notices.hpp"
#include "play/statics.hpp"
#include "screens/screens_fixture.hpp"

using namespace bg;
using namespace bg::test;

namespace {

using P = SecuredPlayerPrefs;

// Fills the file system of path with one file until a write fails; returns the bytes written.
long long fill(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return -1;
    static char block[4096] = {};
    long long total = 0;
    for (;;) {
        const ssize_t n = ::write(fd, block, sizeof block);
        if (n <= 0) break;
        total += n;
    }
    for (;;) { // the last partial page
        const ssize_t n = ::write(fd, block, 1);
        if (n <= 0) break;
        total += n;
    }
    ::fsync(fd);
    ::close(fd);
    return total;
}

bool posted(std::string_view text) {
    for (const auto& n : noticesPosted())
        if (n == text) return true;
    return false;
}

} // namespace

TEST(FullDisk, AWinOnAFullDiskIsSavedWhenSpaceIsFreedBeforeTheGameEnds) {
    const char* small = std::getenv("BG_SMALL_FS");
    if (!small) GTEST_SKIP() << "no small file system to fill (see full_disk.sh)";
    const std::string data = std::string(small) + "/data", filler = std::string(small) + "/filler";
    std::filesystem::remove_all(data);
    std::filesystem::remove(filler);
    std::filesystem::create_directories(data);

    ScreensEngine g;
    clearNotices();
    P::resetInstance();
    P::setDataFolder(data);
    P::SetSecretKey(P::gameKeyPhrase());
    P::SetInt("levelsLoaded", 13);
    ASSERT_TRUE(P::Save());

    // Level 13 as a "puzzle2" level without holders: the first shot wins it.
    MainProject::setLevelFileOverride(bg::testDataFolder() + "/scenarios/puzzle2_no_holders.xml");
    SelectLevelStatics::levelSelected = 13;
    g.load(1);
    MainProject* mp = MainProject::find(g.engine.scene());
    ASSERT_NE(mp, nullptr);
    mp->callHandler("inventarBallSelectEx", "ball3");
    g.frame();
    mp->callHandler("startGame", "");
    g.runUntil([mp] { return mp->readyToAim(); }, 300);
    ASSERT_TRUE(mp->readyToAim());

    const long long filled = fill(filler);
    ASSERT_GT(filled, 0);
    struct statvfs st {};
    ASSERT_EQ(::statvfs(data.c_str(), &st), 0);
    std::printf("the disk is full: %lld bytes of filler, %llu bytes free\n", filled,
                (unsigned long long)st.f_bavail * st.f_frsize);
    g.tap(384, 700);
    g.runUntil([mp] { return mp->levelWon; }, 300);
    ASSERT_TRUE(mp->levelWon);
    EXPECT_TRUE(posted(P::NOTICE_SAVE_FAILED)) << "the save at the win failed, and the player was told";
    EXPECT_FALSE(posted(P::NOTICE_SAVED_AGAIN));

    // The level-complete screen opens on the full disk; space is freed while it shows; the player goes to
    // the menu, whose reload of the store keeps the unsaved win and saves it, and ends the game.
    g.seconds(3);
    EXPECT_EQ(g.scene(), 3);
    std::filesystem::remove(filler);
    ASSERT_TRUE(g.call("onMenuClicked"));
    g.frames(3);
    EXPECT_EQ(g.scene(), 7);
    EXPECT_TRUE(posted(P::NOTICE_SAVED_AGAIN)) << "the menu's reload saved it";
    P::saveAtExit();

    // The next start of the game finds the win.
    P::resetInstance();
    P::SetSecretKey(P::gameKeyPhrase());
    EXPECT_EQ(P::GetInt("LevelStars13", 0), 3);
    EXPECT_EQ(P::GetInt("LevelScore13", 0), 1900);
    EXPECT_EQ(P::GetInt("levelsLoaded", 1), 14);
    MainProject::setLevelFileOverride("");
    std::printf("after the space was freed: LevelStars13 %d, LevelScore13 %d, levelsLoaded %d\n",
                P::GetInt("LevelStars13", 0), P::GetInt("LevelScore13", 0), P::GetInt("levelsLoaded", 1));
}

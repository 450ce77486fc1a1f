// kill_test.cpp -- a process killed at random moments while it saves always leaves a loadable, signed save.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "base/log.hpp"
#include "prefs/prefs_test_support.hpp"

namespace bg::test {
namespace {

using P = SecuredPlayerPrefs;
constexpr int kRounds = 100;

// Saves a whole game's table over and over, each time with one more on the counter, until killed (or,
// should the test be gone, after ten seconds).
[[noreturn]] void saveUntilKilled() {
    P::resetInstance();
    clearLog();
    P::SetSecretKey(kPhrase);
    std::int32_t counter = P::GetInt("counter", -1);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        ++counter;
        P::SetInt("counter", counter);
        P::SetInt("LevelScore" + std::to_string(counter % 54 + 1), counter);
        P::Save();
    }
    _exit(0);
}

void sleepMicroseconds(int us) {
    timespec t{us / 1000000, (us % 1000000) * 1000L};
    while (nanosleep(&t, &t) != 0) {
    }
}

TEST_F(PrefsTest, KilledAtRandomMomentsWhileSavingAlwaysLeavesASignedSave) {
    P::SetSecretKey(kPhrase);
    for (int n = 1; n <= 54; ++n) {
        P::SetInt("LevelScore" + std::to_string(n), 0);
        P::SetInt("LevelStars" + std::to_string(n), n % 4);
    }
    P::SetInt("levelsLoaded", 54);
    P::SetInt("counter", 0);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(P::Save());
    // Kills come within about two saves' time, so that they land before, inside and between saves on a
    // fast disk and a slow one alike.
    const auto saveTime =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    const std::string key = keyText();

    std::mt19937 random(8);
    std::uniform_int_distribution<int> delay(0, 2 * static_cast<int>(saveTime.count()) + 1000);
    std::int32_t last = 0;
    int advanced = 0;
    int killedAmidCopies = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The child is the game now: this process lets go of the folder, as a game that has ended.
        P::resetInstance();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) saveUntilKilled();
        sleepMicroseconds(delay(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own";

        restart();
        ASSERT_TRUE(logTexts().empty()) << ::testing::PrintToString(logTexts());
        ASSERT_TRUE(P::HasKey(std::string(P::SIGNATURE_KEY)));
        ASSERT_EQ(P::GetInt("levelsLoaded", 1), 54);
        const std::int32_t counter = P::GetInt("counter", -1);
        ASSERT_GE(counter, last) << "progress never goes back";
        // The copies follow the main file, never lead it, and each is whole.
        bool copiesBehind = false;
        for (int v = 0; v <= 5; ++v) {
            const auto table = signedTableInFile(savePath(v), key);
            ASSERT_TRUE(table.has_value()) << "file " << v;
            const std::int32_t inFile = table->at("counter").as<std::int32_t>();
            ASSERT_LE(inFile, counter) << "file " << v;
            copiesBehind |= inFile < counter;
        }
        killedAmidCopies += copiesBehind;
        advanced += counter > last;
        last = counter;
    }
    std::printf("saves that completed: %d; rounds that saved: %d; killed while refreshing the copies: %d\n",
                last, advanced, killedAmidCopies);
    // Evidence that the kills landed both between and inside saves, so the test tried what it claims.
    EXPECT_GT(advanced, 0);
    EXPECT_GT(killedAmidCopies, 0);
}

} // namespace
} // namespace bg::test

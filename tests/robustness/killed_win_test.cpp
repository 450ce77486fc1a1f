// killed_win_test.cpp -- the game killed at random moments while it wins levels and saves them never loses
// progress: the short form of the long trial (progress_trials.py kills).
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

#include "play/level_count.hpp"
#include "screens/screens_fixture.hpp"

using namespace bg;
using namespace bg::test;

namespace {

using P = SecuredPlayerPrefs;

std::string winLevel(int level) {
    return R"({"level": )" + std::to_string(level) + R"(, "level_file": "../scenarios/puzzle2_no_holders.xml",
        "actions": [{"call": "inventarBallSelectEx", "arg": "ball3"}, {"call": "startGame"},
        {"until": "ready", "timeout": 5}, {"shoot": [384, 700]}, {"until": "scene:3", "timeout": 3}]})";
}

// Wins level after level, each a run of the game of its own on the folder, and tells the pipe of every
// run that ended, until killed.
[[noreturn]] void winUntilKilled(const std::string& folder, int first, int fd) {
    for (int level = first;; level = level % 54 + 1) {
        std::string error;
        auto s = parseScenario(winLevel(level), kScreensData, error);
        s->dataDir = folder;
        runScenario(*s, error);
        const unsigned char c = static_cast<unsigned char>(level);
        if (::write(fd, &c, 1) != 1) _exit(1);
    }
}

bool won(int level) {
    return P::GetInt("LevelStars" + std::to_string(level), 0) == 3;
}

} // namespace

TEST(KilledWin, NoWinThatWasSavedOrEndedIsEverLost) {
    TempFolder data("killed");
    const std::string folder = data.path.string();
    // How long one run takes here, so that the kills spread over whole runs.
    const auto begin = std::chrono::steady_clock::now();
    runScenarioText(winLevel(LEVEL_COUNT), folder);
    const auto runUs =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin);
    std::mt19937 random(3);
    std::uniform_int_distribution<int> delay(0, int(runUs.count() * 3 / 2) + 500);
    std::set<int> kept = {54};
    int killedAfterTheWin = 0, killedBefore = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int level = round % 53 + 1;
        int pipeFd[2];
        ASSERT_EQ(::pipe(pipeFd), 0);
        P::resetInstance(); // the child is the game now
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFd[0]);
            winUntilKilled(folder, level, pipeFd[1]);
        }
        ::close(pipeFd[1]);
        ::usleep(useconds_t(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        unsigned char ended = 0;
        while (::read(pipeFd[0], &ended, 1) == 1)
            kept.insert(ended);
        ::close(pipeFd[0]);

        // A new start of the game.
        P::resetInstance();
        clearLog();
        P::setDataFolder(folder);
        P::SetSecretKey(P::gameKeyPhrase());
        for (int k : kept)
            ASSERT_TRUE(won(k)) << "the win of level " << k << " is gone";
        for (int k = 1; k <= LEVEL_COUNT; ++k)
            if (won(k)) kept.insert(k);
        (won(level) ? killedAfterTheWin : killedBefore) += 1;
    }
    P::resetInstance();
    std::printf("killed after the first win was saved: %d, before: %d; wins kept: %zu\n", killedAfterTheWin,
                killedBefore, kept.size());
}

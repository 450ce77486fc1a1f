// End-to-end shots through the scenario runner: pointer actions on the real frame loop.
#include <gtest/gtest.h>

#include <random>

#include "app/scenario.hpp"
#include "scenario_run.hpp"

using namespace bg;

namespace {
nlohmann::json run(const std::string& text) {
    return tests::runScenarioText(text);
}

// A puzzle level started with a queue of the given kinds; `actions` follow, comma-separated JSON.
std::string puzzle(const std::string& file, const std::vector<std::string>& queue, const std::string& actions,
                   int level = 7) {
    // Each queued ball's call ends with a comma, which works because startGame always follows. The
    // queue has to be filled before startGame, and readiness is awaited so that the first of the
    // given actions meets a loaded launcher.
    std::string a;
    for (auto& k : queue)
        a += R"({"call": "inventarBallSelectEx", "arg": ")" + k + R"("},)";
    a += R"({"call": "startGame"}, {"until": "ready", "timeout": 5})";
    if (!actions.empty()) a += "," + actions;
    return R"({"level": )" + std::to_string(level) + R"(, "level_file": ")" + file + R"(", "actions": [)" +
           a + "]}";
}

// The launcher's ball is listed among the balls too, so it is counted when its kind matches.
int countKind(const nlohmann::json& r, const std::string& kind) {
    int n = 0;
    for (auto& b : r["balls"])
        if (b["kind"] == kind) ++n;
    return n;
}

} // namespace

TEST(Shots, AShotBurstsItsGroupScoresAndTheNextBallComes) {
    auto r =
        run(puzzle("small_puzzle.xml", {"ball1", "ball1", "ball1"}, R"({"shoot": [570, 880]}, {"wait": 1})"));
    EXPECT_EQ(r["state"], "playing");
    EXPECT_EQ(r["destroyed"].size(), 3u) << r["destroyed"];
    EXPECT_EQ(countKind(r, "ball1"), 1) << "only the new launcher ball is left of ball1";
    EXPECT_EQ(r["gotScores"], 30);
    EXPECT_EQ(r["counter"], 30) << "the display has counted up";
    ASSERT_FALSE(r["ballShoot"].is_null());
    EXPECT_EQ(r["ballShoot"]["x"], 384);
    EXPECT_EQ(r["ballShoot"]["y"], 91);
    EXPECT_EQ(r["flags"]["shooting"], false);
    EXPECT_EQ(r["nextBall"], "ball1");
    // Three balls were queued and one was shot. Two entries remain though only one ball waits
    // behind the launcher, so the loaded ball keeps its place in the queue until it is shot.
    EXPECT_EQ(r["queue"][0], "ball1");
    EXPECT_EQ(r["queue"][1], "ball1");
    EXPECT_EQ(r["queue"][2], "empty");
    ASSERT_FALSE(r["lastPath"].empty());
}

TEST(Shots, WhatShootsNothing) {
    struct Case {
        const char* what;
        const char* actions;
    };
    // The launcher's ball rests at (384, 91). The first drag begins under it at y 60, the second
    // ends level with it at y 91, and the tap falls on a button, so no case may leave an aim or a
    // flight path.
    const std::vector<Case> cases = {
        {"a drag that begins below the launcher",
         R"({"down": [384, 60]}, {"move": [570, 880]}, {"up": true})"},
        {"a release at the launcher's height", R"({"down": [570, 880]}, {"move": [600, 91]}, {"up": true})"},
        {"a tap on the pause button", R"({"down": [714, 164]}, {"up": true})"},
    };
    for (const auto& c : cases) {
        // The closing wait of 1 s gives a wrongly fired ball time to leave. The count of seven
        // includes the ball still in the launcher.
        auto r =
            run(puzzle("small_puzzle.xml", {"ball1", "ball1"}, std::string(c.actions) + R"(, {"wait": 1})"));
        EXPECT_EQ(r["flags"]["shooting"], false) << c.what;
        EXPECT_EQ(r["flags"]["targeting"], false) << c.what;
        EXPECT_EQ(r["ballShoot"]["y"], 91) << c.what;
        EXPECT_EQ(r["balls"].size(), 7u) << c.what;
        EXPECT_TRUE(r["lastPath"].empty()) << c.what;
    }
}

TEST(Shots, ACancelledTouchDropsTheAimAndShootsNothing) {
    // The system takes the finger mid-aim (a call, a system gesture): the touch is cancelled, never lifted.
    std::string error;
    // Parsed here and not through run(), because the aim line's object, Path, has to be put on the
    // inspect list before the scenario is played.
    auto s = parseScenario(puzzle("small_puzzle.xml", {"ball1", "ball1"},
                                  R"({"down": [384, 300], "touch": true}, {"move": [570, 880], "touch": true},
                                     {"wait": 0.3}, {"cancel": true}, {"wait": 1})"),
                           tests::kScenarioDir, error);
    ASSERT_TRUE(s) << error;
    s->inspect = {"Path"};
    auto r = runScenario(*s, error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(r["flags"]["targeting"], false);
    EXPECT_EQ(r["flags"]["shooting"], false);
    EXPECT_FALSE(r["objects"]["Path"]["exists"].get<bool>()) << "the aim line has gone";
    EXPECT_EQ(r["ballShoot"]["y"], 91);
    EXPECT_EQ(r["balls"].size(), 7u);
    EXPECT_TRUE(r["lastPath"].empty());
    // The next touch aims and shoots as usual.
    auto again = run(puzzle("small_puzzle.xml", {"ball1", "ball1", "ball1"},
                            R"({"down": [384, 300], "touch": true}, {"move": [570, 880], "touch": true},
                               {"cancel": true}, {"down": [570, 880], "touch": true}, {"up": true, "touch": true},
                               {"wait": 1})"));
    EXPECT_EQ(again["gotScores"], 30);
}

TEST(Shots, HoldingStillFreezesTheAim) {
    // Close to the launcher, 20 units are a large turn of the aim.
    const auto direct = run(puzzle("small_puzzle.xml", {"ball1", "ball1"}, R"({"shoot": [330, 200]})"));
    const auto moved = run(puzzle("small_puzzle.xml", {"ball1", "ball1"}, R"({"shoot": [350, 200]})"));
    // If these two aims gave the same path, the comparisons below would pass whichever point was
    // shot.
    ASSERT_NE(direct["lastPath"], moved["lastPath"]);
    // Held 1.6 s, then a 20-unit slide while lifting: the held point is shot.
    auto slide = run(puzzle("small_puzzle.xml", {"ball1", "ball1"},
                            R"({"down": [330, 200]}, {"wait": 1.6}, {"move": [350, 200]}, {"up": true})"));
    EXPECT_EQ(slide["lastPath"], direct["lastPath"]);
    // Held 1.6 s, moved 30 units and held 0.5 s more: the aim follows the finger again.
    auto follow = run(
        puzzle("small_puzzle.xml", {"ball1", "ball1"},
               R"({"down": [320, 200]}, {"wait": 1.6}, {"move": [350, 200]}, {"wait": 0.5}, {"up": true})"));
    EXPECT_EQ(follow["lastPath"], moved["lastPath"]);
}

TEST(Shots, TheAutoAimTakesTheBestRecentAim) {
    // Aiming into the pair bursts three; aiming at the lone ball4 straight up bursts nothing.
    const auto best = run(puzzle("small_puzzle.xml", {"ball1", "ball1"}, R"({"shoot": [570, 880]})"));
    const auto worse = run(puzzle("small_puzzle.xml", {"ball1", "ball1"}, R"({"shoot": [384, 700]})"));
    ASSERT_NE(best["lastPath"], worse["lastPath"]);
    // The good aim is 0.6 s old at the release, 0.3 s held and 0.3 s after leaving it, so it is
    // still in reach and wins over the aim under the finger.
    auto crossed =
        run(puzzle("small_puzzle.xml", {"ball1", "ball1"},
                   R"({"down": [300, 700]}, {"move": [570, 880]}, {"wait": 0.3}, {"move": [384, 700]},
                                 {"wait": 0.3}, {"up": true}, {"wait": 1})"));
    EXPECT_EQ(crossed["lastPath"], best["lastPath"]) << "the better aim crossed within 1.55 s is shot";
    EXPECT_EQ(crossed["gotScores"], 30);
    // Age counts from when the aim was taken and not from when it was left: the good aim was left
    // 0.7 s before the release but reached 1.7 s before it, which is past 1.55 s.
    auto aged = run(puzzle("small_puzzle.xml", {"ball1", "ball1"},
                           R"({"down": [300, 700]}, {"move": [570, 880]}, {"wait": 1.0}, {"move": [384, 700]},
                              {"wait": 0.7}, {"up": true}, {"wait": 1})"));
    EXPECT_EQ(aged["lastPath"], worse["lastPath"]) << "an aim older than 1.55 s is never chosen";
}

TEST(Shots, Puzzle2ShotsCostAndTheQueueRunsOut) {
    auto r = run(puzzle("small_puzzle2.xml", {"ball5", "ball5"},
                        R"({"shoot": [300, 700]}, {"shoot": [500, 700]}, {"wait": 1})"));
    // 2000 at the start, less 100 for each of the two shots.
    EXPECT_EQ(r["gotScores"], 1800);
    EXPECT_EQ(r["state"], "lost") << "two balls queued, two shots, no win";
    auto three = run(puzzle("small_puzzle.xml", {"ball5", "ball5", "ball5"},
                            R"({"shoot": [200, 700]}, {"shoot": [384, 700]}, {"until": "ready", "timeout": 3},
                               {"shoot": [250, 700]}, {"wait": 1})"));
    EXPECT_EQ(three["state"], "lost");
    // All three shots are still on the board: none of them burst, and the level ends because the
    // queue is empty.
    EXPECT_EQ(countKind(three, "ball5"), 3);
}

TEST(Shots, BeamBallsLeaveNoLauncherBallAndStillCost) {
    for (const char* kind : {"ball14", "ball17"}) {
        // No wait follows the release, so the launcher is read right after the shot, before the
        // next ball is loaded. The cost of 100 has already been taken by then.
        auto r = run(puzzle("small_puzzle2.xml", {kind, "ball5"}, R"({"down": [384, 700]}, {"up": true})"));
        EXPECT_TRUE(r["ballShoot"].is_null()) << kind;
        EXPECT_EQ(r["gotScores"], 1900) << kind;
        auto later = run(puzzle("small_puzzle2.xml", {kind, "ball5"},
                                R"({"down": [384, 700]}, {"up": true}, {"until": "ready", "timeout": 5})"));
        ASSERT_FALSE(later["ballShoot"].is_null()) << kind;
        EXPECT_EQ(later["ballShoot"]["kind"], "ball5") << kind;
    }
}

TEST(Shots, TheWinIsTestedBeforeTheLowBall) {
    // Covering the low holder wins even though the ball settles below 230.
    auto won = run(puzzle("low_holder.xml", {"ball2", "ball2"}, R"({"shoot": [382, 400]}, {"wait": 0.5})"));
    EXPECT_EQ(won["state"], "won");
    // A wrong kind there is too low: lost.
    auto lost = run(puzzle("low_holder.xml", {"ball3", "ball3"}, R"({"shoot": [382, 400]}, {"wait": 0.5})"));
    EXPECT_EQ(lost["state"], "lost");
}

TEST(Shots, ArcadeRowsScrollInAlternatingEightAndNine) {
    auto r = run(R"({"level": 8, "level_file": "arcade_rows.xml", "seed": 4, "actions": [
                    {"shoot": [100, 900]}, {"wait": 0.5}]})");
    std::vector<float> rowX;
    for (auto& b : r["balls"])
        if (b["name"].get<std::string>().rfind("ball_1_", 0) == 0) rowX.push_back(b["x"].get<float>());
    // 9 from the generated top row (x from 66) and 8 of the new row, half a ball to the right.
    ASSERT_EQ(rowX.size(), 17u) << r["balls"];
    // Index 9 is the first ball of the new row, as the nine of the older row come first in the
    // list. 105.5 is 66 plus half of the 79 pitch.
    EXPECT_EQ(rowX[9], 105.5f);
    auto two = run(R"({"level": 8, "level_file": "arcade_rows.xml", "seed": 4, "actions": [
                      {"shoot": [100, 900]}, {"wait": 0.5}, {"shoot": [600, 900]}, {"wait": 0.5}]})");
    int newest = 0;
    for (auto& b : two["balls"])
        if (b["name"].get<std::string>().rfind("ball_1_", 0) == 0 && b["x"] == 66) ++newest;
    EXPECT_GE(newest, 1) << "the second new row has nine, from x 66";
}

TEST(Shots, ManyRandomShotsNeverCrashAndRepeatExactly) {
    // mt19937 yields the same numbers on every platform for a given seed, so a failure can be
    // repeated anywhere with the same 200 aims.
    std::mt19937 aims(11);
    std::string actions;
    for (int i = 0; i < 200; ++i) {
        // x runs from 20 to 747 and y from 120 to 999, so no aim falls to the launcher's height of
        // 91 or below, where a release shoots nothing.
        const int x = 20 + int(aims() % 728), y = 120 + int(aims() % 880);
        actions += (i ? "," : "") + std::string(R"({"shoot": [)") + std::to_string(x) + "," +
                   std::to_string(y) + "]}";
    }
    const std::string text =
        R"({"level": 7, "level_file": "arcade_long.xml", "seed": 9, "replay": true, "actions": [)" + actions +
        "]}";
    // The level may end before the last shot; the actions left over must then still run without an
    // error. The same text and seed played twice must end in the same board, score and state.
    auto a = run(text);
    auto b = run(text);
    EXPECT_NE(a["state"], "playing") << "200 shots end the level one way or the other";
    EXPECT_EQ(a["balls"], b["balls"]);
    EXPECT_EQ(a["gotScores"], b["gotScores"]);
    EXPECT_EQ(a["state"], b["state"]);
}

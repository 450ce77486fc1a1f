// flat_shot_test.cpp -- a shot aimed almost flat, just above the launcher, climbs between the walls for a
// whole path of 100 points and is cut before it meets anything. It flew that zigzag for most of a minute and
// then settled in the air, far below the board, with nothing under it (the soak found it on level 9).
#include <gtest/gtest.h>

#include "app/scenario.hpp"
#include "app/scenario_run.hpp"
#include "tree_paths.hpp"

using namespace bg;

namespace {

nlohmann::json shoot(float x, float y) {
    const std::string text = R"({"level": 9, "level_file": "flat_shot.xml", "replay": true, "actions": [
        {"call": "inventarBallSelectEx", "arg": "ball4"}, {"call": "inventarBallSelectEx", "arg": "ball4"},
        {"call": "inventarBallSelectEx", "arg": "ball4"}, {"call": "startGame"}, {"until": "ready", "timeout": 5},
        {"shoot": [)" + std::to_string(x) + ", " + std::to_string(y) + R"(]}]})";
    return tests::runScenarioText(text, bg::testDataFolder() + "/robustness");
}

} // namespace

TEST(FlatShot, AReleaseWhosePathWouldBeCutShootsNothing) {
    // From the launcher at (384, 91): one unit up over 364 or 236 across, two or three units a bounce.
    for (float x : {20.0f, 620.0f}) {
        SCOPED_TRACE("aimed at x " + std::to_string(x));
        const auto r = shoot(x, 92);
        EXPECT_EQ(r["state"], "playing");
        EXPECT_TRUE(r["lastPath"].empty()) << "no flight";
        EXPECT_EQ(r["flags"]["shooting"], false);
        int board = 0;
        for (const auto& b : r["balls"]) {
            if (b.is_null()) continue;
            const bool launcher = b["x"] == 384 && b["y"] == 91;
            if (!launcher) ++board;
            EXPECT_TRUE(launcher || b["y"].get<float>() > 900) << "a ball hangs at " << b;
        }
        EXPECT_EQ(board, 4) << "the board is the file's four balls";
        ASSERT_FALSE(r["ballShoot"].is_null());
        EXPECT_EQ(r["ballShoot"]["y"], 91) << "the ball waits in the launcher";
        EXPECT_EQ(r["queue"][2], "ball4") << "no ball of the queue was used";
    }
}

TEST(FlatShot, AShotThatMeetsTheBoardStillSettlesThere) {
    const auto r = shoot(384, 900);
    EXPECT_LT(r["lastPath"].size(), 100u);
    int board = 0;
    for (const auto& b : r["balls"])
        if (!b.is_null() && !(b["x"] == 384 && b["y"] == 91)) ++board;
    EXPECT_EQ(board, 5) << "the four balls and the shot beside them";
}

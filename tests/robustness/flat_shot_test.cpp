// flat_shot_test.cpp -- a shot aimed almost flat, just above the launcher, climbed between the walls for a
// whole path of 100 points and was cut before it met anything. It flew that zigzag for most of a minute and
// then settled in the air, far below the board, with nothing under it (the soak found it on level 9). The aim
// is clamped now: such a release flies at the lowest elevation that reaches the board, and lands there.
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
        {"shoot": [)" + std::to_string(x) +
                             ", " + std::to_string(y) + R"(]}]})";
    return tests::runScenarioText(text, bg::testDataFolder() + "/robustness");
}

} // namespace

TEST(FlatShot, AReleaseFlatterThanTheClampFliesAtItAndSettlesOnTheBoard) {
    // From the launcher at (384, 91): one unit up over 364 or 236 across.
    for (float x : {20.0f, 620.0f}) {
        SCOPED_TRACE("aimed at x " + std::to_string(x));
        const auto r = shoot(x, 92);
        EXPECT_EQ(r["state"], "playing");
        ASSERT_FALSE(r["lastPath"].empty()) << "the ball flew";
        EXPECT_LT(r["lastPath"].size(), 100u) << "and met the board before the path's limit";
        int board = 0;
        for (const auto& b : r["balls"]) {
            if (b.is_null()) continue;
            const bool launcher = b["x"] == 384 && b["y"] == 91;
            if (!launcher) ++board;
            EXPECT_TRUE(launcher || b["y"].get<float>() > 880) << "a ball settled below the board at " << b;
        }
        EXPECT_GE(board, 4)
            << "the file's four balls, and the shot beside them (rows 1 and 2) unless it burst";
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

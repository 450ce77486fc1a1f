// The whole game through the scenario runner: boot, the menu, level 1 won with a scripted shot, the level
// complete screen, "next" into level 2; then a new start of the game with the same save folder.
#include <gtest/gtest.h>

#include "screens_fixture.hpp"

using namespace bg;
using namespace bg::test;

TEST(GameFlow, BootPlayWinNextAndTheSaveOnTheNextStart) {
    TempFolder data("flow");
    auto r = runScenarioText(R"({"level": 6, "level_file": "win_pair.xml", "start_scene": 0, "actions": [
        {"frames": 3}, {"press": "playBtn"}, {"frames": 2},
        {"call": "inventarBallSelectEx", "arg": "ball1"}, {"call": "startGame"}, {"until": "ready", "timeout": 5},
        {"shoot": [384, 700]}, {"until": "scene:3", "timeout": 5},
        {"wait": 4.5}, {"press": "next"}, {"frames": 2}, {"wait": 2}],
        "inspect": ["useBall1"]})",
                             data.path.string());
    EXPECT_EQ(r["scene"], 1);
    EXPECT_EQ(r["levelSelected"], 2);
    EXPECT_EQ(r["state"], "playing") << "level 2 has begun";
    EXPECT_EQ(r["gotStars"], 3);
    ASSERT_FALSE(r["music"].is_null());
    EXPECT_EQ(r["music"]["track"], "music_world1.ogg");
    EXPECT_TRUE(logHas(r, "secondsToFinish ")) << r["log"];

    auto again =
        runScenarioText(R"({"level": 6, "start_scene": 0, "actions": [{"frames": 3}]})", data.path.string());
    EXPECT_EQ(again["scene"], 7);
    EXPECT_EQ(again["prefs"]["levelsLoaded"], 2);
    EXPECT_EQ(again["prefs"]["LevelStars1"], 3);
    EXPECT_EQ(again["prefs"]["LevelScore1"], 30);
}

// arcade_rows_test.cpp -- an arcade level whose file hangs balls below the generated rows: a shot that meets
// the lowest of them settles beside it. The file's balls lay on the file's row pitch, the generated board
// and the landing snap on half a ball frame's; ten rows down the two were so far apart that the shot settled
// out of reach of the ball it hit and hung in the air (the soak found it on levels 24, 26, 28, 30 and 34).
#include <gtest/gtest.h>

#include <cmath>

#include "app/scenario.hpp"
#include "app/scenario_run.hpp"
#include "tree_paths.hpp"

using namespace bg;

namespace {

nlohmann::json run(float stageHeight, float aimX) {
    const std::string text =
        R"({"level": 26, "level_file": "arcade_deep_column.xml", "replay": true, "seed": 4,
        "stage_height": )" +
        std::to_string(stageHeight) + R"(, "actions": [{"until": "ready", "timeout": 5}, {"shoot": [)" +
        std::to_string(aimX) + R"(, 800]}]})";
    return tests::runScenarioText(text, bg::testDataFolder() + "/robustness");
}

const nlohmann::json* ballNamed(const nlohmann::json& r, const std::string& name) {
    for (const auto& b : r["balls"])
        if (!b.is_null() && b["name"] == name) return &b;
    return nullptr;
}

} // namespace

TEST(ArcadeRows, AShotUnderTheLowestFileBallSettlesTouchingIt) {
    for (float H : {1024.0f, 1708.0f})
        for (float aimX : {343.0f, 330.0f, 356.0f}) {
            SCOPED_TRACE("H " + std::to_string(H) + ", aim x " + std::to_string(aimX));
            const auto r = run(H, aimX);
            ASSERT_TRUE(r.contains("balls"));
            // The column's balls are ball52 to ball55 (the generated board is 51); the shot is the last ball
            // but the new launcher ball.
            const auto* lowest = ballNamed(r, "ball55");
            ASSERT_TRUE(lowest);
            EXPECT_EQ((*lowest)["kind"], "ball3");
            ASSERT_FALSE(r["lastBallTouch"].is_null());
            EXPECT_EQ(r["lastBallTouch"]["name"], "ball55") << "the path meets the lowest ball first";
            const auto& balls = r["balls"];
            ASSERT_GE(balls.size(), 2u);
            const auto& shot = balls[balls.size() - 2];
            const float dx = shot["x"].get<float>() - (*lowest)["x"].get<float>();
            const float dy = shot["y"].get<float>() - (*lowest)["y"].get<float>();
            EXPECT_LT(std::hypot(dx, dy), 86.0f) << shot << " settled out of reach of " << *lowest;
            EXPECT_NEAR(dy, -68.4068f, 0.01f) << "one row of the board below it";
        }
}

TEST(ArcadeRows, TheFileBallsOfAnArcadeLevelLieOnTheBoardsRows) {
    const auto r = run(1024, 343);
    const auto* row6 = ballNamed(r, "ball_6_4");
    const auto* row7 = ballNamed(r, "ball52");
    const auto* row10 = ballNamed(r, "ball55");
    ASSERT_TRUE(row6 && row7 && row10);
    const float pitch = 39.5f * 1.7318182f;
    EXPECT_NEAR((*row6)["y"].get<float>() - (*row7)["y"].get<float>(), pitch, 0.001f);
    EXPECT_NEAR((*row7)["y"].get<float>() - (*row10)["y"].get<float>(), 3 * pitch, 0.001f);
}

// live_trace_test.cpp -- the traces on the live board: the scene's balls read into a model, the trace's
// result written back to the shot cycle's fields (the ball touched, the beams' victims), the laser ball
// turned along its aim. The traces themselves are tested on the model (tests/geometry).
#include <gtest/gtest.h>

#include <random>

#include "board/lattice.hpp"
#include "geometry/projection_path.hpp"
#include "play/board_snapshot.hpp"
#include "play/live_trace.hpp"
#include "shot_fixture.hpp"

namespace bg::GamePlayUtils {
namespace {

using test::ShotFixture;

TEST(LiveTrace, PathsAndTouchedBallsAreTheModelsTracesOnTheSceneBalls) {
    std::mt19937 rng(18);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    int touched = 0, compared = 0;
    for (int board = 0; board < 6; ++board) {
        ShotFixture f(1024);
        for (int y = 1; y <= 4 + board; ++y)
            for (int x = 1; x <= lattice::rowCells(y); ++x)
                if (unit(rng) < 0.7f)
                    f.cell(unit(rng) < 0.15f ? "ball9" : "ball" + std::to_string(1 + rng() % 5), x, y);
        f.launcher(board % 3 ? "ball1" : "ball14");
        for (int aim = 0; aim < 40; ++aim) {
            const Vec3 target{384.0f + 700.0f * (unit(rng) - 0.5f), 100.0f + 900.0f * unit(rng), 0};
            for (bool drawing : {false, true}) {
                const BoardSnapshot snap = snapshotBoard(f.game);
                const TraceResult want = traceShot(snap.model, f.game.ballShoot->refName(),
                                                   f.game.ballShoot->position(), target, drawing);
                const std::vector<Vec3> got = getProjecPath(f.game, target, drawing);
                ASSERT_EQ(got, want.points) << "board " << board << " aim " << aim;
                ASSERT_EQ(f.game.lastBallTouch, snap.sprite(want.touched))
                    << "board " << board << " aim " << aim;
                EXPECT_EQ(f.game.laserDropBalls, snap.spritesOf(want.laserVictims));
                touched += want.touched != kNoBall;
                ++compared;
            }
        }
    }
    EXPECT_GT(touched, compared / 2) << "most traces must meet a ball, or the comparison says little";
}

TEST(LiveTrace, LaserVictimsDescribeTheLatestSegmentOnly) {
    ShotFixture f(1024);
    f.launcher("ball14");
    f.at("ball1", 384, 500);
    getNextPoint(f.game, {384, 91, 0}, {384, 600, 0}, true);
    EXPECT_EQ(f.game.laserDropBalls.size(), 1u);
    getNextPoint(f.game, {384, 91, 0}, {100, 300, 0}, true);
    EXPECT_TRUE(f.game.laserDropBalls.empty());
}

TEST(LiveTrace, WaterTracesAppendAndTheAimLineAddsNothing) {
    ShotFixture f(1024);
    f.launcher("ball17");
    const SpriteRef fire = f.at("ball18", 384, 600);
    getNextPoint(f.game, {384, 91, 0}, {384, 600, 0}, true);
    EXPECT_TRUE(f.game.waterLaserDropBalls.empty());
    getProjecPath(f.game, {384, 600, 0}, false);
    getProjecPath(f.game, {384, 600, 0}, false);
    EXPECT_EQ(f.game.waterLaserDropBalls, (BallList{fire, fire})); // crossed by two traces: listed twice
    EXPECT_EQ(f.game.lastBallTouch, nullptr);                      // nothing stopped the beam
}

TEST(LiveTrace, BeamPathTurnsTheLaserBallAlongTheAim) {
    ShotFixture f(1024);
    const SpriteRef laser = f.launcher("ball14");
    f.at("ball9", 600, 700);
    ASSERT_EQ(getProjecPath(f.game, {384, 600, 0}, false).size(), 1u);
    EXPECT_FLOAT_EQ(laser->gameObject()->localRotation, 90.0f + 128.0f);
    ASSERT_EQ(getProjecPath(f.game, {484, 191, 0}, true).size(), 1u);
    EXPECT_FLOAT_EQ(laser->gameObject()->localRotation, 45.0f + 128.0f);
}

TEST(LiveTrace, OddBoardsNeverCrash) {
    {
        ShotFixture f(1024); // no launcher ball at all
        EXPECT_TRUE(getProjecPath(f.game, {384, 600, 0}, false).empty());
    }
    {
        ShotFixture f(1024); // a launcher that is not in `balls`
        f.launcher();
        f.game.balls.clear();
        EXPECT_EQ(getProjecPath(f.game, {384, 600, 0}, false).size(), 1u);
    }
    {
        ShotFixture f(1024); // a ball named twice
        f.launcher();
        const SpriteRef b = f.cell("ball2", 5, 1);
        f.game.balls.push_back(b);
        const std::vector<Vec3> path = getProjecPath(f.game, {384, 600, 0}, false);
        EXPECT_EQ(f.game.lastBallTouch, b);
        ASSERT_EQ(path.size(), 1u);
        EXPECT_EQ(path[0], (Vec3{ShotFixture::cellX(5, 2), f.cellY(2), 0}));
    }
}

} // namespace
} // namespace bg::GamePlayUtils

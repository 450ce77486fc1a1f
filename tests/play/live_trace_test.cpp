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

// A fixed seed fills random boards and aims, and each shot is traced twice: once on a model
// snapshot, once through the live scene. The two must agree on path, touched ball and victims. The
// tests after it use hand-placed boards to check what the comparison cannot: how a reused
// LiveTrace carries results between segments, the turning of the launcher ball, and boards with
// missing or doubled entries.
TEST(LiveTrace, PathsAndTouchedBallsAreTheModelsTracesOnTheSceneBalls) {
    std::mt19937 rng(18);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    int touched = 0, compared = 0;
    for (int board = 0; board < 6; ++board) {
        // Boards grow from four rows to nine, with about 70% of the cells filled; boards 0 and 3
        // launch "ball14", the others "ball1".
        ShotFixture f(1024);
        for (int y = 1; y <= 4 + board; ++y)
            for (int x = 1; x <= lattice::rowCells(y); ++x)
                if (unit(rng) < 0.7f)
                    f.cell(unit(rng) < 0.15f ? "ball9" : "ball" + std::to_string(1 + rng() % 5), x, y);
        f.launcher(board % 3 ? "ball1" : "ball14");
        for (int aim = 0; aim < 40; ++aim) {
            // Aims spread over x from 34 to 734 and y from 100 to 1000.
            const Vec3 target{384.0f + 700.0f * (unit(rng) - 0.5f), 100.0f + 900.0f * unit(rng), 0};
            for (bool drawing : {false, true}) {
                // Taken afresh before the live trace, because tracing can turn the launcher ball;
                // both sides then start from the same scene.
                const BoardSnapshot snap = snapshotBoard(f.game);
                const TraceResult want = traceShot(snap.model, f.game.ballShoot->refName(),
                                                   f.game.ballShoot->position(), target, drawing);
                const LiveTrace got = traceLive(f.game, target, drawing);
                ASSERT_EQ(got.points, want.points) << "board " << board << " aim " << aim;
                // The model names balls by index, so the snapshot that produced the index must
                // also translate it back to a sprite.
                ASSERT_EQ(got.touched, snap.sprite(want.touched)) << "board " << board << " aim " << aim;
                EXPECT_EQ(got.laserVictims, snap.spritesOf(want.laserVictims));
                EXPECT_EQ(got.waterVictims, snap.spritesOf(want.waterVictims));
                touched += want.touched != kNoBall;
                ++compared;
            }
        }
    }
    // 6 boards x 40 aims x 2 modes give 480 comparisons, so more than 240 must touch a ball.
    EXPECT_GT(touched, compared / 2) << "most traces must meet a ball, or the comparison says little";
}

TEST(LiveTrace, LaserVictimsDescribeTheLatestSegmentOnly) {
    ShotFixture f(1024);
    f.launcher("ball14");
    f.at("ball1", 384, 500);
    LiveTrace trace;
    getNextPoint(f.game, {384, 91, 0}, {384, 600, 0}, true, trace);
    EXPECT_EQ(trace.laserVictims.size(), 1u);
    // The same trace object is passed again with an aim that misses the ball: the earlier victim
    // must be replaced, not kept.
    getNextPoint(f.game, {384, 91, 0}, {100, 300, 0}, true, trace);
    EXPECT_TRUE(trace.laserVictims.empty());
}

TEST(LiveTrace, WaterTracesAppendAndTheAimLineAddsNothing) {
    ShotFixture f(1024);
    f.launcher("ball17");
    const SpriteRef fire = f.at("ball18", 384, 600);
    LiveTrace trace;
    getNextPoint(f.game, {384, 91, 0}, {384, 600, 0}, true, trace);
    EXPECT_TRUE(trace.waterVictims.empty());
    // Unlike laser victims, water victims build up in the caller's trace, so whoever reuses one
    // gets repeats.
    getNextPoint(f.game, {384, 91, 0}, {384, 600, 0}, false, trace);
    getNextPoint(f.game, {384, 91, 0}, {384, 600, 0}, false, trace);
    EXPECT_EQ(trace.waterVictims, (BallList{fire, fire})); // crossed by two segments: listed twice
    EXPECT_EQ(trace.touched, nullptr);                     // nothing stopped the beam
    const LiveTrace shot = traceLive(f.game, {384, 600, 0}, false);
    EXPECT_EQ(shot.waterVictims, (BallList{fire})); // a trace of its own starts empty
    EXPECT_EQ(shot.touched, nullptr);
}

TEST(LiveTrace, BeamPathTurnsTheLaserBallAlongTheAim) {
    ShotFixture f(1024);
    const SpriteRef laser = f.launcher("ball14");
    f.at("ball9", 600, 700);
    ASSERT_EQ(traceLive(f.game, {384, 600, 0}, false).points.size(), 1u);
    // Straight up is 90 degrees, plus the fixed 128 offset: 218.
    EXPECT_FLOAT_EQ(laser->gameObject()->localRotation, 90.0f + 128.0f);
    ASSERT_EQ(traceLive(f.game, {484, 191, 0}, true).points.size(), 1u);
    // The aim is 100 right and 100 up, so 45 + 128 = 173. The angle is set outright, not added to
    // the previous 218, and a drawing trace turns the ball too.
    EXPECT_FLOAT_EQ(laser->gameObject()->localRotation, 45.0f + 128.0f);
}

TEST(LiveTrace, OddBoardsNeverCrash) {
    {
        ShotFixture f(1024); // no launcher ball at all
        const LiveTrace t = traceLive(f.game, {384, 600, 0}, false);
        EXPECT_TRUE(t.points.empty());
        EXPECT_EQ(t.touched, nullptr);
    }
    {
        ShotFixture f(1024); // a launcher that is not in `balls`
        f.launcher();
        f.game.balls.clear();
        EXPECT_EQ(traceLive(f.game, {384, 600, 0}, false).points.size(), 1u);
    }
    {
        ShotFixture f(1024); // a ball named twice
        f.launcher();
        const SpriteRef b = f.cell("ball2", 5, 1);
        // The same sprite now appears twice in the list; the trace must still report it once and
        // stop normally.
        f.game.balls.push_back(b);
        const LiveTrace t = traceLive(f.game, {384, 600, 0}, false);
        const std::vector<Vec3>& path = t.points;
        EXPECT_EQ(t.touched, b);
        ASSERT_EQ(path.size(), 1u);
        // The ball hit is in row 1, so the path ends at the centre of the cell below it, in row 2.
        EXPECT_EQ(path[0], (Vec3{ShotFixture::cellX(5, 2), f.cellY(2), 0}));
    }
}

} // namespace
} // namespace bg::GamePlayUtils

// projection_path_test.cpp -- whole paths: chained segments, the settling cell, and the bounds that keep a
// trace finite on any board.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/projection_path.hpp"
#include "trace_fixture.hpp"

namespace bg::GamePlayUtils {
namespace {

using test::TraceBoard;

TEST(ProjectionPath, WallReboundThenTop) {
    TraceBoard f(1024);
    f.launcher();
    const std::vector<Vec3> aim = f.path({484, 191, 0}, true).points;
    ASSERT_EQ(aim.size(), 2u);
    EXPECT_EQ(aim[0], (Vec3{699, 406, 0}));
    EXPECT_EQ(aim[1], (Vec3{147, 958, 0}));
    const std::vector<Vec3> shot = f.path({484, 191, 0}, false).points;
    ASSERT_EQ(shot.size(), 2u);
    EXPECT_EQ(shot[0], (Vec3{699, 406, 0}));
    EXPECT_EQ(shot[1], (Vec3{145, f.cellY(1), 0}));
}

TEST(ProjectionPath, StraightUpShotSettlesInTheTopRowCell) {
    const struct {
        LevelType levelType;
        int newLine;
        float x;
        bool arcadeRows;
    } cases[] = {{LevelType::Puzzle1, 8, 382, false},
                 {LevelType::Arcade, 8, 382, true},
                 {LevelType::Arcade, 9, 421.5f, true}};
    for (const auto& c : cases) {
        TraceBoard f(1024, c.levelType);
        f.m.newLine = c.newLine;
        f.launcher();
        const TraceResult r = f.path({384, 600, 0}, false);
        ASSERT_EQ(r.points.size(), 1u);
        EXPECT_EQ(r.end, SegmentEnd::Top);
        EXPECT_TRUE(r.ended);
        EXPECT_EQ(r.points[0].x, c.x) << c.arcadeRows << " " << c.newLine;
        EXPECT_EQ(r.points[0].y, c.arcadeRows ? f.arcadeRowY(1) : f.cellY(1)) << c.arcadeRows;
    }
}

// Shot after shot straight up into the lowest ball, each landed ball staying where it settled: the sixth
// ball, five hops below the top row, sits exactly on its cell (truncating from the touched ball would
// drift about a unit a hop).
TEST(ProjectionPath, LandingsFiveHopsFromTheTopStayOnTheLattice) {
    for (const char* levelType : {"puzzle2", "arcade"}) {
        const bool arcade = std::string(levelType) == "arcade";
        TraceBoard f(1024, arcade ? LevelType::Arcade : LevelType::Puzzle2);
        const auto rowY = [&](int r) { return arcade ? f.arcadeRowY(r) : f.cellY(r); };
        f.launcher();
        Slot lowest = f.at("ball2", TraceBoard::cellX(5, 1), rowY(1));
        for (int hop = 1; hop <= 5; ++hop) {
            const TraceResult r = f.path({384, 600, 0}, false);
            const std::vector<Vec3>& path = r.points;
            ASSERT_EQ(path.size(), 1u);
            EXPECT_EQ(r.touched, f.id(lowest)) << hop;
            const int row = hop + 1;
            EXPECT_EQ(path[0].x, TraceBoard::cellX(5, row)) << levelType << " hop " << hop;
            EXPECT_EQ(path[0].y, rowY(row)) << levelType << " hop " << hop;
            lowest = f.at("ball3", path[0].x, path[0].y);
        }
    }
}

TEST(ProjectionPath, BottomLineIsNotSnapped) {
    TraceBoard f(1024);
    f.launcher();
    const TraceResult r = f.path({300, 50, 0}, false);
    ASSERT_EQ(r.points.size(), 1u);
    EXPECT_EQ(r.points[0].y, -11.0f);
    EXPECT_EQ(r.end, SegmentEnd::Bottom);
}

TEST(ProjectionPath, EndlessBouncingIsCutAtTheLimit) {
    for (bool drawing : {true, false}) {
        TraceBoard f(1024);
        f.launcher("ball1", 384, 500);
        const TraceResult r = f.path({484, 500, 0}, drawing);
        const std::vector<Vec3>& path = r.points;
        ASSERT_EQ(path.size(), std::size_t(kMaxPathPoints));
        EXPECT_FALSE(r.ended) << "cut at the limit";
        EXPECT_FALSE(aimFlies(path)) << "a path cut at the limit is never flown";
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            EXPECT_EQ(path[i].x, i % 2 == 0 ? 699.0f : 69.0f) << i;
            EXPECT_EQ(path[i].y, 500.0f) << i;
        }
        if (drawing) {
            EXPECT_EQ(path.back(), (Vec3{69, 500, 0}));
        } else {
            // A real shot that never lands still settles in a cell where its path was cut.
            EXPECT_EQ(path.back().x, 106.0f);
            EXPECT_EQ(path.back().y, f.cellY(8));
        }
    }
}

TEST(ProjectionPath, OddBoardsNeverCrashOrRunAway) {
    {
        TraceBoard f(1024); // a launcher that is not in the model: nothing to skip
        const TraceResult r = traceShot(f.m, "ball1", {384, 91, 0}, {384, 600, 0}, false);
        EXPECT_EQ(r.points.size(), 1u);
    }
    for (const Vec3& target :
         {Vec3{384, 91, 0}, Vec3{NAN, NAN, 0}, Vec3{1e30f, 1e30f, 0}, Vec3{-INFINITY, 500, 0}}) {
        TraceBoard f(1024);
        f.launcher();
        f.cell("ball9", 5, 1);
        f.at("ball9", 1e30f, -1e30f);
        const std::vector<Vec3> path = f.path(target, false).points;
        ASSERT_FALSE(path.empty());
        EXPECT_LE(path.size(), std::size_t(kMaxPathPoints));
        for (const Vec3& p : path)
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
}

TEST(ProjectionPath, TwoMirrorsFacingEachOtherStayBounded) {
    TraceBoard f(1024);
    f.launcher("ball1", 384, 400);
    f.at("ball9", 384, 700);
    f.at("ball9", 384, 100); // below the launcher: the shot bounces between the two blocks
    const std::vector<Vec3> path = f.path({384, 600, 0}, false).points;
    ASSERT_GE(path.size(), 3u);
    EXPECT_LE(path.size(), std::size_t(kMaxPathPoints));
    EXPECT_EQ(path[0].y, 622.0f);
    EXPECT_EQ(path[1].y, 178.0f);
    for (const Vec3& p : path) {
        EXPECT_GE(p.x, 66.0f);
        EXPECT_LE(p.x, 699.0f);
        EXPECT_GE(p.y, -11.0f);
        EXPECT_LE(p.y, 958.0f);
    }
}

} // namespace
} // namespace bg::GamePlayUtils

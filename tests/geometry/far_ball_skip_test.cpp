// far_ball_skip_test.cpp -- the traces skip balls far from the ray before the contact trigonometry: every
// segment, path and beam comes out exactly as when every ball gets the exact test.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "board/lattice.hpp"
#include "geometry/projection_path.hpp"
#include "geometry/ray_reach.hpp"
#include "geometry/trajectory.hpp"
#include "trace_fixture.hpp"

namespace bg::GamePlayUtils {
namespace {

using test::TraceBoard;

struct Trace {
    LogicPoint point;
    SegmentEnd how{};
    BallId touched = kNoBall;
    bool hitTop = false;
    std::vector<BallId> laser, water;
    bool operator==(const Trace&) const = default;
};

Trace traceOnce(const TraceBoard& f, const Vec3& s, const Vec3& p, bool drawing, bool skipFar) {
    traceSkipsFarBalls = skipFar;
    const TraceBoard::Segment g = f.next(s, p, drawing);
    traceSkipsFarBalls = true;
    Trace t;
    t.point = g.q;
    t.how = g.trace.end;
    t.touched = g.trace.touched;
    t.hitTop = t.how == SegmentEnd::Top;
    t.laser = g.trace.laserVictims;
    t.water = g.water;
    return t;
}

// Boards of every kind that changes a trace (mirrors, sinks, blocks, burning balls), cells left empty at
// random and a few balls off the lattice; starts all over the playfield, on and next to the walls.
TEST(FarBallSkip, SegmentsAndBeamsAreTheSameAsWithEveryBallTested) {
    const char* kinds[] = {"ball1", "ball2", "ball3", "ball9", "ball11", "ball13", "ball18", "ball12"};
    const char* shots[] = {"ball1", "ball14", "ball17", "ball9"};
    std::mt19937 rng(22);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    int compared = 0, touchedSome = 0;
    for (int board = 0; board < 24; ++board) {
        const float H = board % 3 == 0 ? 1708.0f : 1024.0f;
        TraceBoard f(H);
        const int rows = 4 + board % 14;
        for (int y = 1; y <= rows; ++y)
            for (int x = 1; x <= lattice::rowCells(y); ++x)
                if (unit(rng) < 0.8f) f.cell(kinds[rng() % 8], x, y);
        for (int k = 0; k < 4; ++k)
            f.at(kinds[rng() % 8], 40.0f + 690.0f * unit(rng), 150.0f + (H - 200.0f) * unit(rng));
        f.launcher(shots[board % 4]);
        f.m.newLine = board % 2 ? 8 : 9;
        for (int aim = 0; aim < 150; ++aim) {
            Vec3 s{69.0f + 630.0f * unit(rng), 91.0f + (H - 300.0f) * unit(rng), 0};
            if (aim % 10 == 0) s.x = aim % 20 ? 69.0f : 699.0f; // on a wall line
            if (aim % 15 == 0) s = {384.0f, 91.0f, 0};
            const float angle = 6.2831853f * unit(rng);
            const float reach = aim % 7 == 0 ? 0.5f : 50.0f + 900.0f * unit(rng);
            const Vec3 p{s.x + reach * std::cos(angle), s.y + reach * std::sin(angle), 0};
            for (bool drawing : {false, true}) {
                const Trace fast = traceOnce(f, s, p, drawing, true);
                const Trace exact = traceOnce(f, s, p, drawing, false);
                ASSERT_EQ(fast, exact)
                    << "board " << board << " aim " << aim << " from " << s.x << "," << s.y << " towards "
                    << p.x << "," << p.y << (drawing ? " aim line" : " shot");
                ++compared;
                if (exact.touched != kNoBall || !exact.laser.empty()) ++touchedSome;
            }
        }
    }
    // The boards must be full enough that most traces meet balls, or the comparison says little.
    EXPECT_GT(touchedSome, compared / 2);
}

TEST(FarBallSkip, WholePathsAreTheSameAsWithEveryBallTested) {
    std::mt19937 rng(54);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int board = 0; board < 10; ++board) {
        TraceBoard f(1024);
        for (int y = 1; y <= 3 + board; ++y)
            for (int x = 1; x <= lattice::rowCells(y); ++x)
                if (unit(rng) < 0.7f)
                    f.cell(unit(rng) < 0.15f ? "ball9" : "ball" + std::to_string(1 + rng() % 5), x, y);
        f.launcher(board % 3 ? "ball1" : "ball14");
        for (int aim = 0; aim < 200; ++aim) {
            const Vec3 target{384.0f + 700.0f * (unit(rng) - 0.5f), 100.0f + 900.0f * unit(rng), 0};
            for (bool drawing : {false, true}) {
                traceSkipsFarBalls = false;
                const TraceResult exact = f.path(target, drawing);
                traceSkipsFarBalls = true;
                const TraceResult fast = f.path(target, drawing);
                ASSERT_EQ(fast.points, exact.points)
                    << "board " << board << " target " << target.x << "," << target.y;
                ASSERT_EQ(fast.touched, exact.touched);
                ASSERT_EQ(fast.laserVictims, exact.laserVictims);
                ASSERT_EQ(fast.waterVictims, exact.waterVictims);
                ASSERT_EQ(fast.end, exact.end);
            }
        }
    }
}

} // namespace
} // namespace bg::GamePlayUtils

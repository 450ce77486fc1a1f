// far_ball_skip_test.cpp -- the traces skip balls far from the ray before the contact trigonometry: every
// segment, path and beam comes out exactly as when every ball gets the exact test.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "geometry/projection_path.hpp"
#include "geometry/ray_reach.hpp"
#include "geometry/trajectory.hpp"
#include "play/live_trace.hpp"
#include "shot_fixture.hpp"

namespace bg::GamePlayUtils {
namespace {

using test::ShotFixture;

struct Trace {
    LogicPoint point;
    SegmentEnd how{};
    const Sprite* touched = nullptr;
    bool hitTop = false;
    std::vector<const Sprite*> laser, water;
    bool operator==(const Trace&) const = default;
};

std::vector<const Sprite*> identities(const BallList& list) {
    std::vector<const Sprite*> out;
    for (const SpriteRef& b : list)
        out.push_back(b.get());
    return out;
}

Trace traceOnce(ShotFixture& f, const Vec3& s, const Vec3& p, bool drawing, bool skipFar) {
    traceSkipsFarBalls = skipFar;
    f.game.lastBallTouch = nullptr;
    f.game.waterLaserDropBalls.clear();
    Trace t;
    t.point = getNextPoint(f.game, s, p, drawing, &t.how);
    traceSkipsFarBalls = true;
    t.touched = f.game.lastBallTouch.get();
    t.hitTop = t.how == SegmentEnd::Top;
    t.laser = identities(f.game.laserDropBalls);
    t.water = identities(f.game.waterLaserDropBalls);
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
        ShotFixture f(H);
        const int rows = 4 + board % 14;
        for (int y = 1; y <= rows; ++y)
            for (int x = 1; x <= (y % 2 ? 9 : 8); ++x)
                if (unit(rng) < 0.8f) f.cell(kinds[rng() % 8], x, y);
        for (int k = 0; k < 4; ++k)
            f.at(kinds[rng() % 8], 40.0f + 690.0f * unit(rng), 150.0f + (H - 200.0f) * unit(rng));
        f.launcher(shots[board % 4]);
        f.game.newLine = board % 2 ? 8 : 9;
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
                if (exact.touched || !exact.laser.empty()) ++touchedSome;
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
        ShotFixture f(1024);
        for (int y = 1; y <= 3 + board; ++y)
            for (int x = 1; x <= (y % 2 ? 9 : 8); ++x)
                if (unit(rng) < 0.7f)
                    f.cell(unit(rng) < 0.15f ? "ball9" : "ball" + std::to_string(1 + rng() % 5), x, y);
        f.launcher(board % 3 ? "ball1" : "ball14");
        for (int aim = 0; aim < 200; ++aim) {
            const Vec3 target{384.0f + 700.0f * (unit(rng) - 0.5f), 100.0f + 900.0f * unit(rng), 0};
            for (bool drawing : {false, true}) {
                traceSkipsFarBalls = false;
                const std::vector<Vec3> exact = getProjecPath(f.game, target, drawing);
                const Sprite* exactTouch = f.game.lastBallTouch.get();
                traceSkipsFarBalls = true;
                const std::vector<Vec3> fast = getProjecPath(f.game, target, drawing);
                ASSERT_EQ(fast, exact) << "board " << board << " target " << target.x << "," << target.y;
                ASSERT_EQ(f.game.lastBallTouch.get(), exactTouch);
            }
        }
    }
}

} // namespace
} // namespace bg::GamePlayUtils

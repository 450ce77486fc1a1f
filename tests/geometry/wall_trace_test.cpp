// wall_trace_test.cpp -- where a ball meets the walls, the top line and the bottom line.
#include <gtest/gtest.h>

#include "geometry/beams.hpp"
#include "geometry/plane_math.hpp"
#include "geometry/wall_trace.hpp"
#include "trace_fixture.hpp"

namespace bg::GamePlayUtils {
namespace {

// Tables of rays, each from s through p, pin where getWallPoint stops a ball and getWallPointLaser
// stops a beam. The ball's lines lie 39 inside the beam's: x 69 and 699 against 30 and 738, and
// top 958 against 997 at stage height 1024. TraceBoard supplies the top line, so the expected
// numbers belong to the height its test passes in. Two further tests vary that height and start
// the ball on the lines themselves.
struct WallCase {
    const char* what;
    Vec3 s, p;
    LogicPoint expected;
    bool top;
};

TEST(WallTrace, SegmentsEndOnTheLineTheyFace) {
    const test::TraceBoard f(1024);
    // The last two expected numbers continue the path past the bounce, as far again as the ball
    // came. From (384, 100) towards (484, 200) it meets x 699 after 315 across and 315 up, at y
    // 415, and goes on to (384, 730). On the top and bottom lines y turns back instead and x runs
    // on. With no direction the start itself comes back.
    const WallCase cases[] = {
        {"right wall", {384, 100, 0}, {484, 200, 0}, {699, 415, true, false, 384, 730}, false},
        {"left wall", {384, 100, 0}, {284, 200, 0}, {69, 415, true, false, 384, 730}, false},
        {"back off the right wall", {699, 415, 0}, {384, 730, 0}, {156, 958, true, true, -387, 415}, true},
        {"straight up", {384, 91, 0}, {384, 500, 0}, {384, 958, true, true, 384, 91}, true},
        {"top-right corner counts as top",
         {384, 100, 0},
         {699, 958, 0},
         {699, 958, true, true, 1014, 100},
         true},
        {"straight down", {300, 600, 0}, {300, 500, 0}, {300, -11, true, true, 300, 600}, false},
        {"down and left", {384, 91, 0}, {334, 41, 0}, {282, -11, true, true, 180, 91}, false},
        {"exactly right", {300, 600, 0}, {400, 600, 0}, {699, 600, true, false, 300, 600}, false},
        {"exactly left", {300, 600, 0}, {200, 600, 0}, {69, 600, true, false, 300, 600}, false},
        {"no direction", {300, 600, 0}, {300, 600, 0}, {300, 600, true, true, 0, 0}, false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so a call that leaves hitTop unwritten
        // fails the check below.
        bool hitTop = !c.top;
        EXPECT_EQ(getWallPoint(c.s, c.p, 39, f.topLine(), &hitTop), c.expected) << c.what;
        EXPECT_EQ(hitTop, c.top) << c.what;
    }
}

TEST(WallTrace, TopLineFollowsTheStageHeight) {
    const test::TraceBoard f(1200);
    bool hitTop = false;
    const LogicPoint q = getWallPoint({384, 91, 0}, {384, 500, 0}, 39, f.topLine(), &hitTop);
    EXPECT_EQ(q.y, 1200 - 27 - 39);
    EXPECT_TRUE(hitTop);
}

TEST(WallTrace, StartOnAWallLineNeverYieldsNaNOrTheOrigin) {
    const test::TraceBoard f(1024);
    // Starting on a wall line the Part's corner angles divide by zero; every direction must still end on a
    // line.
    const Vec3 starts[] = {{699, 500, 0}, {69, 500, 0}, {699, 958, 0}, {69, -11, 0}, {720, 500, 0}};
    for (const Vec3& s : starts)
        for (int deg = 0; deg < 360; deg += 15) {
            const float a = float(deg) * kPi / 180.0f;
            const LogicPoint q =
                getWallPoint(s, {s.x + 100 * std::cos(a), s.y + 100 * std::sin(a), 0}, 39, f.topLine());
            // NaN equals none of these numbers and (0, 0) lies on none of the lines, so a point of
            // either sort fails. Which line was reached is not checked.
            const bool onLine = q.x == 699 || q.x == 69 || q.y == 958 || q.y == -11;
            EXPECT_TRUE(onLine) << s.x << "," << s.y << " at " << deg << " -> " << q.x << "," << q.y;
        }
}

TEST(WallTrace, LaserRunsToTheNearerLineAhead) {
    const test::TraceBoard f(1024);
    // The expected points drop the fraction: 354 across at 20 up per 100 climbs 70.8, and 91 +
    // 70.8 gives 161.
    const struct {
        const char* what;
        Vec3 s, p;
        int x, y;
    } cases[] = {
        {"straight up to the top line", {384, 91, 0}, {384, 500, 0}, 384, 997},
        {"steep right to the top", {384, 91, 0}, {484, 991, 0}, 484, 997},
        {"shallow right to the wall", {384, 91, 0}, {484, 111, 0}, 738, 161},
        {"shallow left to the wall", {384, 91, 0}, {284, 111, 0}, 30, 161},
        {"horizontal", {384, 500, 0}, {300, 500, 0}, 30, 500},
        // Below the horizon the top line lies behind the beam: it runs down to the wall, not back up.
        {"below the horizon", {384, 990, 0}, {484, 980, 0}, 738, 954},
        {"no direction", {384, 91, 0}, {384, 91, 0}, 384, 91},
    };
    for (const auto& c : cases) {
        const LogicPoint q = getWallPointLaser(c.s, c.p, f.topLine());
        EXPECT_EQ(q.x, c.x) << c.what;
        EXPECT_EQ(q.y, c.y) << c.what;
        EXPECT_TRUE(q.validPoint);
        EXPECT_FALSE(q.isFinal);
    }
}

} // namespace
} // namespace bg::GamePlayUtils

// trajectory_test.cpp -- one traced segment: top-row snaps, contacts and their snap, mirrors, sinks.
#include <gtest/gtest.h>

#include <cmath>

#include "board/lattice.hpp"
#include "geometry/circle_contact.hpp"
#include "geometry/plane_math.hpp"
#include "geometry/projection_path.hpp"
#include "geometry/trajectory.hpp"
#include "trace_fixture.hpp"

namespace bg::GamePlayUtils {
namespace {

using test::TraceBoard;

// A real shot takes the nearest column of the top row while the aim line keeps its own x. With
// newLine 8 the columns start at 66, so 384 becomes 66 + 4 * 79 = 382; with newLine 9 they start
// at 105, and it becomes 105 + 4 * 79 = 421.
TEST(Trajectory, StraightUpShotEndsInTheTopRowColumn) {
    const struct {
        int newLine;
        bool drawing;
        int x;
    } cases[] = {{8, false, 382}, {9, false, 421}, {8, true, 384}, {9, true, 384}};
    for (const auto& c : cases) {
        TraceBoard f(1024);
        f.launcher();
        f.m.newLine = c.newLine;
        const TraceBoard::Segment g = f.next({384, 91, 0}, {384, 600, 0}, c.drawing);
        EXPECT_EQ(g.q.x, c.x) << c.newLine << (c.drawing ? " aim" : " shot");
        EXPECT_EQ(g.q.y, 958);
        EXPECT_TRUE(g.q.isFinal);
        EXPECT_EQ(g.trace.end, SegmentEnd::Top);
        EXPECT_EQ(g.trace.touched, kNoBall);
    }
}

// Rounding to the nearest column is limited to the columns the row has. With newLine 9, 699 is
// nearest to 105 + 8 * 79 = 737, a ninth column that an 8-cell row lacks, so it must give 658. At
// the left end 69 is held at 105.
TEST(Trajectory, TopRowColumnStaysInsideItsRow) {
    const struct {
        int x, newLine, expected;
    } cases[] = {
        {105, 8, 66}, {106, 8, 145}, {384, 8, 382}, {69, 8, 66},   {699, 8, 698}, {384, 9, 421},
        {69, 9, 105}, {106, 9, 105}, {144, 9, 105}, {145, 9, 184}, {659, 9, 658}, {699, 9, 658},
    };
    for (const auto& c : cases)
        EXPECT_EQ(snapTopRowX(c.x, c.newLine), c.expected) << c.x << " newLine " << c.newLine;
}

TEST(Trajectory, NewLineNineTopHitsNearTheRightWallStayInTheRow) {
    TraceBoard f(1024);
    f.m.levelType = LevelType::Arcade;
    f.m.newLine = 9;
    f.launcher();
    // From 698 on, the nearest column would be the ninth one at 737. At 699 the shot also reaches
    // the line where the right wall turns it, and that corner has to count as the top.
    for (int x = 660; x <= 699; ++x) {
        const TraceBoard::Segment g = f.next({384, 91, 0}, {float(x), 958, 0}, false);
        EXPECT_EQ(g.trace.end, SegmentEnd::Top) << x;
        // A segment's point is in whole units, 105 + 7 * 79 = 658. The half unit below appears
        // only when the path settles the landing on the lattice.
        EXPECT_EQ(g.q.x, 658) << x;
        const std::vector<Vec3> path = f.path({float(x), 958, 0}, false).points;
        ASSERT_EQ(path.size(), 1u);
        // The top row of an arcade board that will get a 9-row next is a scrolled-in 8-row.
        EXPECT_EQ(path.back().x, 658.5f) << x;
        EXPECT_EQ(path.back().y, f.arcadeRowY(1)) << x;
    }
}

// A horizontal shot from the right into the ball of cell (3, 5): the height of the shot decides the contact
// direction and so the cell it settles in.
TEST(Trajectory, ContactDirectionPicksTheNeighbourCell) {
    // The cell depends on the contact direction rounded to steps of 60 degrees, with the borders
    // at 30 and 330. One unit of height on either side of a border therefore moves the landing to
    // another row.
    const struct {
        float y0;
        int xPos, yPos;
    } cases[] = {
        {687.83636f, 4, 5}, // head-on from the right: 0 degrees
        {650, 4, 5},        // 330.9 degrees: the cell to the right
        {649, 3, 6},        // 329.9 degrees: below right
        {726, 4, 5},        // 29.3 degrees
        {727, 3, 4},        // 30.3 degrees: above right
    };
    for (const auto& c : cases) {
        TraceBoard f(1024);
        const Slot target = f.cell("ball2", 3, 5);
        f.launcher("ball1", 600, c.y0);
        const TraceBoard::Segment g = f.next({600, c.y0, 0}, {500, c.y0, 0}, false);
        const LogicPoint& q = g.q;
        EXPECT_EQ(g.trace.touched, f.id(target)) << c.y0;
        EXPECT_EQ(g.trace.end, SegmentEnd::Ball);
        EXPECT_TRUE(q.isFinal);
        // The trace itself gives the cell 78 from the touched ball's centre...
        EXPECT_NEAR(distance(f.position(target), {float(q.x), float(q.y), 0}), 78.0f, 1.5f) << c.y0;
        // ...and the ball settles in the lattice cell it points to.
        const TraceResult r = f.path({500, c.y0, 0}, false);
        EXPECT_EQ(r.touched, f.id(target));
        const std::vector<Vec3>& path = r.points;
        ASSERT_EQ(path.size(), 1u);
        EXPECT_EQ(path[0].x, TraceBoard::cellX(c.xPos, c.yPos)) << c.y0;
        EXPECT_EQ(path[0].y, f.cellY(c.yPos)) << c.y0;
    }
}

// The centres lie 39 to each side of the shot, so neither contact is nearer. The ball placed first
// must win, which needs a strict comparison of distances. Running both orders shows that the order
// decides, not the side.
TEST(Trajectory, EqualContactDistancesKeepTheEarlierBall) {
    // Two balls mirror-symmetric about a straight-up shot: both contacts are the same point.
    for (bool leftFirst : {true, false}) {
        TraceBoard f(1024);
        f.launcher();
        Slot first, second;
        if (leftFirst) {
            first = f.at("ball1", 345, 700);
            second = f.at("ball2", 423, 700);
        } else {
            first = f.at("ball2", 423, 700);
            second = f.at("ball1", 345, 700);
        }
        const TraceBoard::Segment g = f.next({384, 91, 0}, {384, 600, 0}, true);
        EXPECT_TRUE(g.q.isFinal);
        EXPECT_EQ(g.trace.touched, f.id(first)) << (leftFirst ? "left first" : "right first");
        (void)second;
    }
}

// With no other ball on the board, a missed contact cannot be hidden by a neighbour that stops the
// shot instead.
TEST(Trajectory, HeadOnAimsHitTheBallAimedAt) {
    // Every cell of twelve rows, each alone on the board, aimed at its centre and a hair either side.
    int checked = 0;
    for (int yPos = 1; yPos <= 12; ++yPos)
        for (int xPos = 1; xPos <= lattice::rowCells(yPos); ++xPos)
            for (float off : {0.0f, 1e-4f, -1e-4f}) {
                TraceBoard f(1024);
                const Slot s = f.launcher();
                const Slot b = f.cell("ball2", xPos, yPos);
                const Vec3 c = f.position(b);
                Vec3 aim = c;
                if (off != 0.0f) {
                    // A turn of 1e-4 degrees moves the aim by only about 0.0015 units at 870
                    // units' distance. That cannot miss the ball, but it changes how the nearly
                    // straight triangle rounds in 32-bit floats.
                    const float a = std::atan2(c.y - 91.0f, c.x - 384.0f) + off * kPi / 180.0f;
                    const float r = distance(f.position(s), c);
                    aim = {384.0f + r * std::cos(a), 91.0f + r * std::sin(a), 0};
                }
                const TraceResult t = f.path(aim, false);
                const std::vector<Vec3>& path = t.points;
                EXPECT_EQ(t.touched, f.id(b)) << "cell " << xPos << "," << yPos << " offset " << off;
                ASSERT_FALSE(path.empty());
                // Neighbouring cells are 79 apart along a row and about 78.2 diagonally, while
                // cells two rows apart are at least 135 apart. A limit of 86 thus accepts a
                // landing next to the ball and rejects one further off.
                EXPECT_LT(distance(path.back(), c), 86.0f)
                    << "cell " << xPos << "," << yPos << " offset " << off;
                ++checked;
            }
    // Guards against loops that ran too little and so proved nothing: six rows of 9 and six of 8
    // make 102 cells, times three offsets is 306.
    EXPECT_EQ(checked, 3 * (6 * 9 + 6 * 8));
}

TEST(Trajectory, MirrorBallReflectsTheShot) {
    for (float off : {-60.0f, -30.0f, -16.0f, 0.0f, 16.0f, 30.0f, 60.0f}) {
        TraceBoard f(1024);
        f.launcher();
        const Slot mirror = f.at("ball9", 384 + off, 700);
        const TraceBoard::Segment g = f.next({384, 91, 0}, {384, 600, 0}, false);
        const LogicPoint& q = g.q;
        EXPECT_EQ(g.trace.touched, f.id(mirror)) << off;
        EXPECT_FALSE(q.isFinal) << off;
        EXPECT_EQ(g.trace.end, SegmentEnd::Mirror);
        // The contact, unsnapped, and the outgoing direction mirrored in the contact normal.
        const double ky = 700.0 - std::sqrt(78.0 * 78.0 - double(off) * off);
        EXPECT_NEAR(q.x, 384, 1)
            << off; // cos(pi / 2) is a hair below 0 in floats: 383.99998 truncates to 383
        EXPECT_NEAR(q.y, ky, 1.0) << off;
        const double nx = (384.0 - (384.0 + off)) / 78.0, ny = (ky - 700.0) / 78.0;
        // This is v - 2 (v . n) n with v = (0, 1). For an offset of 30, n is about (-0.38, -0.92)
        // and the result about (-0.71, -0.70), so the shot leaves down and to the left.
        const double vx = -2.0 * ny * nx, vy = 1.0 - 2.0 * ny * ny; // (0, 1) mirrored
        const double outAngle = std::atan2(double(q.reflectY) - q.y, double(q.reflectX) - q.x);
        EXPECT_NEAR(outAngle, std::atan2(vy, vx), 0.02) << off;
        EXPECT_NEAR(std::hypot(double(q.reflectX) - q.x, double(q.reflectY) - q.y), 100.0, 1.5) << off;
    }
}

// Ending on a border must not clear the ball remembered from an earlier segment, while a later
// contact must replace it.
TEST(Trajectory, LastBallTouchIsTheLastBallThatEndedOrBentThePath) {
    {
        // Straight back down from a head-on mirror: the path ends on the bottom line, the mirror is kept.
        TraceBoard f(1024);
        f.launcher();
        const Slot mirror = f.at("ball9", 384, 700);
        const TraceResult r = f.path({384, 600, 0}, false);
        ASSERT_EQ(r.points.size(), 2u);
        EXPECT_EQ(r.points[1].y, -11.0f);
        EXPECT_EQ(r.end, SegmentEnd::Bottom);
        EXPECT_EQ(r.touched, f.id(mirror));
    }
    {
        // Off the mirror and into a plain ball lying on the rebound.
        TraceBoard f(1024);
        f.launcher();
        f.at("ball9", 400, 700);
        // Off the mirror at 400 the shot leaves near (384, 623) in the direction (-0.40, -0.92),
        // which runs close to this ball's centre.
        const Slot plain = f.at("ball2", 304, 440);
        const TraceResult r = f.path({384, 600, 0}, false);
        ASSERT_EQ(r.points.size(), 2u);
        EXPECT_EQ(r.touched, f.id(plain));
        EXPECT_LT(distance(r.points[1], f.position(plain)), 86.0f);
    }
}

TEST(Trajectory, GrazingMirrorContactsReboundNearlyStraightOn) {
    // Contacts a hair inside 78 from the shot's line: the mirror's cosine rounds above 1 in 32-bit floats.
    const struct {
        Vec3 s, c, p;
    } cases[] = {
        {{573, 248, 0}, {696.81897f, 303.201233f, 0}, {702, 464, 0}},
        {{181, 98, 0}, {587.790955f, 306.917786f, 0}, {536, 209, 0}},
        {{433, 91, 0}, {493.383667f, 313.595276f, 0}, {385, 689, 0}},
        {{200, 216, 0}, {585.381897f, 543.237488f, 0}, {351, 391, 0}},
    };
    for (const auto& c : cases) {
        // At a grazing contact the normal is almost square to the flight, so mirroring hardly
        // turns it. The cosine has to be held within 1 before acos, or the outgoing point would be
        // built from NaN.
        const LogicPoint q = getCollideCirclesPoint(c.s, c.c, c.p, 39);
        ASSERT_TRUE(q.validPoint) << c.c.x;
        const float out = std::atan2(float(q.reflectY - q.y), float(q.reflectX - q.x));
        const float in = std::atan2(c.p.y - c.s.y, c.p.x - c.s.x);
        EXPECT_NEAR(std::hypot(float(q.reflectX - q.x), float(q.reflectY - q.y)), 100.0f, 2.0f) << c.c.x;
        EXPECT_NEAR(out, in, 0.05f) << c.c.x;
    }
}

TEST(Trajectory, HorizontalMirrorReboundRunsToTheWallItFaces) {
    // The contact normal at 225 degrees turns a straight-up shot exactly to the left.
    TraceBoard f(1024);
    f.launcher();
    // The offset of 78 * sqrt(0.5), about 55.15, puts the contact equally far left of and below
    // the mirror's centre. With both parts of the normal at -0.707, (0, 1) is mirrored to (-1, 0).
    const Slot mirror = f.at("ball9", 384 + 78.0f * std::sqrt(0.5f), 700);
    const LogicPoint q = f.next({384, 91, 0}, {384, 600, 0}, false).q;
    ASSERT_EQ(q.reflectY, q.y) << "the rebound is not exactly horizontal";
    EXPECT_LT(q.reflectX, q.x);
    // The next segment starts at the contact and aims at the reflected point, which is how a
    // rebound is continued. Its height difference is exactly zero, so left and right can be told
    // apart only by the sign of the x difference.
    const LogicPoint next =
        f.next({float(q.x), float(q.y), 0}, {float(q.reflectX), float(q.reflectY), 0}, false).q;
    EXPECT_EQ(next.x, 69);
    EXPECT_EQ(next.y, q.y);
    EXPECT_FALSE(next.isFinal);
    EXPECT_EQ(next.reflectY, q.y);
    EXPECT_GT(next.reflectX, 69);
    // And the whole path stays on the board however long it bounces.
    const std::vector<Vec3> path = f.path({384, 600, 0}, false).points;
    ASSERT_GE(path.size(), 3u);
    EXPECT_EQ(path[1].x, 69.0f);
    EXPECT_LE(path.size(), std::size_t(kMaxPathPoints));
    for (const Vec3& p : path) {
        // The limit is 66 although the wall turns a shot at 69, because a landing may settle in
        // the first column, whose centre is at 66.
        EXPECT_GE(p.x, 66.0f);
        EXPECT_LE(p.x, 699.0f);
        EXPECT_GE(p.y, -11.0f);
        EXPECT_LE(p.y, 958.0f);
    }
    (void)mirror;
}

// A real shot has to pass within about 46.8 of the sink's centre, six tenths of the full 78 that
// the aim line uses. At an offset of 60, for example, the aim line stops at the sink while the
// shot flies on to the top.
TEST(Trajectory, SinkIsMetNarrowlyByAShotAndFullyByTheAimLine) {
    const struct {
        float off;
        bool shot, aim;
    } cases[] = {{40, true, true},
                 {46.7f, true, true},
                 {46.9f, false, true},
                 {77.9f, false, true},
                 {78.1f, false, false}};
    for (const auto& c : cases)
        for (bool drawing : {false, true}) {
            TraceBoard f(1024);
            f.launcher();
            const Slot sink = f.at("ball11", 384 + c.off, 700);
            const TraceBoard::Segment g = f.next({384, 91, 0}, {384, 600, 0}, drawing);
            const LogicPoint& q = g.q;
            const bool met = g.trace.touched == f.id(sink);
            EXPECT_EQ(met, drawing ? c.aim : c.shot) << c.off << (drawing ? " aim" : " shot");
            // Holds in both outcomes: a sink ends the path where a mirror would continue it, and a
            // missed sink leaves the top row to end it.
            EXPECT_TRUE(q.isFinal);
            if (!met) {
                EXPECT_EQ(q.y, 958) << c.off;
            }
        }
}

// The start at 623 is 77 from the centre at 700, one unit inside contact. Rebounds need the
// heading rule: a contact cut to whole units can overlap the mirror just left, and without the
// rule the next segment would hit it again.
TEST(Trajectory, OnlyBallsAheadAreMet) {
    const struct {
        const char* what;
        Vec3 s, p;
        bool met;
        int y;
    } cases[] = {
        {"a start overlapping the ball, heading into it, touches at once",
         {384, 623, 0},
         {384, 700, 0},
         true,
         623},
        {"heading away from an overlapping ball", {384, 623, 0}, {384, 500, 0}, false, -11},
        {"a ball behind the start", {384, 900, 0}, {384, 1000, 0}, false, 958},
    };
    for (const auto& c : cases) {
        TraceBoard f(1024);
        f.launcher();
        const Slot b = f.at("ball2", 384, 700);
        const TraceBoard::Segment g = f.next(c.s, c.p, true);
        const LogicPoint& q = g.q;
        EXPECT_EQ(g.trace.touched == f.id(b), c.met) << c.what;
        EXPECT_EQ(q.y, c.y) << c.what;
    }
}

// The outward part of the direction is turned round at the start itself, with no extra path point
// there. From (699, 500) the shot climbs 458 to the top and moves 458 to the left, ending at x =
// 241.
TEST(Trajectory, StartOnASideWallHeadingOutReboundsAtOnce) {
    const struct {
        Vec3 s, p;
        int x, y;
    } cases[] = {{{699, 500, 0}, {799, 600, 0}, 241, 958}, {{69, 500, 0}, {-31, 600, 0}, 527, 958}};
    for (const auto& c : cases) {
        TraceBoard f(1024);
        f.launcher();
        const LogicPoint q = f.next(c.s, c.p, true).q;
        EXPECT_EQ(q.x, c.x);
        EXPECT_EQ(q.y, c.y);
        EXPECT_TRUE(q.isFinal);
    }
}

TEST(Trajectory, DegenerateInputsEndWhereTheyStart) {
    TraceBoard f(1024);
    f.launcher();
    f.at("ball2", 384, 700);
    f.at("ball3", NAN, NAN); // a ball without a place is never met
    // A target equal to the start gives no direction, and neither do the non-finite ones. Each
    // must end the trace as NoMove, so that it is not mistaken for a landing at the top or bottom.
    const Vec3 targets[] = {{384, 91, 0}, {NAN, 500, 0}, {INFINITY, 500, 0}, {384, -INFINITY, 0}};
    for (const Vec3& t : targets) {
        const TraceBoard::Segment g = f.next({384, 91, 0}, t, false);
        EXPECT_EQ(g.q.x, 384);
        EXPECT_EQ(g.q.y, 91);
        EXPECT_TRUE(g.q.isFinal);
        EXPECT_EQ(g.trace.end, SegmentEnd::NoMove);
        EXPECT_EQ(g.trace.touched, kNoBall);
    }
    // A proper aim on the same board still finds the ball at 700, so the ball at NaN neither stops
    // the shot nor spoils the search for the nearest contact.
    const LogicPoint q = f.next({384, 91, 0}, {384, 600, 0}, true).q;
    EXPECT_EQ(q.y, 700 - 78);
}

} // namespace
} // namespace bg::GamePlayUtils

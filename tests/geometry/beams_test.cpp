// beams_test.cpp -- what the laser and water-laser beams stop at and which balls they take.
#include <gtest/gtest.h>

#include "geometry/beams.hpp"
#include "trace_fixture.hpp"

namespace bg::GamePlayUtils {
namespace {

using test::TraceBoard;
using Ids = std::vector<BallId>;

TEST(Beams, LaserStopsAtTheFirstBlockItCannotBreak) {
    const struct {
        const char* stopper;
        bool stops;
    } cases[] = {{"ball13", true}, {"ball9", true},   {"ball12", false}, {"ball1", false},
                 {"ball7", false}, {"ball11", false}, {"ball18", false}};
    for (const auto& c : cases)
        for (bool drawing : {false, true}) {
            TraceBoard f(1024);
            f.launcher("ball14");
            const BallId solid = f.id(f.at("ball12", 384, 300));
            const BallId near = f.id(f.at("ball1", 384 + 46, 400)); // its centre 46 from the beam: on it
            f.at("ball1", 384 + 52, 450);                           // 52 from the beam: beside it
            f.at("ball11", 384, 500);                               // sinks stay
            f.at("ball18", 384 - 20, 550);                          // burning balls stay
            const BallId block = f.id(f.at(c.stopper, 384, 700));
            const BallId beyond = f.id(f.at("ball2", 384, 850));
            const TraceBoard::Segment g = f.next({384, 91, 0}, {384, 600, 0}, drawing);
            EXPECT_TRUE(g.q.isFinal) << c.stopper;
            Ids expected{solid, near};
            if (c.stops) {
                EXPECT_EQ(g.q.y, 649) << c.stopper; // where the beam enters the 50.7 circle
                EXPECT_EQ(g.q.x, 383);              // 384 - 557.7 * 4e-8, truncated
                EXPECT_EQ(g.trace.touched, block);
                EXPECT_EQ(g.trace.end, SegmentEnd::Ball);
            } else {
                EXPECT_EQ(g.q.y, 997) << c.stopper; // the top line itself
                EXPECT_EQ(g.q.x, 384);
                EXPECT_EQ(g.trace.touched, kNoBall) << c.stopper;
                if (std::string(c.stopper) != "ball11" && std::string(c.stopper) != "ball18")
                    expected.push_back(block);
                expected.push_back(beyond);
            }
            EXPECT_EQ(g.trace.laserVictims, expected) << c.stopper << (drawing ? " aim" : " shot");
            EXPECT_TRUE(g.water.empty());
        }
}

TEST(Beams, LaserVictimsAreThoseOfTheSegmentTraced) {
    TraceBoard f(1024);
    f.launcher("ball14");
    const BallId b = f.id(f.at("ball1", 384, 500));
    EXPECT_EQ(f.next({384, 91, 0}, {384, 600, 0}, true).trace.laserVictims, Ids{b});
    EXPECT_TRUE(f.next({384, 91, 0}, {100, 300, 0}, true).trace.laserVictims.empty());
    // A path's victims are those of its last segment.
    EXPECT_EQ(f.path({384, 600, 0}, false).laserVictims, Ids{b});
    EXPECT_TRUE(f.path({100, 300, 0}, false).laserVictims.empty());
}

TEST(Beams, LaserLeavesBallsBehindTheLauncher) {
    TraceBoard f(1024);
    f.launcher("ball14", 384, 200);
    f.at("ball1", 384, 120); // on the beam's line, but behind it
    const BallId ahead = f.id(f.at("ball1", 384, 500));
    EXPECT_EQ(f.next({384, 200, 0}, {384, 600, 0}, false).trace.laserVictims, Ids{ahead});
}

TEST(Beams, WaterStopsAtTheFirstBallThatIsNotBurning) {
    for (const char* stopper : {"ball1", "ball9", "ball11", "ball12", "ball13", "ball7"}) {
        TraceBoard f(1024);
        f.launcher("ball17");
        const BallId fire1 = f.id(f.at("ball18", 384, 300));
        const BallId fire2 = f.id(f.at("ball18", 384 + 36, 400));
        const BallId stop = f.id(f.at(stopper, 384, 500));
        f.at("ball18", 384, 650); // beyond the stop
        const TraceBoard::Segment g = f.next({384, 91, 0}, {384, 600, 0}, false);
        EXPECT_EQ(g.q.y, 449) << stopper;
        EXPECT_TRUE(g.q.isFinal);
        EXPECT_EQ(g.trace.touched, stop);
        EXPECT_EQ(g.water, (Ids{fire1, fire2})) << stopper;
        EXPECT_TRUE(g.trace.laserVictims.empty());
    }
}

TEST(Beams, WaterTracesAppendAndTheAimLineAddsNothing) {
    TraceBoard f(1024);
    f.launcher("ball17");
    const BallId fire = f.id(f.at("ball18", 384, 600));
    EXPECT_TRUE(f.next({384, 91, 0}, {384, 600, 0}, true).water.empty());
    EXPECT_TRUE(f.path({384, 600, 0}, true).waterVictims.empty());
    // Segment after segment into one list: a ball crossed twice is listed twice.
    std::vector<BallId> water;
    SegmentTrace trace;
    for (int i = 0; i < 2; ++i)
        getNextPoint(f.m, f.shotKind, {384, 91, 0}, {384, 600, 0}, false, trace, water);
    EXPECT_EQ(water, (Ids{fire, fire}));
    const TraceResult r = f.path({384, 600, 0}, false);
    EXPECT_EQ(r.waterVictims, Ids{fire});
    EXPECT_EQ(r.touched, kNoBall); // nothing stopped the beam
}

TEST(Beams, BeamPathIsOneSegment) {
    TraceBoard f(1024);
    f.launcher("ball14");
    f.at("ball9", 600, 700);
    const TraceResult up = f.path({384, 600, 0}, false);
    ASSERT_EQ(up.points.size(), 1u);
    EXPECT_EQ(up.points[0].y, 997.0f); // beams are not snapped into the lattice
    EXPECT_TRUE(up.ended);
    EXPECT_EQ(up.end, SegmentEnd::BeamLine);
    const TraceResult side = f.path({484, 191, 0}, true);
    ASSERT_EQ(side.points.size(), 1u);
    EXPECT_EQ(side.points[0].x, 738.0f); // the wall line itself: a beam does not rebound
}

} // namespace
} // namespace bg::GamePlayUtils

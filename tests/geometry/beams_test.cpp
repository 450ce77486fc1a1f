// beams_test.cpp -- what the laser and water-laser beams stop at and which balls they take.
#include <gtest/gtest.h>

#include "geometry/beams.hpp"
#include "geometry/projection_path.hpp"
#include "geometry/trajectory.hpp"
#include "play/live_trace.hpp"
#include "shot_fixture.hpp"

namespace bg::GamePlayUtils {
namespace {

using test::ShotFixture;

TEST(Beams, LaserStopsAtTheFirstBlockItCannotBreak) {
    const struct {
        const char* stopper;
        bool stops;
    } cases[] = {{"ball13", true}, {"ball9", true},   {"ball12", false}, {"ball1", false},
                 {"ball7", false}, {"ball11", false}, {"ball18", false}};
    for (const auto& c : cases)
        for (bool drawing : {false, true}) {
            ShotFixture f(1024);
            f.launcher("ball14");
            const SpriteRef solid = f.at("ball12", 384, 300);
            const SpriteRef near = f.at("ball1", 384 + 46, 400); // its centre 46 from the beam: on it
            f.at("ball1", 384 + 52, 450);                        // 52 from the beam: beside it
            f.at("ball11", 384, 500);                            // sinks stay
            f.at("ball18", 384 - 20, 550);                       // burning balls stay
            const SpriteRef block = f.at(c.stopper, 384, 700);
            const SpriteRef beyond = f.at("ball2", 384, 850);
            const LogicPoint q = getNextPoint(f.game, {384, 91, 0}, {384, 600, 0}, drawing);
            EXPECT_TRUE(q.isFinal) << c.stopper;
            BallList expected{solid, near};
            if (c.stops) {
                EXPECT_EQ(q.y, 649) << c.stopper; // where the beam enters the 50.7 circle
                EXPECT_EQ(q.x, 383);              // 384 - 557.7 * 4e-8, truncated
                EXPECT_EQ(f.game.lastBallTouch, block);
            } else {
                EXPECT_EQ(q.y, 997) << c.stopper; // the top line itself
                EXPECT_EQ(q.x, 384);
                if (std::string(c.stopper) != "ball11" && std::string(c.stopper) != "ball18")
                    expected.push_back(block);
                expected.push_back(beyond);
            }
            EXPECT_EQ(f.game.laserDropBalls, expected) << c.stopper << (drawing ? " aim" : " shot");
            EXPECT_TRUE(f.game.waterLaserDropBalls.empty());
        }
}

TEST(Beams, LaserVictimsDescribeTheLatestSegmentOnly) {
    ShotFixture f(1024);
    f.launcher("ball14");
    f.at("ball1", 384, 500);
    getNextPoint(f.game, {384, 91, 0}, {384, 600, 0}, true);
    EXPECT_EQ(f.game.laserDropBalls.size(), 1u);
    getNextPoint(f.game, {384, 91, 0}, {100, 300, 0}, true);
    EXPECT_TRUE(f.game.laserDropBalls.empty());
}

TEST(Beams, LaserLeavesBallsBehindTheLauncher) {
    ShotFixture f(1024);
    f.launcher("ball14", 384, 200);
    f.at("ball1", 384, 120); // on the beam's line, but behind it
    const SpriteRef ahead = f.at("ball1", 384, 500);
    getNextPoint(f.game, {384, 200, 0}, {384, 600, 0}, false);
    EXPECT_EQ(f.game.laserDropBalls, BallList{ahead});
}

TEST(Beams, WaterStopsAtTheFirstBallThatIsNotBurning) {
    for (const char* stopper : {"ball1", "ball9", "ball11", "ball12", "ball13", "ball7"}) {
        ShotFixture f(1024);
        f.launcher("ball17");
        const SpriteRef fire1 = f.at("ball18", 384, 300);
        const SpriteRef fire2 = f.at("ball18", 384 + 36, 400);
        const SpriteRef stop = f.at(stopper, 384, 500);
        f.at("ball18", 384, 650); // beyond the stop
        const LogicPoint q = getNextPoint(f.game, {384, 91, 0}, {384, 600, 0}, false);
        EXPECT_EQ(q.y, 449) << stopper;
        EXPECT_TRUE(q.isFinal);
        EXPECT_EQ(f.game.lastBallTouch, stop);
        EXPECT_EQ(f.game.waterLaserDropBalls, (BallList{fire1, fire2})) << stopper;
        EXPECT_TRUE(f.game.laserDropBalls.empty());
    }
}

TEST(Beams, WaterTracesAppendAndTheAimLineAddsNothing) {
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

TEST(Beams, BeamPathIsOneSegmentAndTurnsTheLaserBall) {
    ShotFixture f(1024);
    const SpriteRef laser = f.launcher("ball14");
    f.at("ball9", 600, 700);
    const std::vector<Vec3> up = getProjecPath(f.game, {384, 600, 0}, false);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].y, 997.0f); // beams are not snapped into the lattice
    EXPECT_FLOAT_EQ(laser->gameObject()->localRotation, 90.0f + 128.0f);
    const std::vector<Vec3> side = getProjecPath(f.game, {484, 191, 0}, true);
    ASSERT_EQ(side.size(), 1u);
    EXPECT_EQ(side[0].x, 738.0f); // the wall line itself: a beam does not rebound
    EXPECT_FLOAT_EQ(laser->gameObject()->localRotation, 45.0f + 128.0f);
}

} // namespace
} // namespace bg::GamePlayUtils

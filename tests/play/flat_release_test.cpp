// flat_release_test.cpp -- a release aimed almost flat, a unit or two above the launcher, on the first level's
// board. Its trace climbs a few units a bounce between the walls and is cut at the path's limit without
// meeting the board; shot, the ball zigzagged for most of a minute and then settled in the cell nearest the cut
// point, two rows under the board with nothing holding it (the soak found it: level 1, run seed 1983869185,
// the ball at (659, 478.65)). On a tall screen the same zigzag may reach the board in fewer points than the
// limit and fly for most of a minute before it lands (level 6, run seed 823377197, stage height 1708). Such
// releases shoot nothing and show no path; a release that meets the board still shoots.
#include <gtest/gtest.h>

#include <cmath>

#include "play/live_trace.hpp"
#include "engine/random.hpp"
#include "geometry/projection_path.hpp"
#include "play/play_helpers.hpp"

using namespace bg;
using namespace bg::test;

namespace {

// The first level's file: three colours on a generated board, no new rows.
const char* kLevel1 = R"(<level><config levleType="arcade" useBalls="ball1,ball2,ball3" scoresRequired="0"
  shootsIntervalRowsPopup="-1"/></level>)";

// The sixth level's file: four colours on a generated board and a fringe below it.
const char* kLevel6 = R"(<level><config levleType="arcade" useBalls="ball1,ball2,ball3,ball4" scoresRequired="0"
  shootsIntervalRowsPopup="-1"/>
  <ball type="ball2" xPos="1" yPos="7"/><ball type="ball2" xPos="2" yPos="7"/><ball type="ball3" xPos="4" yPos="7"/>
  <ball type="ball3" xPos="5" yPos="7"/><ball type="ball4" xPos="7" yPos="7"/><ball type="ball4" xPos="8" yPos="7"/>
  <ball type="ball1" xPos="2" yPos="8"/><ball type="ball1" xPos="3" yPos="8"/><ball type="ball2" xPos="6" yPos="8"/>
  <ball type="ball2" xPos="7" yPos="8"/><ball type="ball3" xPos="3" yPos="9"/><ball type="ball4" xPos="7" yPos="9"/>
</level>)";

float flightLength(const Vec3& from, const std::vector<Vec3>& path) {
    float length = 0;
    Vec3 at = from;
    for (const Vec3& p : path) {
        length += std::hypot(p.x - at.x, p.y - at.y);
        at = p;
    }
    return length;
}

float lowestBall(const MainProject& mp) {
    float low = 1e9f;
    for (const SpriteRef& b : mp.balls)
        if (b && b != mp.ballShoot) low = std::min(low, b->y());
    return low;
}

} // namespace

TEST(FlatRelease, AZigzagAimShootsNothingAndAnAimAtTheBoardShoots) {
    struct Case {
        const char* what;
        const char* level;
        int number;
        unsigned seed;
        float H;
        Vec3 release;
        bool shoots;
        bool cut = true; // the trace reaches the path's limit (else it lands, after a flight far too long)
    };
    const Case cases[] = {
        {"one unit up, towards the left wall (the soak's shot)", kLevel1, 1, 1983869185u, 1024, {226, 92, 0}, false},
        {"one unit up, towards the right wall", kLevel1, 1, 1983869185u, 1024, {620, 92, 0}, false},
        {"two units up, far to the left", kLevel1, 1, 1983869185u, 1024, {20, 93, 0}, false},
        {"up into the board's left side", kLevel1, 1, 1983869185u, 1024, {100, 400, 0}, true},
        {"a tall screen: the zigzag reaches the board", kLevel6, 6, 823377197u, 1708, {20, 97, 0}, false, false},
        {"a tall screen: up into the board", kLevel6, 6, 823377197u, 1708, {200, 900, 0}, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        seedRandom(k.seed);
        GameFixture g(k.H);
        MainProject* mp = g.start(k.level, k.number, {}, true);
        ASSERT_TRUE(mp && mp->levelReadOk);
        ASSERT_EQ(framesUntil(g, [&] { return mp->readyToAim(); }, 300) < 300, true);
        const std::size_t board = mp->balls.size();
        const float low = lowestBall(*mp);
        const SpriteRef launcher = mp->ballShoot;
        ASSERT_TRUE(launcher);

        // The cause: the real shot's trace of the aim is cut at the limit, or lands only after a zigzag of
        // many thousand units.
        const std::vector<Vec3> path = mp->getProjecPath(k.release, false);
        const bool cut = path.size() >= std::size_t(GamePlayUtils::kMaxPathPoints);
        EXPECT_EQ(cut, !k.shoots && k.cut) << path.size() << " points";
        if (!k.shoots && !k.cut) {
            EXPECT_GT(flightLength(launcher->position(), path), 30000.0f) << path.size() << " points";
        }

        // The finger down shows the path only for an aim that will fly.
        mouseDown(g, k.release.x, k.release.y);
        EXPECT_EQ(mp->pathLine.get() != nullptr, k.shoots) << "the aim line";
        mouseUp(g);
        EXPECT_EQ(mp->shooting, k.shoots);
        if (!k.shoots) {
            EXPECT_TRUE(mp->lastPath.empty()) << "no flight";
            EXPECT_EQ(mp->ballShoot, launcher) << "the ball waits in the launcher";
            EXPECT_FLOAT_EQ(launcher->y(), 91.0f);
            g.frames(60);
            EXPECT_TRUE(mp->readyToAim());
            EXPECT_EQ(mp->balls.size(), board);
            continue;
        }
        // The shot meets the board and settles next to it, at most a row under its lowest ball.
        ASSERT_LT(framesUntil(g, [&] { return !mp->shooting; }, 600), 600);
        EXPECT_FALSE(mp->lastPath.empty());
        EXPECT_LT(mp->lastPath.size(), std::size_t(GamePlayUtils::kMaxPathPoints));
        EXPECT_GE(lowestBall(*mp), low - 69.0f);
        EXPECT_LT(flightLength({384, 91, 0}, mp->lastPath), 3000.0f);
    }
}

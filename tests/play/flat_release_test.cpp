// flat_release_test.cpp -- a release aimed almost flat, a unit or two above the launcher. Its trace climbs a
// few units a bounce between the walls: cut at the path's limit without meeting the board, the ball
// zigzagged for most of a minute and settled in the air (the soak found it: level 1, run seed 1983869185, the
// ball at (659, 478.65)); such releases were then refused, and so was every aim below about 4.3 degrees on a
// tall screen, with no line and no word. The aim is clamped instead: flatter than AIM_MIN_ELEVATION it is
// raised to it, the line shows the clamped path, the finger may go lower while the line stays, and the
// release flies where the line showed and lands.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/random.hpp"
#include "engine/visuals.hpp"
#include "geometry/plane_math.hpp"
#include "geometry/projection_path.hpp"
#include "play/live_trace.hpp"
#include "play/play_helpers.hpp"

using namespace bg;
using namespace bg::test;

namespace {

// The first level's file: three colours on a generated board, no new rows.
const char* kLevel1 = R"(<level><config levleType="arcade" useBalls="ball1,ball2,ball3" scoresRequired="0"
  shootsIntervalRowsPopup="-1"/></level>)";

// The sixth level's file: four colours on a generated board and a fringe below it.
const char* kLevel6 =
    R"(<level><config levleType="arcade" useBalls="ball1,ball2,ball3,ball4" scoresRequired="0"
  shootsIntervalRowsPopup="-1"/>
  <ball type="ball2" xPos="1" yPos="7"/><ball type="ball2" xPos="2" yPos="7"/><ball type="ball3" xPos="4" yPos="7"/>
  <ball type="ball3" xPos="5" yPos="7"/><ball type="ball4" xPos="7" yPos="7"/><ball type="ball4" xPos="8" yPos="7"/>
  <ball type="ball1" xPos="2" yPos="8"/><ball type="ball1" xPos="3" yPos="8"/><ball type="ball2" xPos="6" yPos="8"/>
  <ball type="ball2" xPos="7" yPos="8"/><ball type="ball3" xPos="3" yPos="9"/><ball type="ball4" xPos="7" yPos="9"/>
</level>)";

float lowestBall(const MainProject& mp) {
    float low = 1e9f;
    for (const SpriteRef& b : mp.balls)
        if (b && b != mp.ballShoot) low = std::min(low, b->y());
    return low;
}

} // namespace

// The elevation of the first stretch of a path, in degrees.
float elevation(const Vec3& from, const std::vector<Vec3>& path) {
    if (path.empty()) return -1;
    return std::atan2(path[0].y - from.y, std::fabs(path[0].x - from.x)) * 180.0f / GamePlayUtils::kPi;
}

TEST(FlatRelease, AFlatAimIsRaisedToTheClampForTheLineAndTheReleaseAndLands) {
    struct Case {
        const char* what;
        const char* level;
        int number;
        unsigned seed;
        float H;
        Vec3 release;
        bool clamped;
    };
    const Case cases[] = {
        {"one unit up, towards the left wall (the soak's shot)",
         kLevel1,
         1,
         1983869185u,
         1024,
         {226, 92, 0},
         true},
        {"one unit up, towards the right wall", kLevel1, 1, 1983869185u, 1024, {620, 92, 0}, true},
        {"two units up, far to the left", kLevel1, 1, 1983869185u, 1024, {20, 93, 0}, true},
        {"up into the board's left side", kLevel1, 1, 1983869185u, 1024, {100, 400, 0}, false},
        {"a tall screen, flat", kLevel6, 6, 823377197u, 1708, {20, 97, 0}, true},
        {"a tall screen, four degrees up: once refused", kLevel6, 6, 823377197u, 1708, {740, 116, 0}, false},
        {"a tall screen: up into the board", kLevel6, 6, 823377197u, 1708, {200, 900, 0}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        seedRandom(k.seed);
        GameFixture g(k.H);
        MainProject* mp = g.start(k.level, k.number, {}, true);
        ASSERT_TRUE(mp && mp->levelReadOk);
        ASSERT_EQ(framesUntil(
                      g, [&] { return mp->readyToAim(); }, 300) < 300,
                  true);
        const float low = lowestBall(*mp);
        const SpriteRef launcher = mp->ballShoot;
        ASSERT_TRUE(launcher);
        const Vec3 L = launcher->position();

        // The finger down shows the line, at the clamp when the finger is flatter.
        mouseDown(g, k.release.x, k.release.y);
        ASSERT_TRUE(mp->pathLine.get()) << "the aim line";
        const auto& line = mp->pathLine->getComponent<LineRenderer>()->points;
        ASSERT_GE(line.size(), 2u);
        const float lineUp =
            std::atan2(line[1].y - L.y, std::fabs(line[1].x - L.x)) * 180.0f / GamePlayUtils::kPi;
        if (k.clamped) {
            EXPECT_NEAR(lineUp, MainProject::AIM_MIN_ELEVATION, 0.05f);
            // Lower still, a unit above the launcher: the line stays where it is.
            const auto before = line;
            mouseDown(g, k.release.x < L.x ? 1.0f : 766.0f, L.y + 1);
            ASSERT_TRUE(mp->pathLine.get());
            const auto& after = mp->pathLine->getComponent<LineRenderer>()->points;
            ASSERT_EQ(after.size(), before.size());
            for (std::size_t i = 0; i < after.size(); ++i) {
                EXPECT_EQ(after[i].x, before[i].x) << i;
                EXPECT_EQ(after[i].y, before[i].y) << i;
            }
            mouseDown(g, k.release.x, k.release.y);
        } else {
            EXPECT_GT(lineUp, MainProject::AIM_MIN_ELEVATION + 1.0f);
        }
        mouseUp(g);
        EXPECT_TRUE(mp->shooting) << "the release shoots";
        ASSERT_FALSE(mp->lastPath.empty());
        EXPECT_LT(mp->lastPath.size(), std::size_t(GamePlayUtils::kMaxPathPoints));
        if (k.clamped) {
            EXPECT_NEAR(elevation(L, mp->lastPath), MainProject::AIM_MIN_ELEVATION, 0.05f);
        }
        // The shot meets the board and settles next to it, at most a row under its lowest ball.
        ASSERT_LT(framesUntil(
                      g, [&] { return !mp->shooting; }, 3000),
                  3000);
        EXPECT_GE(lowestBall(*mp), low - 69.0f);
    }
}

TEST(FlatRelease, AtTheClampAnEmptyBoardsTopIsReachedWithinThePathOnEveryStageHeight) {
    // The clamp's promise, on the stage heights the screen may give: the zigzag at the lowest elevation an
    // aim may take, and a little above it, ends at the top line before the path's limit. Every eleventh
    // height from 1024 to 1708 (both ends included), and those where the least elevation that reaches the
    // top was highest when the clamp was measured over every height (1.35 degrees at 1537).
    std::vector<int> heights;
    for (int H = 1024; H <= 1708; H += 11)
        heights.push_back(H);
    for (int H : {1339, 1340, 1536, 1537, 1708})
        heights.push_back(H);
    for (int H : heights) {
        GameFixture g{float(H)};
        MainProject* mp = g.start(R"(<level><config levleType="puzzle1"/></level>)", 7, {}, true);
        ASSERT_TRUE(mp && mp->levelReadOk);
        mp->newShootBall("ball1");
        for (float side : {-1.0f, 1.0f})
            for (float up : {0.0f, 0.1f, 0.25f}) {
                const Vec3 flat{384 + side * 300, 92, 0};
                Vec3 aim = mp->clampAim(flat);
                if (up > 0) {
                    const float r = (MainProject::AIM_MIN_ELEVATION + up) * GamePlayUtils::kPi / 180.0f;
                    aim = {std::nearbyint(384 + side * 1000 * std::cos(r)),
                           std::ceil(91 + 1000 * std::sin(r)), 0};
                }
                const auto path = mp->getProjecPath(aim, false);
                ASSERT_LT(path.size(), std::size_t(GamePlayUtils::kMaxPathPoints))
                    << "stage height " << H << ", side " << side << ", " << up << " degrees above the clamp";
                ASSERT_GT(path.back().y, float(H) - 27.0f - 39.0f - 40.0f) << "ends at the top";
            }
    }
}

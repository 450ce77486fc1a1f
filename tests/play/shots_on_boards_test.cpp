#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "board/lattice.hpp"
#include "geometry/plane_math.hpp"
#include "play/game_play_utils.hpp"
#include "play/shot_helper.hpp"
#include "tree_paths.hpp"

using namespace bg;
using namespace bg::test;

namespace {
std::string fixture(const std::string& name) {
    std::ifstream in(bg::testDataFolder() + "/play/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
// The kinds on the board by cell, read back through the file's placement.
std::vector<std::string> boardCells(const MainProject& mp, float H) {
    std::vector<std::string> cells;
    for (const auto& b : mp.balls) {
        for (int y = 1; y <= 14; ++y)
            for (int x = 1; x <= (y % 2 ? 9 : 8); ++x)
                if (std::abs(b->x() - lattice::fileX(x, y)) < 0.01f &&
                    std::abs(b->y() - lattice::fileRowY(y, H)) < 0.01f)
                    cells.push_back(b->refName() + "@" + std::to_string(x) + "," + std::to_string(y));
    }
    std::sort(cells.begin(), cells.end());
    return cells;
}
} // namespace

TEST(ShotsOnBoards, ThreeSeededShotsEndOnTheBoardWorkedOutByHand) {
    seedRandom(21);
    GameFixture g;
    auto* mp = g.start(fixture("three_shots.xml"));
    ASSERT_NE(mp, nullptr);
    // 1: a ball2 straight up meets the lone ball2 and settles under it: a pair, nothing bursts.
    auto one = shootAt(g, *mp, "ball2", {384, 900, 0});
    EXPECT_FALSE(one.landing.burst);
    EXPECT_EQ(mp->balls.size(), 7u);
    EXPECT_LT(one.settled.y, lattice::fileRowY(1, 1024)) << "below the top row";
    // 2: another ball2 straight up meets that pair: three burst.
    auto two = shootAt(g, *mp, "ball2", {384, 900, 0});
    EXPECT_TRUE(two.landing.burst);
    EXPECT_EQ(two.landing.destroyed.size(), 3u);
    // 3: a ball3 into the pair at the right: three burst.
    auto three = shootAt(g, *mp, "ball3", {640, 900, 0});
    EXPECT_TRUE(three.landing.burst);
    EXPECT_EQ(three.landing.destroyed.size(), 3u);
    // Only the left cluster is left, on its cells; 6 balls removed score 60.
    EXPECT_EQ(boardCells(*mp, 1024), (std::vector<std::string>{"ball1@1,1", "ball1@2,1", "ball4@1,2"}));
    EXPECT_EQ(mp->balls.size(), 3u);
    EXPECT_EQ(LevelCompleteStatics::gotScores, 60);
    // The cache holds exactly the board and agrees with it.
    for (const auto& b : mp->balls)
        EXPECT_TRUE(GamePlayUtils::hasCacheEntry(b));
    EXPECT_EQ(GamePlayUtils::getSurroundings(mp->balls[2]).size(), 2u) << "ball4 touches both ball1";
}

TEST(ShotsOnBoards, SettledShotsStayOnTheFileLattice) {
    GameFixture g;
    auto* mp = g.start(fixture("three_shots.xml"));
    // A column grown down from the lone ball2, five hops below the top row, each shot landing on a cell.
    const char* kinds[] = {"ball5", "ball6", "ball5", "ball6", "ball5"};
    for (const char* k : kinds) {
        auto shot = shootAt(g, *mp, k, {384, 900, 0});
        EXPECT_FALSE(shot.landing.burst);
        bool onCell = false;
        for (int y = 1; y <= 14; ++y)
            for (int x = 1; x <= (y % 2 ? 9 : 8); ++x)
                if (shot.settled.x == lattice::fileX(x, y) && shot.settled.y == lattice::fileRowY(y, 1024))
                    onCell = true;
        EXPECT_TRUE(onCell) << k << " settled at " << shot.settled.x << "," << shot.settled.y;
    }
    EXPECT_LE(mp->balls.back()->y(), lattice::fileRowY(6, 1024) + 0.01f);
}

TEST(ShotsOnBoards, AShotThatReachesASinkIsSwallowedWhateverItsPathAndNeverSettlesInItsCell) {
    // Level 41 as a run of the soak left it (run seed 3784733855, stage height 1280): a chain down the right
    // side ends in a plain ball just above the sink (8, 4). The shot aimed at (683, 1236) met the sink's
    // reach first, but the plain ball's contact a little farther on lay nearer than the cell the sink's
    // contact snapped to, and took the contact from it: the shot snapped into the cell below the plain ball,
    // the sink's own, and stayed there at full opacity. The sinks come first in the list, as the level file
    // puts them; the chain was shot in later.
    const std::string board = R"(<level><config levleType="puzzle1"/>
        <ball type="ball11" xPos="2" yPos="4"/><ball type="ball11" xPos="5" yPos="4"/>
        <ball type="ball11" xPos="8" yPos="4"/>
        <ball type="ball3" xPos="9" yPos="1"/><ball type="ball3" xPos="8" yPos="2"/>
        <ball type="ball1" xPos="8" yPos="3"/>
        <inventarBall type="ball1" ammount="infinite"/></level>)";
    GameFixture g(1280);
    MainProject* mp = g.start(board, 41, {}, true);
    ASSERT_TRUE(mp && mp->levelReadOk);
    std::vector<SpriteRef> sinks;
    for (const SpriteRef& b : mp->balls)
        if (b->refName() == "ball11") sinks.push_back(b);
    ASSERT_EQ(sinks.size(), 3u);
    int swallowed = 0;
    Vec3 swallowAim{};
    // Every whole-unit aim point on three lines across the stage, traced as the flight is.
    mp->newShootBall("ball2");
    for (int i = 0; i <= 3 * 769; ++i) {
        const Vec3 aim =
            i == 3 * 769 ? Vec3{683, 1236, 0} : Vec3{float(i % 769), 400.0f + 300.0f * float(i / 769), 0};
        const auto path = mp->getProjecPath(aim, false);
        ASSERT_FALSE(path.empty());
        const Vec3 end = path.back();
        for (const SpriteRef& k : sinks)
            EXPECT_GE(std::hypot(end.x - k->x(), end.y - k->y()), 70.0f)
                << "the aim at (" << aim.x << ", " << aim.y << ") ends in the cell of the sink at " << k->x();
        const bool toSink = mp->lastBallTouch && mp->lastBallTouch->refName() == "ball11";
        if (toSink && !swallowed++) swallowAim = aim;
    }
    ASSERT_GT(swallowed, 0);
    // The real shot: the ball flies into the sink and leaves the board.
    mp->ballShoot.reset();
    const std::size_t before = mp->balls.size() - 1; // the launcher ball of the fan above
    mp->balls.pop_back();
    auto shot = shootAt(g, *mp, "ball2", swallowAim);
    EXPECT_TRUE(shot.landing.burst);
    EXPECT_EQ(mp->balls.size(), before) << "the shot is gone, the board as it was";
}

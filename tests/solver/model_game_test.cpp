// model_game_test.cpp -- a shot on the board model: the landing's removal, the collected specials joining the
// queue, the next ball, the win, and a queue that runs out.
#include <gtest/gtest.h>

#include "board/model_fixture.hpp"
#include "solver/model_game.hpp"

namespace bg::solver {
namespace {

using test::ModelBoard;

ModelGame gameOn(ModelBoard& b, std::vector<std::string> queue) {
    ModelGame g;
    b.m.initialiseAllCache();
    b.launcher(queue.front());
    g.board = b.m;
    g.queue = std::move(queue);
    return g;
}

// Straight up from the launcher at x 384: a 9-cell top row's cell 5 (x 382) is the landing cell.
const Vec3 kUp{384, 1000, 0};

TEST(ModelGame, AGroupOfThreeBurstsAndTheNextBallComesFromTheQueue) {
    ModelBoard b;
    b.cell("ball1", 4, 1);
    b.cell("ball1", 6, 1);
    b.cell("ball2", 1, 1);
    ModelGame g = gameOn(b, {"ball1", "ball2"});
    const ShotResult r = shoot(g, kUp);
    ASSERT_TRUE(r.flew);
    EXPECT_TRUE(r.burst);
    EXPECT_EQ(r.removed, 3);
    EXPECT_FALSE(g.won) << "a ball2 is left";
    EXPECT_FALSE(g.lost);
    EXPECT_EQ(g.launcherKind(), "ball2");
    EXPECT_EQ(g.queue, (std::vector<std::string>{"ball2"}));
    EXPECT_EQ(g.board.size(), 2) << "the ball2 on the board and the new launcher ball";
}

TEST(ModelGame, ClearingTheBoardWins) {
    ModelBoard b;
    b.cell("ball1", 4, 1);
    b.cell("ball1", 6, 1);
    ModelGame g = gameOn(b, {"ball1"});
    shoot(g, kUp);
    EXPECT_TRUE(g.won);
}

TEST(ModelGame, ATouchedSpecialIsCollectedIntoTheQueueBehindThePicks) {
    ModelBoard b;
    b.cell("ball7", 5, 1); // a bomb right above the launcher: the shot touches it
    b.cell("ball3", 1, 1);
    ModelGame g = gameOn(b, {"ball2", "ball4"});
    const ShotResult r = shoot(g, kUp);
    ASSERT_TRUE(r.flew);
    EXPECT_TRUE(r.burst);
    EXPECT_EQ(g.queue, (std::vector<std::string>{"ball4", "ball7"}));
    EXPECT_TRUE(g.bringFront("ball7"));
    EXPECT_EQ(g.launcherKind(), "ball7");
    EXPECT_EQ(g.queue, (std::vector<std::string>{"ball7", "ball4"}));
}

TEST(ModelGame, AShotThatTakesNothingWithTheQueueEmptyLoses) {
    ModelBoard b;
    b.cell("ball3", 5, 1);
    ModelGame g = gameOn(b, {"ball1"});
    const ShotResult r = shoot(g, kUp);
    ASSERT_TRUE(r.flew);
    EXPECT_FALSE(r.burst);
    EXPECT_TRUE(g.lost);
}

TEST(ModelGame, AnAimNotAboveTheLauncherShootsNothing) {
    ModelBoard b;
    b.cell("ball3", 5, 1);
    ModelGame g = gameOn(b, {"ball1", "ball1"});
    const ModelGame before = g;
    EXPECT_FALSE(shoot(g, {600, 91, 0}).flew);
    EXPECT_EQ(g.shots, 0);
    EXPECT_EQ(g.queue, before.queue);
    EXPECT_EQ(g.board.size(), before.board.size());
}

} // namespace
} // namespace bg::solver

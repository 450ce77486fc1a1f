// decide_landing_test.cpp -- what a landed shot takes off the board, decided on the model: plain groups,
// the touched special, the sink, the burning neighbour, and the special shots' landings.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/kinds.hpp"
#include "model_fixture.hpp"
#include "tree_paths.hpp"

using namespace bg;
using namespace bg::test;

namespace {

using Ids = std::vector<BallId>;

std::string boardFile(const std::string& name) {
    return testDataFolder() + "/board/" + name;
}

TEST(DecideLanding, AGroupOfTwoStaysOnTheBoardLinkedToWhatItTouches) {
    ModelBoard f;
    ASSERT_TRUE(f.load(boardFile("pair.xml")));
    const LandingOutcome o = f.land();
    EXPECT_FALSE(o.burst);
    EXPECT_FALSE(o.burnsShot);
    EXPECT_TRUE(o.destroyed.empty());
    EXPECT_EQ(o.points, 0);
    EXPECT_EQ(o.groupSize, 2);
    EXPECT_FALSE(o.won);
    // Decided in place, the shot is on the board now: linked to what it touches.
    f.landIn();
    EXPECT_TRUE(f.m.getSurroundings(f.find(2, 1)).contains(f.shotSlot));
    EXPECT_TRUE(f.m.getSurroundings(f.shotSlot).contains(f.find(2, 1)));
}

TEST(DecideLanding, AGroupOfThreeBurstsWithTheShot) {
    ModelBoard f;
    ASSERT_TRUE(f.load(boardFile("support_base.xml")));
    const LandingOutcome o = f.land();
    ASSERT_TRUE(o.burst);
    EXPECT_EQ(o.shot, f.shotId());
    EXPECT_TRUE(listed(o.destroyed, f.shotId()));
    EXPECT_EQ(o.points, 50);
    EXPECT_EQ(o.groupSize, 3);
    const BoardModel after = f.after(o);
    EXPECT_EQ(after.size(), f.m.size() - 5);
    for (BallId b : o.destroyed)
        EXPECT_FALSE(onBoard(after, b)) << b;
    for (Slot s = 0; s < after.size(); ++s) {
        const SlotList& n = after.getSurroundings(s);
        for (int i = 0; i < n.size(); ++i)
            EXPECT_FALSE(listed(o.destroyed, after.at(n[i]).id)) << after.at(n[i]).name;
    }
}

// burning.xml with the kind at (1, 1) set per case: only a burning neighbour burns a shot that bursts
// nothing.
class BesideTheShot : public ::testing::TestWithParam<std::pair<const char*, bool>> {};

TEST_P(BesideTheShot, ABurningBallBurnsAShotThatBurstsNothing) {
    const auto [kind, burns] = GetParam();
    ModelBoard f;
    ASSERT_TRUE(f.load(boardFile("burning.xml")));
    const BallId neighbour = f.idAt(1, 1);
    f.m.at(f.find(1, 1)).kind = kind;
    const LandingOutcome o = f.land();
    EXPECT_FALSE(o.burst);
    EXPECT_EQ(o.burnsShot, burns);
    EXPECT_EQ(o.destroyed, burns ? Ids{f.shotId()} : Ids{});
    EXPECT_EQ(o.points, burns ? 10 : 0);
    const BoardModel after = f.after(o);
    EXPECT_EQ(onBoard(after, f.shotId()), !burns);
    EXPECT_TRUE(onBoard(after, neighbour));
    // What the auto-aim makes of it: a landing that burns counts against the aim.
    EXPECT_EQ(trialCount(f.m, o), burns ? -1.0f : 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BesideTheShot,
                         ::testing::Values(std::pair{"ball18", true}, std::pair{"ball3", false},
                                           std::pair{"ball12", false}));

TEST(DecideLanding, TouchingABombTakesItAndLeavesTheShotsKind) {
    ModelBoard f;
    ASSERT_TRUE(f.load(boardFile("collect_bomb.xml")));
    const BallId bomb = f.idAt(3, 1);
    const LandingOutcome o = f.land();
    ASSERT_TRUE(o.burst);
    EXPECT_FALSE(o.swallowed);
    EXPECT_EQ(o.destroyed, (Ids{f.shotId(), bomb}));
    const BoardModel after = f.after(o);
    EXPECT_TRUE(onBoard(after, f.idAt(1, 1)));
    EXPECT_TRUE(onBoard(after, f.idAt(2, 1)));
    EXPECT_FALSE(onBoard(after, bomb));
}

TEST(DecideLanding, ASinkSwallowsTheShotAlone) {
    ModelBoard f;
    ASSERT_TRUE(f.load(boardFile("sink.xml")));
    const LandingOutcome o = f.land();
    ASSERT_TRUE(o.burst);
    EXPECT_TRUE(o.swallowed);
    EXPECT_EQ(o.destroyed, Ids{f.shotId()});
    const BoardModel after = f.after(o);
    for (auto [x, y] : {std::pair{1, 1}, {2, 1}, {3, 1}})
        EXPECT_TRUE(onBoard(after, f.idAt(x, y))) << x;
}

// The shot is of the kind of the special it touches: the special is still taken.
class SameKindSpecial : public ::testing::TestWithParam<const char*> {};

TEST_P(SameKindSpecial, IsStillTaken) {
    const std::string kind = GetParam();
    ModelBoard f;
    const BallId first = f.id(f.cell(kind, 1, 1)), touched = f.id(f.cell(kind, 2, 1));
    f.cell("ball2", 3, 1);
    f.m.initialiseAllCache();
    f.shoot(kind, 1, 2, 2, 1);
    const LandingOutcome o = f.land();
    ASSERT_TRUE(o.burst);
    EXPECT_TRUE(listed(o.destroyed, f.shotId()));
    EXPECT_TRUE(listed(o.destroyed, touched));
    EXPECT_FALSE(onBoard(f.after(o), touched));
    if (kind == "ball14") { // no special rule of its own: only the touched one is taken
        EXPECT_FALSE(listed(o.destroyed, first));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SameKindSpecial, ::testing::Values("ball7", "ball14", "ball17"));

TEST(DecideLanding, ALandingThatClearsTheBoardWins) {
    ModelBoard f;
    f.cell("ball1", 4, 1);
    f.cell("ball1", 5, 1);
    f.cell("ball12", 8, 1); // blocks are not counted
    f.m.initialiseAllCache();
    f.shoot("ball1", 4, 2, 4, 1);
    EXPECT_TRUE(f.land().won);
    f.cell("ball3", 1, 1);
    f.m.addToCache(f.find(1, 1));
    EXPECT_FALSE(f.land().won);
}

// --- line sweeper ---

TEST(LineSweeper, InAFullRowTakesThreeOnEachSide) {
    ModelBoard f;
    ASSERT_TRUE(f.load(boardFile("sweep_full_row.xml")));
    const Ids row = f.idsAt({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}});
    const LandingOutcome o = f.land();
    ASSERT_TRUE(o.burst);
    // Left before right, nearest first, the sweeper last.
    EXPECT_EQ(o.destroyed, (Ids{row[3], row[4], row[2], row[5], row[1], row[6], f.shotId()}));
    const BoardModel after = f.after(o);
    EXPECT_TRUE(onBoard(after, row[0]));
    EXPECT_TRUE(onBoard(after, row[7]));
    EXPECT_EQ(o.sweepLeft, 3);
    EXPECT_EQ(o.sweepRight, 3);
    EXPECT_EQ(o.points, 70);
}

TEST(LineSweeper, ASolidBlockTwoCellsRightStopsTheSweepThere) {
    ModelBoard f;
    ASSERT_TRUE(f.load(boardFile("sweep_block_right.xml")));
    const BallId block = f.idAt(7, 1), beyond = f.idAt(8, 1);
    const Ids taken = f.idsAt({{4, 1}, {6, 1}, {3, 1}, {2, 1}});
    const LandingOutcome o = f.land();
    ASSERT_TRUE(o.burst);
    EXPECT_EQ(o.destroyed, (Ids{taken[0], taken[1], taken[2], taken[3], f.shotId()}));
    const BoardModel after = f.after(o);
    EXPECT_TRUE(onBoard(after, block));
    EXPECT_TRUE(onBoard(after, beyond)) << "the block shields what lies beyond it";
    EXPECT_EQ(o.sweepRight, 1);
    EXPECT_EQ(o.sweepLeft, 3);
}

TEST(LineSweeper, ASinkBesideItStaysWhileTheBallsBeyondGo) {
    ModelBoard f;
    ASSERT_TRUE(f.load(boardFile("sweep_sink.xml")));
    const BallId sink = f.idAt(4, 1);
    const Ids taken = f.idsAt({{6, 1}, {3, 1}, {2, 1}});
    const LandingOutcome o = f.land();
    ASSERT_TRUE(o.burst);
    EXPECT_EQ(o.destroyed, (Ids{taken[0], taken[1], taken[2], f.shotId()}));
    EXPECT_TRUE(onBoard(f.after(o), sink));
    EXPECT_EQ(o.sweepLeft, 3) << "a sink does not stop the sweep";
}

// Wall clamps: a sweeper alone in a cell, so only the walls limit the reach.
struct WallCase {
    int xPos, yPos;
    float dx; // off the lattice, as a snapped landing may lie
    int left, right;
};

class SweepAtTheWall : public ::testing::TestWithParam<WallCase> {};

TEST_P(SweepAtTheWall, ReachesTheCellsInsideTheWallsAndNoFurther) {
    const WallCase c = GetParam();
    ModelBoard f;
    f.m.initialiseAllCache();
    const Slot shot = f.shoot("ball8", c.xPos, c.yPos);
    f.m.at(shot).x += c.dx;
    const LandingOutcome o = f.land();
    ASSERT_TRUE(o.burst) << "a sweeper always bursts";
    EXPECT_EQ(o.sweepLeft, c.left);
    EXPECT_EQ(o.sweepRight, c.right);
    EXPECT_EQ(o.destroyed, Ids{f.shotId()});
}

INSTANTIATE_TEST_SUITE_P(Cells, SweepAtTheWall,
                         ::testing::Values(WallCase{1, 1, 0, 0, 3},  // x 66: nothing to the left
                                           WallCase{9, 1, 0, 3, 0},  // x 698: nothing to the right
                                           WallCase{2, 1, 0, 1, 3},  // x 145: the one cell at 66
                                           WallCase{2, 1, -1, 1, 3}, // x 144, a unit off the lattice
                                           WallCase{8, 1, 0, 3, 1},  // x 619: the one cell at 698
                                           WallCase{5, 1, 0, 3, 3},  // the middle: no wall in reach
                                           WallCase{1, 2, 0, 0, 3},  // x 106 of an 8-cell row
                                           WallCase{8, 2, 0, 3,
                                                    0}, // x 659: the next cell would sit on the wall line
                                           WallCase{7, 2, 0, 3, 1},   // x 580
                                           WallCase{2, 2, 0, 1, 3},   // x 185
                                           WallCase{7, 1, 0, 3, 2})); // x 540

// --- bomb ---

TEST(Bomb, BesideABlockASolidBlockAndAPlainBall) {
    ModelBoard f;
    ASSERT_TRUE(f.load(boardFile("bomb_three.xml")));
    const BallId bomb = f.shotId(), breakable = f.idAt(1, 1), solid = f.idAt(3, 1), plain = f.idAt(1, 2),
                 hanging = f.idAt(1, 3);
    const LandingOutcome o = f.land();
    ASSERT_TRUE(o.burst);
    // The bomb after each neighbour, the solid block left out, then what falls.
    EXPECT_EQ(o.destroyed, (Ids{breakable, bomb, bomb, plain, bomb, hanging}));
    EXPECT_EQ(o.falling, 1u);
    EXPECT_EQ(countOf(o.destroyed, bomb), 3);
    EXPECT_EQ(o.points, 5 * 10 + 10);
    const BoardModel after = f.after(o);
    EXPECT_FALSE(onBoard(after, breakable));
    EXPECT_FALSE(onBoard(after, plain));
    EXPECT_FALSE(onBoard(after, bomb));
    EXPECT_TRUE(onBoard(after, solid));
    EXPECT_EQ(o.sweepLeft + o.sweepRight, 0) << "only a sweeper reaches along the row";
}

// --- chameleon ---

TEST(Chameleon, BurstsTwoColourGroupsAtOnce) {
    ModelBoard f;
    ASSERT_TRUE(f.load(boardFile("chameleon_two.xml")));
    const BallId c = f.shotId(), other = f.idAt(4, 1);
    const Ids groups = f.idsAt({{1, 1}, {1, 2}, {3, 1}, {2, 2}});
    const LandingOutcome o = f.landIn();
    ASSERT_TRUE(o.burst);
    EXPECT_EQ(o.destroyed.front(), c);
    BoardModel after = f.m;
    applyRemoval(after, o.destroyed);
    for (BallId b : groups) {
        // Each colour touches it twice, so each group is listed (and scored) twice.
        EXPECT_EQ(countOf(o.destroyed, b), 2) << b;
        EXPECT_FALSE(onBoard(after, b)) << b;
    }
    EXPECT_EQ(o.destroyed.size(), 9u);
    EXPECT_TRUE(onBoard(after, other)) << "a colour it completes no group with stays";
    EXPECT_EQ(f.m.at(f.shotSlot).kind, "ball10") << "its own kind again once the groups are found";
    EXPECT_EQ(o.points, int(o.destroyed.size()) * 10);
}

TEST(Chameleon, CompletingNothingItStaysAChameleon) {
    ModelBoard f;
    const BallId a = f.id(f.cell("ball1", 1, 1));
    f.cell("ball12", 3, 1);
    f.m.initialiseAllCache();
    f.shoot("ball10", 2, 1, 1, 1);
    const LandingOutcome o = f.landIn();
    EXPECT_FALSE(o.burst);
    EXPECT_TRUE(o.destroyed.empty());
    EXPECT_TRUE(onBoard(f.m, f.shotId()));
    EXPECT_TRUE(onBoard(f.m, a));
    EXPECT_EQ(f.m.at(f.shotSlot).kind, "ball10");
}

// --- fireball ---

TEST(Fireball, BesideAFlammableGroupOfThreeSetsItAlight) {
    ModelBoard f;
    ASSERT_TRUE(f.load(boardFile("fireball_flammable.xml")));
    const BallId shot = f.shotId();
    const Ids group = f.idsAt({{1, 1}, {2, 1}, {3, 1}});
    const Ids plain = f.idsAt({{1, 2}, {4, 1}, {3, 2}});
    const LandingOutcome o = f.landIn();
    ASSERT_TRUE(o.burst);
    EXPECT_EQ(o.destroyed.front(), shot);
    EXPECT_EQ(o.destroyed.size(), 4u);
    BoardModel after = f.m;
    applyRemoval(after, o.destroyed);
    for (BallId p : plain) {
        EXPECT_EQ(countOf(o.destroyed, p), 1) << p;
        EXPECT_FALSE(onBoard(after, p)) << p;
    }
    EXPECT_TRUE(onBoard(after, f.idAt(6, 1)));
    EXPECT_FALSE(onBoard(after, shot));
    // The group burns from now on, in the order the fire reached it; the balls each fire added to the list
    // are the list after the fireball, in the order they joined it.
    ASSERT_EQ(o.burns.size(), 3u);
    Ids added;
    for (std::size_t i = 0; i < o.burns.size(); ++i) {
        EXPECT_TRUE(listed(group, o.burns[i].ball)) << o.burns[i].ball;
        added.insert(added.end(), o.burns[i].added.begin(), o.burns[i].added.end());
    }
    for (BallId g : group) {
        EXPECT_TRUE(onBoard(after, g)) << g;
        EXPECT_EQ(after.at(after.slotOf(g)).kind, "ball18") << g;
    }
    EXPECT_EQ(added, Ids(o.destroyed.begin() + 1, o.destroyed.end()));
    EXPECT_EQ(o.points, 40);
}

TEST(Fireball, TheTrialLandingCountsTheSameButChangesNothing) {
    ModelBoard real;
    ASSERT_TRUE(real.load(boardFile("fireball_flammable.xml")));
    const LandingOutcome r = real.landIn(LandingMode::Real);

    ModelBoard trial;
    ASSERT_TRUE(trial.load(boardFile("fireball_flammable.xml")));
    const LandingOutcome t = trial.landIn(LandingMode::Trial);
    EXPECT_EQ(trial.names(t.destroyed), real.names(r.destroyed));
    for (auto [x, y] : {std::pair{1, 1}, {2, 1}, {3, 1}}) {
        EXPECT_EQ(trial.m.at(trial.find(x, y)).kind, "ball13");
        EXPECT_EQ(real.m.at(real.find(x, y)).kind, "ball18");
    }
    EXPECT_EQ(trial.m.at(trial.shotSlot).kind, "ball16");
    EXPECT_EQ(trialCount(trial.m, t), float(t.destroyed.size()));
}

struct TouchCase {
    const char* kind;
    int listed; // how often the touched ball is in the list
};

class FireballTouching : public ::testing::TestWithParam<TouchCase> {};

TEST_P(FireballTouching, BurnsTheTouchedBallUnlessFireLeavesItBe) {
    const TouchCase c = GetParam();
    ModelBoard f;
    ASSERT_TRUE(f.load(boardFile("fireball_touch.xml")));
    const BallId touched = f.touchedId;
    f.m.at(f.m.slotOf(touched)).kind = c.kind;
    const LandingOutcome o = f.land();
    ASSERT_TRUE(o.burst) << "a fireball always bursts";
    EXPECT_EQ(countOf(o.destroyed, touched), c.listed) << c.kind;
    const BoardModel after = f.after(o);
    EXPECT_EQ(onBoard(after, touched), c.listed == 0) << c.kind;
    EXPECT_FALSE(onBoard(after, f.shotId()));
    EXPECT_EQ(o.points, 10 * (1 + c.listed)) << c.kind;
    EXPECT_TRUE(o.burns.empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, FireballTouching,
                         ::testing::Values(TouchCase{"ball1", 1}, TouchCase{"ball15", 1},
                                           TouchCase{"ball7", 2}, TouchCase{"ball9", 0},
                                           TouchCase{"ball11", 0}, TouchCase{"ball12", 0},
                                           TouchCase{"ball18", 0}));

TEST(Fireball, WithoutATouchedBallOnlyItselfLeaves) {
    ModelBoard f;
    ASSERT_TRUE(f.load(boardFile("fireball_touch.xml")));
    f.touchedId = kNoBall;
    EXPECT_EQ(f.land().destroyed, Ids{f.shotId()});
}

} // namespace

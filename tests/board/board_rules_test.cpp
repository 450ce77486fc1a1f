// board_rules_test.cpp -- the searches on the model: colour groups, connection walks, support, and what the
// line sweeper, bomb, chameleon and fireball rules add to a landing's list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "board/kinds.hpp"
#include "board/lattice.hpp"
#include "model_fixture.hpp"
#include "tree_paths.hpp"

using namespace bg;
using namespace bg::test;
using rules::SlotVec;

namespace {

using Names = std::vector<std::string>;

std::string boardFile(const std::string& name) {
    return testDataFolder() + "/board/" + name;
}

// The walks as plain recursion, the order every search must keep.
void recursiveColour(const BoardModel& m, SlotVec& src, Slot t) {
    // An empty list starts with t itself, so src[0] exists for the test below. A list that comes
    // in filled gets no such entry: t then joins only if the walk comes back to it from another
    // ball and its kind matches src[0].
    if (src.empty()) src.push_back(t);
    const SlotList& around = m.getSurroundings(t);
    for (int i = 0; i < around.size(); ++i) {
        const Slot n = around[i];
        // The list doubles as the visited set, which is what ends the walk on a ring of equal
        // balls. The kind is compared with the first ball of the list, not with t.
        if (!rules::contains(src, n) && m.at(n).kind == m.at(src[0]).kind) {
            // Added before going deeper, so the list comes out in depth-first order: a ball, then
            // what is reached through it, then the next neighbour.
            src.push_back(n);
            recursiveColour(m, src, n);
        }
    }
}
// Whether a connection walk may step onto n: not yet collected, not blocked and not of a fixed
// kind. Starting balls are put in the list by the caller and do not pass through this test.
bool passable(const BoardModel& m, Slot n, const SlotVec& fill, const SlotVec& block) {
    return !rules::contains(fill, n) && !rules::contains(block, n) && !kinds::isFixed(m.at(n).kind);
}
// Depth-first fill from t. It shares fill with its caller, so a ball reached through one branch is
// closed to the next.
void recursiveAll3(const BoardModel& m, Slot t, SlotVec& fill, const SlotVec& block) {
    const SlotList& around = m.getSurroundings(t);
    for (int i = 0; i < around.size(); ++i)
        if (passable(m, around[i], fill, block)) {
            fill.push_back(around[i]);
            recursiveAll3(m, around[i], fill, block);
        }
}
void recursiveAll(const BoardModel& m, SlotVec& target, const SlotVec& block) {
    // The size is read again on each turn because target grows inside the loop. Every ball found
    // is walked to its end at once by recursiveAll3, so later turns bring something new just for
    // the balls the list started with, such as the second one in {start, other}.
    for (std::size_t i = 0; i < target.size(); ++i) {
        const Slot current = target[i];
        const SlotList& around = m.getSurroundings(current);
        for (int k = 0; k < around.size(); ++k)
            if (passable(m, around[k], target, block)) {
                target.push_back(around[k]);
                recursiveAll3(m, around[k], target, block);
            }
    }
}

// A random board of ten rows, with some balls a little off the lattice, as boards of mixed origin are.
void randomBoard(ModelBoard& f, std::uint32_t seed) {
    // ball1 and ball2 stand in the table twice, which makes them twice as likely per pick and
    // groups of three easier to meet. The table has eight entries, so range(0, 8) has to leave out
    // its upper end.
    static const char* kinds[] = {"ball1", "ball2", "ball3", "ball1", "ball2", "ball9", "ball12", "ball18"};
    Picks r(seed);
    for (int y = 1; y <= 10; ++y)
        for (int x = 1; x <= lattice::rowCells(y); ++x) {
            if (r.range(0, 100) >= 80) continue;
            const Slot b = f.cell(kinds[r.range(0, 8)], x, y);
            // The shift has to come before the cache is built below, so that the links are made
            // from the final positions.
            if (r.range(0, 10) == 0) f.m.at(b).x += r.range(-3.0f, 3.0f);
        }
    f.m.initialiseAllCache();
}

class SearchOrder : public ::testing::TestWithParam<std::uint32_t> {};

// For each seed, twelve rounds run four searches from random balls and compare the lists entry by
// entry with the recursive walks. A search that finds the right balls in another order fails.
TEST_P(SearchOrder, MatchesTheRecursiveWalk) {
    ModelBoard f;
    randomBoard(f, GetParam());
    const BoardModel& m = f.m;
    // Guards against a nearly empty board, on which the comparisons would pass without testing
    // much.
    ASSERT_GT(m.size(), 40);
    // A second generator with a seed of its own (1 gives 36, 2 gives 67), so the choice of balls
    // does not replay the numbers that built the board.
    Picks r(GetParam() * 31u + 5u);
    int longGroups = 0;
    for (int round = 0; round < 12; ++round) {
        const Slot start = r.range(0, m.size());
        const Slot other = r.range(0, m.size());

        SlotVec got, want;
        rules::getColorConnected(m, got, start);
        recursiveColour(m, want, start);
        EXPECT_EQ(f.slotNames(got), f.slotNames(want));
        longGroups += got.size() > 2;

        // A list that already holds a ball of another kind: its kind decides.
        SlotVec got2{other}, want2{other};
        // start is not put in the list first here, so it can be missing from the result even
        // though the search began there.
        rules::getColorConnected(m, got2, start);
        recursiveColour(m, want2, start);
        EXPECT_EQ(f.slotNames(got2), f.slotNames(want2));

        // The four picks may repeat or hit start. A blocked start still heads the result, since it
        // is in the list before the block is looked at.
        SlotVec block;
        for (int k = 0; k < 4; ++k)
            block.push_back(r.range(0, m.size()));
        SlotVec want3{start};
        recursiveAll(m, want3, block);
        EXPECT_EQ(f.slotNames(rules::getAllConnected2(m, start, block)), f.slotNames(want3));

        // start and other may be the same slot. The list then begins with a duplicate, which both
        // walks must leave in place.
        SlotVec got4{start, other}, want4{start, other};
        rules::getAllConnected(m, got4, {}, 0);
        recursiveAll(m, want4, {});
        EXPECT_EQ(f.slotNames(got4), f.slotNames(want4));
    }
    EXPECT_GT(longGroups, 0) << "no round met a group of three: the comparison says little";
}

INSTANTIATE_TEST_SUITE_P(Boards, SearchOrder, ::testing::Values(1u, 2u, 3u, 17u, 99u));

// Balls linked straight into the cache: a chain far longer than any board.
TEST(SearchDepth, AHugeChainDoesNotExhaustTheCallStack) {
    ModelBoard f;
    // A walk that calls itself once per ball would nest 100000 calls deep here.
    constexpr int kLength = 100000;
    f.m.balls.resize(std::size_t(kLength));
    for (Slot i = 0; i < kLength; ++i) {
        ModelBall& b = f.m.at(i);
        b.id = i;
        b.kind = "ball1";
        // The links are written by hand and marked as cached. Each ball knows the slots before and
        // after it, and the two ends have one link.
        b.cached = true;
        if (i > 0) b.neighbours.push_back(i - 1);
        if (i + 1 < kLength) b.neighbours.push_back(i + 1);
    }
    // The ids 0 to 99999 are taken by hand, so the counter is moved past them.
    f.m.nextId = kLength;
    SlotVec group;
    rules::getColorConnected(f.m, group, 0);
    ASSERT_EQ(group.size(), std::size_t(kLength));
    // Started at one end, the search can go just one way, so the other end must come last.
    EXPECT_EQ(group.back(), kLength - 1);
    EXPECT_EQ(rules::getAllConnected2(f.m, kLength / 2, {}).size(), std::size_t(kLength));
    // Nothing of it is in the top row or touches an anchor: everything but the removed end falls.
    EXPECT_EQ(rules::getExtraDropBalls(f.m, {0}).size(), std::size_t(kLength - 1));
}

TEST(ColourGroup, SecondSearchAddsTheCollectableTouchedBallOnce) {
    ModelBoard f;
    ASSERT_TRUE(f.load(boardFile("collect_bomb.xml")));
    const Slot shot = f.shotSlot, bomb = f.find(3, 1);
    // The shot has to be linked to its neighbours before the search can walk out from it.
    f.m.addToCache(shot);
    SlotVec list;
    rules::getColorConnected2(f.m, list, shot, bomb);
    // The bomb is of another kind than the group, yet it is added as the touched ball, behind the
    // group.
    EXPECT_EQ(list, (SlotVec{shot, f.find(2, 1), f.find(1, 1), bomb}));
    rules::getColorConnected2(f.m, list, shot, bomb);
    EXPECT_EQ(std::count(list.begin(), list.end(), bomb), 1);
    SlotVec plain;
    rules::getColorConnected2(f.m, plain, shot, f.find(2, 1)); // a plain touched ball is not added twice
    EXPECT_EQ(plain, (SlotVec{shot, f.find(2, 1), f.find(1, 1)}));
}

TEST(RemoveArray, KeepsOrderAndDuplicatesOfWhatStays) {
    ModelBoard f;
    const Slot a = f.cell("ball1", 1, 1), b = f.cell("ball1", 2, 1), c = f.cell("ball1", 3, 1);
    // Both entries of c go, although the list to remove names it once, and both entries of a stay.
    EXPECT_EQ(rules::removeArray(f.m, {c, a, b, a, c}, {b, c}), (SlotVec{a, a}));
    EXPECT_EQ(rules::removeArray(f.m, {a, b}, {}), (SlotVec{a, b}));
}

// One ball added to support_base.xml, and whether the two ball3 hanging from the shot fall.
struct SupportCase {
    const char* kind; // "" for none
    int xPos, yPos;
    bool falls;
    const char* why;
};

class Support : public ::testing::TestWithParam<SupportCase> {};

// Lands the shot of support_base.xml with at most one ball added, and checks that the two hanging
// balls share one fate: both fall or both stay.
TEST_P(Support, CutOffGroupsFallUnlessTopOrAnchored) {
    const SupportCase c = GetParam();
    ModelBoard f;
    ASSERT_TRUE(f.load(boardFile("support_base.xml")));
    BallId extra = kNoBall;
    if (*c.kind) {
        const Slot s = f.cell(c.kind, c.xPos, c.yPos);
        // The ball comes after the board was loaded, so it is linked on its own; unlinked, it
        // could hold nothing.
        f.m.addToCache(s);
        extra = f.id(s);
    }
    // Ids are kept rather than slots because the balls are looked up again on the board after the
    // removal.
    const BallId h1 = f.idAt(2, 3), h2 = f.idAt(3, 3);
    const LandingOutcome o = f.land();
    ASSERT_TRUE(o.burst);
    if (!*c.kind) { // the shot, its group in search order, then the fallen group
        EXPECT_EQ(f.names(o.destroyed), (Names{"b7", "b2", "b3", "b5", "b6"}));
        EXPECT_EQ(o.falling, 2u);
    }
    EXPECT_EQ(listed(o.destroyed, h1), c.falls) << c.why;
    EXPECT_EQ(listed(o.destroyed, h2), c.falls) << c.why;
    EXPECT_EQ(onBoard(f.after(o), h1), !c.falls) << c.why;
    if (extra != kNoBall) {
        // A fixed ball does not fall even when the group beside it does. In the last case the
        // ball12 at (4, 1) stays while the two ball3 drop.
        const bool extraFalls = c.falls && !kinds::isFixed(c.kind);
        EXPECT_EQ(listed(o.destroyed, extra), extraFalls) << c.why;
    }
}

// The cases at (4, 3) differ just in the kind placed beside the hanging pair. In the last one the
// block touches (3, 1), which bursts, so the link to the block is gone when support is searched.
INSTANTIATE_TEST_SUITE_P(
    Boards, Support,
    ::testing::Values(SupportCase{"", 0, 0, true, "hangs from the burst group only"},
                      SupportCase{"ball4", 4, 3, true, "a plain ball beside it falls with it"},
                      SupportCase{"ball12", 4, 3, false, "a solid block holds it"},
                      SupportCase{"ball18", 4, 3, false, "a burning ball holds it"},
                      SupportCase{"ball9", 4, 3, false, "its only other contact is a breakable block"},
                      SupportCase{"ball11", 4, 3, false, "a sink holds it"},
                      SupportCase{"ball13", 4, 3, false, "a flammable block holds it"},
                      SupportCase{"ball3", 1, 2, false, "joined to a top-row ball"},
                      SupportCase{"ball12", 4, 1, true,
                                  "held only through burst balls that touched a block"}));

TEST(Support, AGroupWhoseOnlyAnchorLeavesWithTheChainFalls) {
    for (const char* anchor : {"ball9", "ball11", "ball12", "ball13", "ball18"}) {
        ModelBoard f;
        ASSERT_TRUE(f.load(boardFile("anchor_taken.xml")));
        const Slot a = f.find(2, 1), hanging = f.find(2, 2), top = f.find(1, 1);
        // Changing the kind leaves the links as loaded, so the same board serves for all five
        // anchors.
        f.m.at(a).kind = anchor;
        // The ball at (1, 1) is cut off as well but lies in the top row, so it is not in the list.
        EXPECT_EQ(rules::getExtraDropBalls(f.m, {a}), (SlotVec{hanging})) << anchor;
        EXPECT_TRUE(rules::getExtraDropBalls(f.m, {top}).empty()) << anchor << " still there holds it";
        EXPECT_TRUE(rules::isSupporterBelow(f.m, hanging));
        // The second argument names balls to treat as gone. Without the anchor, nothing is left to
        // hold the hanging ball.
        EXPECT_FALSE(rules::isSupporterBelow(f.m, hanging, {a}));
    }
}

TEST(Support, ABurstOfBurningBallsDropsWhatOnlyTheyHeld) {
    ModelBoard f;
    ASSERT_TRUE(f.load(boardFile("support_base.xml")));
    // Elsewhere ball18 holds up its neighbours. Here three of them form the colour group itself,
    // so they burst and cannot serve as support.
    f.m.at(f.find(2, 1)).kind = "ball18";
    f.m.at(f.find(3, 1)).kind = "ball18";
    f.m.at(f.shotSlot).kind = "ball18";
    const LandingOutcome o = f.land();
    ASSERT_TRUE(o.burst);
    // The burning balls leave with the shot, so the two ball3 they alone held fall.
    EXPECT_EQ(f.names(o.destroyed), (Names{"b7", "b2", "b3", "b5", "b6"}));
}

// --- line sweeper ---

TEST(LineSweeper, EveryBlockKindStopsItAndStays) {
    for (const char* block : {"ball9", "ball12", "ball13"}) {
        ModelBoard f;
        const Slot a = f.cell("ball1", 4, 1);
        f.cell(block, 3, 1);
        f.cell("ball2", 2, 1);
        f.m.initialiseAllCache();
        const Slot shot = f.shoot("ball8", 5, 1);
        f.m.addToCache(shot);
        const rules::Sweep swept = rules::getLineSweeper(f.m, shot);
        EXPECT_EQ(swept.taken, SlotVec{a}) << block;
        // The reach ends before the block: from cell 5 the sweep takes cell 4, meets the block in
        // cell 3 and counts one cell.
        EXPECT_EQ(swept.left, 1) << block;
        SlotVec list;
        rules::lineSweeperRule(f.m, list, shot);
        EXPECT_EQ(list, (SlotVec{a, shot})) << block << ": what the sweep takes, then the sweeper";
    }
}

TEST(LineSweeper, ReachMatchesTheLatticeInEveryCellOfBothRowKinds) {
    for (int yPos : {1, 2}) {
        // Odd rows have nine cells and even rows eight. In cell 2 of row 2 the reach is min(3, 1)
        // = 1 to the left and min(3, 6) = 3 to the right.
        const int width = yPos == 1 ? 9 : 8;
        for (int xPos = 1; xPos <= width; ++xPos) {
            ModelBoard f;
            f.m.initialiseAllCache();
            const Slot shot = f.shoot("ball8", xPos, yPos);
            const rules::Sweep sweep = rules::getLineSweeper(f.m, shot);
            // The cells of the row on each side, however far the sweep could reach.
            EXPECT_EQ(sweep.left, std::min(3, xPos - 1)) << xPos << "," << yPos;
            EXPECT_EQ(sweep.right, std::min(3, width - xPos)) << xPos << "," << yPos;
        }
    }
}

TEST(LineSweeper, CellsToWallStaysWithinZeroToThree) {
    EXPECT_EQ(rules::sweepCellsToWall(-500.0f), 0);
    EXPECT_EQ(rules::sweepCellsToWall(5000.0f), 3);
    // NaN fails every ordered comparison, so a clamp does not surely catch it, and converting it
    // to an integer is undefined in C++. The result has to be a plain 0.
    EXPECT_EQ(rules::sweepCellsToWall(std::nanf("")), 0);
}

// --- bomb ---

TEST(Bomb, SparesSinksSolidAndBurningBallsButNotOthers) {
    const std::map<std::string, bool> spared{{"ball11", true}, {"ball12", true},  {"ball18", true},
                                             {"ball9", false}, {"ball13", false}, {"ball3", false},
                                             {"ball7", false}};
    for (const auto& [kind, stays] : spared) {
        ModelBoard f;
        const Slot n = f.cell(kind, 1, 1);
        // A second neighbour that is taken in any case. With it the bomb has two neighbours, hence
        // the count of two below even when the first is spared.
        f.cell("ball4", 3, 1);
        f.m.initialiseAllCache();
        const Slot bomb = f.shoot("ball7", 2, 1);
        f.m.addToCache(bomb);
        SlotVec list;
        rules::bombRule(f.m, list, bomb);
        EXPECT_EQ(rules::contains(list, n), !stays) << kind;
        EXPECT_EQ(std::count(list.begin(), list.end(), bomb), 2)
            << kind << ": once per neighbour, spared or not";
    }
}

TEST(Bomb, WithoutNeighboursTakesNothing) {
    ModelBoard f;
    f.m.initialiseAllCache();
    const Slot bomb = f.shoot("ball7", 4, 1);
    f.m.addToCache(bomb);
    SlotVec list;
    rules::bombRule(f.m, list, bomb);
    // The bomb enters the list along with its neighbours, so with none it does not list even
    // itself.
    EXPECT_TRUE(list.empty());
}

// --- chameleon ---

TEST(Chameleon, NeverBorrowsABlockSinkOrBurningKind) {
    for (const char* kind : {"ball9", "ball11", "ball12", "ball13", "ball18"}) {
        ModelBoard f;
        f.cell(kind, 1, 1);
        // The two balls touch each other and the shot. Were their kind borrowed, the three would
        // make a group and the list would hold more than the chameleon.
        f.cell(kind, 1, 2);
        f.m.initialiseAllCache();
        const Slot c = f.shoot("ball10", 2, 1);
        f.m.addToCache(c);
        SlotVec list;
        rules::chameleonRule(f.m, list, c);
        EXPECT_EQ(list, SlotVec{c}) << kind;
    }
}

// --- fireball ---

TEST(Fireball, OtherShotsAreLeftAlone) {
    ModelBoard f;
    ASSERT_TRUE(f.load(boardFile("fireball_flammable.xml")));
    const Slot shot = f.shotSlot;
    // A plain shot on a board where a fireball would set the ball13 group alight, so the shot's
    // kind is what makes the rule do nothing.
    f.m.at(shot).kind = "ball1";
    f.m.addToCache(shot);
    SlotVec list{shot};
    int burnt = 0, added = 0;
    rules::fireballRule(
        f.m, list, shot, f.m.slotOf(f.touchedId), [&](Slot) { ++burnt; }, [&](Slot) { ++added; });
    EXPECT_EQ(list, SlotVec{shot});
    // Neither callback may run: no ball is set alight and none joins the list.
    EXPECT_EQ(burnt + added, 0);
    EXPECT_EQ(f.m.at(f.find(2, 1)).kind, "ball13");
}

} // namespace

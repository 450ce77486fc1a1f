// board_model_test.cpp -- the model's neighbour cache and lattice queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "base/log.hpp"
#include "base/math.hpp"
#include "model_fixture.hpp"

using namespace bg;
using namespace bg::test;

namespace {

using Names = std::vector<std::string>;

struct PairCase {
    float dx, dy;
    bool touching;
};

class NeighbourBoundary : public ::testing::TestWithParam<PairCase> {};

TEST_P(NeighbourBoundary, StrictlyCloserThan86BothWhenBuiltAndWhenAdded) {
    const PairCase c = GetParam();
    // Both ways of filling the cache must agree. In the second, a is added while b has no entry
    // yet, so the link is whole only once b has been added too.
    for (bool added : {false, true}) {
        ModelBoard f;
        const Slot a = f.at("ball1", 200.0f, 500.0f);
        const Slot b = f.at("ball2", 200.0f + c.dx, 500.0f + c.dy);
        if (added) {
            f.m.addToCache(a);
            f.m.addToCache(b);
        } else {
            f.m.initialiseAllCache();
        }
        EXPECT_EQ(f.m.getSurroundings(a).contains(b), c.touching) << "dx " << c.dx << " dy " << c.dy;
        EXPECT_EQ(f.m.getSurroundings(b).contains(a), c.touching);
        // A ball is 0 away from itself, well under 86, so it has to be left out explicitly.
        EXPECT_FALSE(f.m.getSurroundings(a).contains(a));
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, NeighbourBoundary,
                         ::testing::Values(PairCase{86.0f, 0, false}, PairCase{85.9f, 0, true},
                                           PairCase{0, 86.0f, false}, PairCase{0, -85.9f, true},
                                           PairCase{79.0f, 0, true},             // along a row
                                           PairCase{40.0f, -67.540909f, true},   // to the row below
                                           PairCase{119.0f, -67.540909f, false}, // next ring
                                           PairCase{0, -135.08182f, false}));    // two rows down

// Row 1: A B C, row 2: D E (cells (1,1) (2,1) (3,1) (1,2) (2,2)), listed in that order.
struct SmallBoard : ModelBoard {
    // Members are initialised in the order they are declared, so slots and names follow it: A is
    // b1 and so on to E, which is b5. The expected lists below rely on that.
    Slot A = cell("ball1", 1, 1), B = cell("ball1", 2, 1), C = cell("ball1", 3, 1), D = cell("ball1", 1, 2),
         E = cell("ball1", 2, 2);
};

// Neighbours come in slot order and not by direction or nearness: B lists the balls of its own
// row, b1 and b3, before b4 and b5 below it.
TEST(ModelCache, EntriesListNeighboursInBallsOrder) {
    SmallBoard f;
    f.m.initialiseAllCache();
    EXPECT_EQ(f.around(f.A), (Names{"b2", "b4"}));
    EXPECT_EQ(f.around(f.B), (Names{"b1", "b3", "b4", "b5"}));
    EXPECT_EQ(f.around(f.C), (Names{"b2", "b5"}));
    EXPECT_EQ(f.around(f.D), (Names{"b1", "b2", "b5"}));
    EXPECT_EQ(f.around(f.E), (Names{"b2", "b3", "b4"}));
}

// Every list as the rule defines it: for each ball, every other ball of the list, in list order, closer
// than 86.
std::vector<std::vector<Slot>> everyPair(const BoardModel& m) {
    std::vector<std::vector<Slot>> out;
    for (Slot b = 0; b < m.size(); ++b) {
        // Filled in slot order, the order the cache has to keep. With a NaN position the distance
        // test is false for any partner, so such a ball gets an empty list and stands in no other.
        std::vector<Slot> list;
        for (Slot c = 0; c < m.size(); ++c)
            if (c != b && distance2d(m.at(c).x, m.at(c).y, m.at(b).x, m.at(b).y) < 86.0f) list.push_back(c);
        out.push_back(list);
    }
    return out;
}

std::vector<std::vector<Slot>> cached(const BoardModel& m) {
    std::vector<std::vector<Slot>> out;
    for (Slot b = 0; b < m.size(); ++b) {
        std::vector<Slot> list;
        const SlotList& n = m.getSurroundings(b);
        for (int i = 0; i < n.size(); ++i)
            list.push_back(n[i]);
        out.push_back(list);
    }
    return out;
}

// Full and holed lattices in shuffled list order, balls a hair either side of 86 apart, balls on square
// edges, positions that are not numbers, and balls strewn far apart. (A model lists each ball once: the
// live board's reading of a ball listed twice is tested with the live cache.)
TEST(ModelCache, BuildMatchesTheRuleOverEveryPair) {
    std::mt19937 rng(204);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int round = 0; round < 40; ++round) {
        ModelBoard f;
        // Rounds have 2 to 25 rows, with nine cells in odd rows and eight in even ones. Every
        // fourth round keeps the lattice full; the others drop about a quarter of the cells.
        const int rows = 2 + round % 24;
        for (int y = 1; y <= rows; ++y)
            for (int x = 1; x <= (y % 2 ? 9 : 8); ++x)
                if (round % 4 == 0 || unit(rng) < 0.75f) f.cell("ball" + std::to_string(1 + rng() % 6), x, y);
        for (int k = 0; k < round % 6; ++k) {
            // A pair straddling the neighbour distance, somewhere on the board.
            const float x = 30.0f + 700.0f * unit(rng), y = 1000.0f * unit(rng) - 400.0f;
            // Float rounding may shift the gap a little, which does no harm: the expected lists
            // are worked out from the same stored positions as the cache.
            f.at("ball1", x, y);
            f.at("ball2", x + (k % 2 ? 85.99f : 86.0f), y);
            f.at("ball3", 86.0f * float(k + 1), 86.0f * float(round % 5)); // on a square's corner
        }
        if (round % 5 == 1) f.at("ball4", NAN, 500.0f);
        // Two balls far from the board but only 50 apart: they must find each other out there, and
        // nothing on the board.
        if (round % 7 == 2) {
            f.at("ball4", 4.0e4f, -3.0e4f);
            f.at("ball5", 4.0e4f + 50.0f, -3.0e4f);
        }
        if (round % 9 == 3) f.at("ball5", 3.0e7f, 1.0f);
        // Shuffling makes slot order unrelated to place, so the build cannot depend on rows being
        // listed from the top. It has to come before the cache is built, because slots are
        // positions in this list.
        std::shuffle(f.m.balls.begin(), f.m.balls.end(), rng);
        f.m.initialiseAllCache();
        ASSERT_EQ(cached(f.m), everyPair(f.m)) << "round " << round;
    }
}

TEST(ModelCache, AddedBallGoesToTheEndOfItsNeighboursLists) {
    SmallBoard f;
    f.m.initialiseAllCache();
    const Slot F = f.cell("ball1", 3, 2); // b6
    // F's own list is gathered in slot order, while C and E get F appended. Here the two cannot be
    // told apart, as F holds the last slot; the next test separates them.
    f.m.addToCache(F);
    EXPECT_EQ(f.around(F), (Names{"b3", "b5"}));
    EXPECT_EQ(f.around(f.C), (Names{"b2", "b5", "b6"}));
    EXPECT_EQ(f.around(f.E), (Names{"b2", "b3", "b4", "b6"}));
}

TEST(ModelCache, ReAddingAMovedBallDropsItsOldLinks) {
    SmallBoard f;
    f.m.initialiseAllCache();
    const Slot F = f.cell("ball1", 3, 2);
    f.m.addToCache(F);
    f.m.at(f.A).x = ModelBoard::cellX(4, 1); // A moves from (1, 1) to (4, 1)
    f.m.addToCache(f.A);
    EXPECT_EQ(f.around(f.A), (Names{"b3", "b6"}));
    EXPECT_EQ(f.around(f.B), (Names{"b3", "b4", "b5"}));
    EXPECT_EQ(f.around(f.D), (Names{"b2", "b5"}));
    // b1 now stands last though it has the lowest slot. A full rebuild would put it first, so the
    // order of a list depends on the history of adds.
    EXPECT_EQ(f.around(f.C), (Names{"b2", "b5", "b6", "b1"}));
    EXPECT_EQ(f.around(F), (Names{"b3", "b5", "b1"}));
}

TEST(ModelCache, StaysSymmetricThroughAddsMovesAndRemovals) {
    ModelBoard f;
    Picks r(7);
    for (int y = 1; y <= 8; ++y)
        for (int x = 1; x <= (y % 2 ? 9 : 8); ++x)
            if (r.range(0, 100) < 75) f.cell("ball" + std::to_string(r.range(1, 4)), x, y);
    f.m.initialiseAllCache();
    for (int step = 0; step < 60; ++step) {
        const Slot b = Slot(r.range(0, f.m.size()));
        switch (r.range(0, 3)) {
        case 0:
            f.m.removeFromCache(b);
            break;
        case 1:
            f.m.addToCache(b);
            break;
        default:
            // The cache holds links and not positions, so a moved ball has to be added again
            // before its lists are right. Several balls may land on the same cell here, which
            // tries links at distance 0 too.
            f.m.at(b).x = ModelBoard::cellX(r.range(1, 9), 9); // to the row below the board
            f.m.at(b).y = f.cellY(9);
            f.m.addToCache(b);
        }
    }
    int links = 0;
    for (Slot key = 0; key < f.m.size(); ++key) {
        if (!f.m.at(key).cached) continue;
        const SlotList& entry = f.m.at(key).neighbours;
        for (int i = 0; i < entry.size(); ++i) {
            const Slot n = entry[i];
            if (!f.m.at(n).cached) continue; // taken out and not re-added: an add does not make entries
            ++links;
            EXPECT_TRUE(f.m.getSurroundings(n).contains(key))
                << f.m.at(n).name << " lacks " << f.m.at(key).name;
            EXPECT_LT(distance2d(f.m.at(n).x, f.m.at(n).y, f.m.at(key).x, f.m.at(key).y), 86.0f);
        }
    }
    // The loop skips balls without an entry, so a run that left nearly everything uncached would
    // pass without testing much; more than 40 links show that enough were compared.
    EXPECT_GT(links, 40);
}

TEST(ModelCache, AddingDoesNotCreateEntriesForNeighboursWithoutOne) {
    ModelBoard f;
    const Slot p = f.cell("ball1", 1, 1), q = f.cell("ball2", 2, 1);
    f.m.addToCache(p);
    EXPECT_EQ(f.around(p), Names{"b2"});
    EXPECT_FALSE(f.m.at(q).cached);
}

TEST(ModelCache, MissingEntryLogsAndYieldsNothing) {
    ModelBoard f;
    const Slot p = f.cell("ball1", 1, 1);
    f.cell("ball1", 2, 1);
    clearLog();
    f.m.removeFromCache(p); // no entry: nothing happens
    EXPECT_TRUE(f.m.getSurroundings(p).empty());
    // One line in all: removing a ball without an entry is silent, and the line comes from the
    // lookup, which logs it as an ordinary message and returns an empty list.
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_EQ(logLines()[0].text, "Error =>getSurroundings key doesn't exist for b1");
    EXPECT_FALSE(logLines()[0].error);
}

TEST(ModelCache, RemoveBallTakesItOffTheBoardAndOutOfEveryList) {
    SmallBoard f;
    f.m.initialiseAllCache();
    // The id is taken first, because after the removal the slot belongs to the ball that followed.
    const BallId b = f.id(f.B);
    f.m.removeBall(f.B);
    EXPECT_FALSE(onBoard(f.m, b));
    ASSERT_EQ(f.m.size(), 4);
    for (Slot s = 0; s < f.m.size(); ++s) {
        const Names n = f.around(s);
        EXPECT_EQ(std::count(n.begin(), n.end(), "b2"), 0) << f.m.at(s).name;
    }
    EXPECT_EQ(f.around(f.m.slotOf(0)), (Names{"b4"}));       // A, beside D alone now
    // Ids stay while slots shift: E keeps id 4 but moves from slot 4 to slot 3. Its list still
    // reading b3 and b4 shows that the slots stored in the lists were renumbered as well.
    EXPECT_EQ(f.around(f.m.slotOf(4)), (Names{"b3", "b4"})); // E, its slot moved down by one
}

// columns is the ball's distance from the target in columns of 79, offset is the column asked for,
// and found says whether that lookup must return the ball.
struct SiblingCase {
    float columns, dy;
    int offset;
    bool found;
};

class Siblings : public ::testing::TestWithParam<SiblingCase> {};

TEST_P(Siblings, RoundsHalvesToEvenAndIgnoresOtherRows) {
    const SiblingCase c = GetParam();
    ModelBoard f;
    // The ball is placed ahead of the target in the list. At -0.5 columns, which rounds to 0, both
    // match offset 0, and the ball is returned only because it is listed first.
    const Slot s = f.at("ball2", 300.0f + c.columns * 79.0f, 500.0f + c.dy);
    const Slot target = f.at("ball1", 300.0f, 500.0f);
    // Halves go to the even number: 1.5 becomes 2 and so does 2.5, while -0.5 becomes 0. A height
    // difference of 6.9 still counts as the same row, 7.0 does not.
    const Slot got = f.m.getSibling(target, c.offset);
    if (c.found) {
        EXPECT_EQ(got, s);
    } else {
        EXPECT_NE(got, s);
    }
}

INSTANTIATE_TEST_SUITE_P(Offsets, Siblings,
                         ::testing::Values(SiblingCase{1.5f, 0, 2, true}, SiblingCase{1.5f, 0, 1, false},
                                           SiblingCase{2.5f, 0, 2, true}, SiblingCase{2.5f, 0, 3, false},
                                           SiblingCase{-0.5f, 0, 0, true}, SiblingCase{-0.5f, 0, -1, false},
                                           SiblingCase{-1.0f, 0, -1, true}, SiblingCase{1.0f, 6.9f, 1, true},
                                           SiblingCase{1.0f, 7.0f, 1, false},
                                           SiblingCase{1.0f, -7.0f, 1, false}));

TEST(Siblings, FirstMatchInListOrderWinsAndOffsetZeroFindsTheTarget) {
    ModelBoard f;
    const Slot target = f.cell("ball1", 2, 3);
    const Slot right1 = f.cell("ball2", 3, 3);
    // This ball lies 99 units right of the target, or 1.25 columns, which also rounds to 1; right1
    // wins offset 1 by being listed earlier.
    const Slot right1b = f.at("ball3", ModelBoard::cellX(3, 3) + 20.0f, f.cellY(3));
    EXPECT_EQ(f.m.getSibling(target, 0), target);
    EXPECT_EQ(f.m.getSibling(target, 1), right1);
    EXPECT_EQ(f.m.getSibling(right1b, 0), right1); // right1 lies earlier, within half a column
    EXPECT_EQ(f.m.getSibling(target, -1), kNoSlot);
}

struct TopCase {
    float H;
    bool addBallPitch; // placed as addBall places (from the sprite's height) rather than as the file does
    int row;
    bool top;
};

class MostTop : public ::testing::TestWithParam<TopCase> {};

TEST_P(MostTop, RowOneIsTopRowTwoIsNot) {
    const TopCase c = GetParam();
    ModelBoard f(c.H);
    const float h = 79.0f;
    // The two ways of placing a row work out its height differently, and the top-row test has to
    // judge both alike at each stage height.
    const float y = c.addBallPitch ? lattice::generatedRowY(c.row, c.H, h) : f.cellY(c.row);
    const Slot b = f.at("ball1", ModelBoard::cellX(1, c.row), y);
    EXPECT_EQ(f.m.isMostTop(b), c.top);
    f.m.hasStage = false; // without a stage no ball is in the top row
    EXPECT_FALSE(f.m.isMostTop(b));
}

INSTANTIATE_TEST_SUITE_P(Rows, MostTop,
                         ::testing::Values(TopCase{1024, false, 1, true}, TopCase{1024, false, 2, false},
                                           TopCase{1024, true, 1, true}, TopCase{1024, true, 2, false},
                                           TopCase{1280, false, 1, true}, TopCase{1280, false, 2, false},
                                           TopCase{1280, true, 1, true}));

TEST(MostTop, BoundaryIsFiveUnitsBelowTheFirstRowCentre) {
    ModelBoard f;
    // The limit itself is outside: 71.5 below the stage's top is not the top row, 71.4 is. Row 1
    // sits at 66 and row 2 at about 133.5, so placed rows are well clear of it.
    const Slot b = f.at("ball1", 66.0f, 1024.0f - 71.5f);
    EXPECT_FALSE(f.m.isMostTop(b));
    f.m.at(b).y = 1024.0f - 71.4f;
    EXPECT_TRUE(f.m.isMostTop(b));
}

struct HolderCase {
    float dx, dy;
    std::string kind;
    bool on;
};

class OnHolder : public ::testing::TestWithParam<HolderCase> {};

TEST_P(OnHolder, WithinFourUnitsOfAHolderOfItsKind) {
    const HolderCase c = GetParam();
    ModelBoard f;
    f.m.holders.push_back({"ball1", 145.0f, 958.0f});
    // The reach is judged on each axis apart: an offset of 3.9 both ways is 5.5 in a straight line
    // and still counts, while 4.0 on one axis does not.
    const Slot b = f.at(c.kind, 145.0f + c.dx, 958.0f + c.dy);
    EXPECT_EQ(f.m.checkIfOnHolder(b), c.on);
}

INSTANTIATE_TEST_SUITE_P(Offsets, OnHolder,
                         ::testing::Values(HolderCase{3.9f, 3.9f, "ball1", true},
                                           HolderCase{-3.9f, -3.9f, "ball1", true},
                                           HolderCase{4.0f, 0, "ball1", false},
                                           HolderCase{0, 4.0f, "ball1", false},
                                           HolderCase{0, 0, "ball2", false}));

TEST(OnHolder, OnlyTheFirstHolderWithinReachIsCompared) {
    ModelBoard f;
    // The first holder is 1 unit off and of another kind, the second exactly under the ball. List
    // order decides and not nearness, so the ball1 holder is never compared.
    f.m.holders.push_back({"ball2", 146.0f, 958.0f});
    f.m.holders.push_back({"ball1", 145.0f, 958.0f});
    EXPECT_FALSE(f.m.checkIfOnHolder(f.at("ball1", 145.0f, 958.0f)));
    EXPECT_TRUE(f.m.checkIfOnHolder(f.at("ball2", 145.0f, 958.0f)));
}

} // namespace

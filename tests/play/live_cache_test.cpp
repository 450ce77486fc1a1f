// game_play_utils_test.cpp -- the neighbour cache and the lattice queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "base/log.hpp"
#include "board_fixture.hpp"

using namespace bg;
using namespace bg::test;
namespace gpu = bg::GamePlayUtils;

namespace {

// Offset of the second ball from the first, and whether the two must count as neighbours.
struct PairCase {
    float dx, dy;
    bool touching;
};

class NeighbourBoundary : public ::testing::TestWithParam<PairCase> {};

TEST_P(NeighbourBoundary, StrictlyCloserThan86BothWhenBuiltAndWhenAdded) {
    const PairCase c = GetParam();
    // The first pass builds the whole cache at once, the second adds ball by ball. The two paths
    // must agree on the limit.
    for (bool added : {false, true}) {
        BoardFixture f;
        SpriteRef a = f.putAt("ball1", 200.0f, 500.0f);
        SpriteRef b = f.putAt("ball2", 200.0f + c.dx, 500.0f + c.dy);
        if (added) {
            gpu::addToCache(a);
            // Both adds are needed: the first already lists b under a, but b has no entry of its
            // own until it is added.
            gpu::addToCache(b);
        } else {
            gpu::initialiseAllCache();
        }
        EXPECT_EQ(containsBall(gpu::getSurroundings(a), b), c.touching) << "dx " << c.dx << " dy " << c.dy;
        EXPECT_EQ(containsBall(gpu::getSurroundings(b), a), c.touching);
        EXPECT_FALSE(containsBall(gpu::getSurroundings(a), a));
    }
}

// The limit itself is outside: 86.0 does not touch, 85.9 does. A ball in the next row is sqrt(40²
// + 67.54²), about 78.5 away, and the next ring about 136.8, so on the regular lattice only the
// adjacent balls fall within reach.
INSTANTIATE_TEST_SUITE_P(Distances, NeighbourBoundary,
                         ::testing::Values(PairCase{86.0f, 0, false}, PairCase{85.9f, 0, true},
                                           PairCase{0, 86.0f, false}, PairCase{0, -85.9f, true},
                                           PairCase{79.0f, 0, true},             // along a row
                                           PairCase{40.0f, -67.540909f, true},   // to the row below
                                           PairCase{119.0f, -67.540909f, false}, // next ring
                                           PairCase{0, -135.08182f, false}));    // two rows down

// Row 1: A B C, row 2: D E (cells (1,1) (2,1) (3,1) (1,2) (2,2)), listed in that order.
struct SmallBoard : BoardFixture {
    // Members are initialised in the order they are declared, so A to E are put on the board in
    // that order and are named b1 to b5. Reordering them would change the expected lists.
    SpriteRef A = put("ball1", 1, 1), B = put("ball1", 2, 1), C = put("ball1", 3, 1), D = put("ball1", 1, 2),
              E = put("ball1", 2, 2);
    std::vector<std::string> around(const SpriteRef& s) { return names(gpu::getSurroundings(s)); }
};

TEST(NeighbourCache, EntriesListNeighboursInBallsOrder) {
    SmallBoard f;
    gpu::initialiseAllCache();
    EXPECT_EQ(f.around(f.A), (std::vector<std::string>{"b2", "b4"}));
    EXPECT_EQ(f.around(f.B), (std::vector<std::string>{"b1", "b3", "b4", "b5"}));
    EXPECT_EQ(f.around(f.C), (std::vector<std::string>{"b2", "b5"}));
    EXPECT_EQ(f.around(f.D), (std::vector<std::string>{"b1", "b2", "b5"}));
    EXPECT_EQ(f.around(f.E), (std::vector<std::string>{"b2", "b3", "b4"}));
}

// Every list as the rule defines it: for each ball, every other ball of `balls`, in list order, closer
// than 86.
std::vector<std::vector<const Sprite*>> everyPair(const BallList& balls) {
    // A plain double loop serves as the reference. It runs over list entries, so a ball listed
    // twice shows up twice in its neighbours' lists but never in its own, since c != b compares
    // pointers. A position that is not a number makes the distance test false, which leaves that
    // ball without neighbours.
    std::vector<std::vector<const Sprite*>> out;
    for (const SpriteRef& b : balls) {
        std::vector<const Sprite*> list;
        for (const SpriteRef& c : balls)
            if (c != b && distance2d(c->x(), c->y(), b->x(), b->y()) < 86.0f) list.push_back(c.get());
        out.push_back(list);
    }
    return out;
}

// Read through getSurroundings in balls order and reduced to raw pointers, so that comparing with
// everyPair checks both identity and order.
std::vector<std::vector<const Sprite*>> cached(const BallList& balls) {
    std::vector<std::vector<const Sprite*>> out;
    for (const SpriteRef& b : balls) {
        std::vector<const Sprite*> list;
        for (const SpriteRef& c : gpu::getSurroundings(b))
            list.push_back(c.get());
        out.push_back(list);
    }
    return out;
}

// Full and holed lattices in shuffled list order, balls a hair either side of 86 apart, balls on square
// edges, a ball listed twice, positions that are not numbers, and balls strewn far apart.
TEST(NeighbourCache, BuildMatchesTheRuleOverEveryPair) {
    // The fixed seed makes a failing round repeatable, and the round number decides which oddities
    // that round contains.
    std::mt19937 rng(204);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int round = 0; round < 40; ++round) {
        BoardFixture f;
        const int rows = 2 + round % 24;
        for (int y = 1; y <= rows; ++y)
            for (int x = 1; x <= (y % 2 ? 9 : 8); ++x)
                if (round % 4 == 0 || unit(rng) < 0.75f) f.put("ball" + std::to_string(1 + rng() % 6), x, y);
        for (int k = 0; k < round % 6; ++k) {
            // A pair straddling the neighbour distance, somewhere on the board.
            const float x = 30.0f + 700.0f * unit(rng), y = 1000.0f * unit(rng) - 400.0f;
            f.putAt("ball1", x, y);
            // Adding 86 to a random x can round to either side of the limit in float. The expected
            // answer is therefore computed from the stored positions and not assumed from k.
            f.putAt("ball2", x + (k % 2 ? 85.99f : 86.0f), y);
            f.putAt("ball3", 86.0f * float(k + 1), 86.0f * float(round % 5)); // on a square's corner
        }
        if (round % 5 == 1) f.putAt("ball4", NAN, 500.0f);
        if (round % 7 == 2) {
            // This pair is 50 apart, so the two must find each other even far away from the rest.
            f.putAt("ball4", 4.0e4f, -3.0e4f);
            f.putAt("ball5", 4.0e4f + 50.0f, -3.0e4f);
        }
        // Floats of this size are 2 apart, so the position is coarse as well as distant.
        if (round % 9 == 3) f.putAt("ball5", 3.0e7f, 1.0f);
        // Shuffling cuts the tie between list order and place on the board; a build that returned
        // neighbours in lattice order would fail here.
        std::shuffle(f.state.balls.begin(), f.state.balls.end(), rng);
        if (round % 8 == 5 && !f.state.balls.empty())
            f.state.balls.push_back(f.state.balls[f.state.balls.size() / 2]);
        gpu::initialiseAllCache();
        ASSERT_EQ(cached(f.state.balls), everyPair(f.state.balls)) << "round " << round;
    }
}

// A build over the cache of an earlier board (the build keeps the entries and lists it can) gives the cache a
// build from nothing gives: the lists in order, no entry for a ball that left, none holding it alive.
TEST(NeighbourCache, ABuildOverAnOlderCacheIsTheSameAsOneFromNothing) {
    // The ways a board can differ from the one the cache was built for. None of them tells the
    // cache, so the second build alone has to notice.
    enum Change { Remove, Add, Move, ListTwice, Shuffle, Empty };
    for (Change change : {Remove, Add, Move, ListTwice, Shuffle, Empty}) {
        SCOPED_TRACE(int(change));
        std::mt19937 rng(22 + unsigned(change));
        BoardFixture f;
        for (int y = 1; y <= 10; ++y)
            for (int x = 1; x <= (y % 2 ? 9 : 8); ++x)
                if (rng() % 4 != 0) f.put("ball" + std::to_string(1 + rng() % 5), x, y);
        gpu::initialiseAllCache();
        // A weak pointer lets the test watch the ball without being the one that keeps it alive.
        std::weak_ptr<Sprite> gone;
        switch (change) {
        case Remove:
            gone = f.state.balls[7];
            f.state.balls.erase(f.state.balls.begin() + 7);
            // The list is already one shorter here, so this takes the ball that was at index 31 at
            // first. Only the ball from index 7 is watched.
            f.state.balls.erase(f.state.balls.begin() + 30);
            break;
        case Add:
            f.put("ball2", 3, 11);
            f.put("ball3", 4, 11);
            break;
        case Move:
            // Row 11 is empty because the board was filled to row 10. The ball keeps its place in
            // the list and its identity, so just its coordinates show that the old links are
            // stale.
            f.state.balls[12]->setPosition({cellX(5, 11), cellY(11), 9.9f});
            break;
        case ListTwice:
            // Its neighbours must now list it twice, while it still has one entry, as entries are
            // kept per ball.
            f.state.balls.push_back(f.state.balls[20]);
            break;
        case Shuffle:
            std::shuffle(f.state.balls.begin(), f.state.balls.end(), rng);
            break;
        case Empty:
            gone = f.state.balls[0];
            f.state.balls.clear();
            break;
        }
        gpu::initialiseAllCache();
        // The lists and the number of entries are taken before the cache is cleared, as the second
        // build overwrites what the first one left.
        const auto over = cached(f.state.balls);
        const std::size_t entries = gpu::_cacheData.size();
        if (change == Remove || change == Empty) {
            // The ball that left has no entry and is in no list (the fixture may still hold it).
            if (SpriteRef held = gone.lock()) {
                EXPECT_FALSE(gpu::hasCacheEntry(held));
                for (const auto& [key, entry] : gpu::_cacheData)
                    EXPECT_FALSE(containsBall(entry.neighbours, held));
            }
        }
        // The cache belongs to the namespace and not to the fixture, so the comparison build has
        // to empty it first to start from nothing.
        gpu::clearCache();
        gpu::initialiseAllCache();
        EXPECT_EQ(over, cached(f.state.balls));
        EXPECT_EQ(entries, gpu::_cacheData.size());
        EXPECT_EQ(over, everyPair(f.state.balls));
        gpu::clearCache();
    }
}

TEST(NeighbourCache, AddedBallGoesToTheEndOfItsNeighboursLists) {
    SmallBoard f;
    gpu::initialiseAllCache();
    SpriteRef F = f.put("ball1", 3, 2); // b6
    gpu::addToCache(F);
    // Cell (3, 2) touches C and E, so just those two lists gain b6, each at its end.
    EXPECT_EQ(f.around(F), (std::vector<std::string>{"b3", "b5"}));
    EXPECT_EQ(f.around(f.C), (std::vector<std::string>{"b2", "b5", "b6"}));
    EXPECT_EQ(f.around(f.E), (std::vector<std::string>{"b2", "b3", "b4", "b6"}));
}

TEST(NeighbourCache, ReAddingAMovedBallDropsItsOldLinks) {
    SmallBoard f;
    gpu::initialiseAllCache();
    SpriteRef F = f.put("ball1", 3, 2);
    gpu::addToCache(F);
    f.A->setX(cellX(4, 1)); // A moves from (1, 1) to (4, 1)
    // After the move the ball touches C and F instead of B and D. Adding it again has to clear the
    // links it left in the lists of B and D before making new ones.
    gpu::addToCache(f.A);
    EXPECT_EQ(f.around(f.A), (std::vector<std::string>{"b3", "b6"}));
    EXPECT_EQ(f.around(f.B), (std::vector<std::string>{"b3", "b4", "b5"}));
    EXPECT_EQ(f.around(f.D), (std::vector<std::string>{"b2", "b5"}));
    // b1 comes last here although A is first in balls. An add appends, so the order can differ
    // from what a full build would give.
    EXPECT_EQ(f.around(f.C), (std::vector<std::string>{"b2", "b5", "b6", "b1"}));
    EXPECT_EQ(f.around(F), (std::vector<std::string>{"b3", "b5", "b1"}));
}

TEST(NeighbourCache, StaysSymmetricThroughAddsMovesAndRemovals) {
    BoardFixture f;
    Random r(7);
    for (int y = 1; y <= 8; ++y)
        for (int x = 1; x <= (y % 2 ? 9 : 8); ++x)
            if (r.range(0, 100) < 75) f.put("ball" + std::to_string(r.range(1, 4)), x, y);
    gpu::initialiseAllCache();
    for (int step = 0; step < 60; ++step) {
        // The upper bound of range is not drawn, which keeps the index inside the list.
        SpriteRef b = f.state.balls[std::size_t(r.range(0, int(f.state.balls.size())))];
        switch (r.range(0, 3)) {
        case 0:
            // This takes out the cache entry only. The ball stays in balls, so a later step can
            // pick it again and add it back.
            gpu::removeFromCache(b);
            break;
        case 1:
            gpu::addToCache(b);
            break;
        default:
            // The board fills rows 1 to 8, so row 9 starts empty. Several balls may be moved to
            // the same cell, and they are then neighbours at distance zero.
            b->setPosition({cellX(r.range(1, 9), 9), cellY(9), 9.9f}); // to the row below the board
            gpu::addToCache(b);
        }
    }
    for (const auto& [key, entry] : gpu::_cacheData)
        for (const SpriteRef& n : entry.neighbours) {
            if (!gpu::hasCacheEntry(n)) continue; // taken out and not re-added: an add does not make entries
            // If a ball lists a neighbour that has an entry, that neighbour must list the ball
            // too. Otherwise a search over the links would depend on which end it starts from.
            EXPECT_TRUE(containsBall(gpu::getSurroundings(n), key))
                << n->name() << " lacks " << entry.ball->name();
            EXPECT_LT(distance2d(n->x(), n->y(), key->x(), key->y()), 86.0f);
        }
}

TEST(NeighbourCache, AddingDoesNotCreateEntriesForNeighboursWithoutOne) {
    BoardFixture f;
    SpriteRef p = f.put("ball1", 1, 1), q = f.put("ball2", 2, 1);
    // q is on the board but was never added, so p lists q while q has no entry. The link runs one
    // way until q is added as well.
    gpu::addToCache(p);
    EXPECT_EQ(BoardFixture::names(gpu::getSurroundings(p)), std::vector<std::string>{q->name()});
    EXPECT_FALSE(gpu::hasCacheEntry(q));
}

TEST(NeighbourCache, MissingEntryLogsAndYieldsNothing) {
    BoardFixture f;
    SpriteRef p = f.put("ball1", 1, 1);
    f.put("ball1", 2, 1);
    gpu::removeFromCache(p); // no entry: nothing happens
    EXPECT_TRUE(gpu::getSurroundings(p).empty());
    // A single line shows that removing an absent entry is silent and that only the lookup logs.
    // It returns an empty list and its line is not marked as an error.
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_EQ(logLines()[0].text, "Error =>getSurroundings key doesn't exist for " + p->name());
    EXPECT_FALSE(logLines()[0].error);
}

TEST(NeighbourCache, RemoveBallTakesItOffTheBoardAndOutOfEveryList) {
    SmallBoard f;
    gpu::initialiseAllCache();
    removeBall(f.state, f.B);
    EXPECT_FALSE(f.onBoard(f.B));
    EXPECT_FALSE(gpu::hasCacheEntry(f.B));
    for (const SpriteRef& s : {f.A, f.C, f.D, f.E})
        EXPECT_FALSE(containsBall(gpu::getSurroundings(s), f.B));
    // A touched b2 and b4, so only b4 is left after B is removed.
    EXPECT_EQ(f.around(f.A), (std::vector<std::string>{"b4"}));
}

TEST(NeighbourCache, ClearingReleasesEveryBall) {
    std::weak_ptr<Sprite> watched;
    {
        SmallBoard f;
        gpu::initialiseAllCache();
        watched = f.C;
        f.state.balls.clear();
        // The list and this member both let go of C, so the cache is what keeps it alive in the
        // next check.
        f.C.reset();
        EXPECT_FALSE(watched.expired()); // the cache still holds it
        gpu::clearCache();
        EXPECT_TRUE(gpu::_cacheData.empty());
    }
    // Checked after the block, when the fixture and whatever it still held are gone as well.
    EXPECT_TRUE(watched.expired());
}

// A second ball's distance from the target, in columns of 79 and in units of y, and whether
// getSibling with this offset must find it.
struct SiblingCase {
    float columns, dy;
    int offset;
    bool found;
};

class Siblings : public ::testing::TestWithParam<SiblingCase> {};

TEST_P(Siblings, RoundsHalvesToEvenAndIgnoresOtherRows) {
    const SiblingCase c = GetParam();
    BoardFixture f;
    // This ball is put before the target on purpose: at -0.5 columns the offset rounds to 0, which
    // the target matches too, and the earlier one in the list wins.
    SpriteRef s = f.putAt("ball2", 300.0f + c.columns * 79.0f, 500.0f + c.dy);
    SpriteRef target = f.putAt("ball1", 300.0f, 500.0f);
    const SpriteRef got = gpu::getSibling(target, c.offset);
    if (c.found) {
        EXPECT_EQ(got, s);
    } else {
        EXPECT_NE(got, s);
    }
}

// Halves go to the even number: 1.5 and 2.5 both give 2, and -0.5 gives 0. A height difference of
// 6.9 still counts as the same row, while 7.0 in either direction does not.
INSTANTIATE_TEST_SUITE_P(Offsets, Siblings,
                         ::testing::Values(SiblingCase{1.5f, 0, 2, true}, SiblingCase{1.5f, 0, 1, false},
                                           SiblingCase{2.5f, 0, 2, true}, SiblingCase{2.5f, 0, 3, false},
                                           SiblingCase{-0.5f, 0, 0, true}, SiblingCase{-0.5f, 0, -1, false},
                                           SiblingCase{-1.0f, 0, -1, true}, SiblingCase{1.0f, 6.9f, 1, true},
                                           SiblingCase{1.0f, 7.0f, 1, false},
                                           SiblingCase{1.0f, -7.0f, 1, false}));

TEST(Siblings, FirstMatchInListOrderWinsAndOffsetZeroFindsTheTarget) {
    BoardFixture f;
    SpriteRef target = f.put("ball1", 2, 3);
    SpriteRef right1 = f.put("ball2", 3, 3);
    // At 20 units past column 3 this ball is 99 / 79 = 1.25 columns from the target, which also
    // rounds to 1. The search for offset 1 has two matches and takes the earlier.
    SpriteRef right1b = f.putAt("ball3", cellX(3, 3) + 20.0f, cellY(3));
    EXPECT_EQ(gpu::getSibling(target, 0), target);
    EXPECT_EQ(gpu::getSibling(target, 1), right1);
    EXPECT_EQ(gpu::getSibling(right1b, 0), right1); // right1 lies earlier, within half a column
    EXPECT_EQ(gpu::getSibling(target, -1), nullptr);
}

// A stage height, which of the two placements is used, the row, and whether a ball there counts as
// top.
struct TopCase {
    float H;
    bool addBallPitch; // placed as addBall places (from the sprite's height) rather than as the file does
    int row;
    bool top;
};

class MostTop : public ::testing::TestWithParam<TopCase> {};

TEST_P(MostTop, RowOneIsTopRowTwoIsNot) {
    const TopCase c = GetParam();
    BoardFixture f;
    // The height is changed on the camera as well as in the placement, so the test shows that the
    // top row follows the stage and is not tied to 1024.
    f.scene().camera()->height = c.H;
    const float h = 79.0f;
    const float y = c.addBallPitch ? lattice::generatedRowY(c.row, c.H, h) : cellY(c.row, c.H);
    SpriteRef b = f.putAt("ball1", cellX(1, c.row), y);
    EXPECT_EQ(gpu::isMostTop(b, f.state.balls), c.top);
}

INSTANTIATE_TEST_SUITE_P(Rows, MostTop,
                         ::testing::Values(TopCase{1024, false, 1, true}, TopCase{1024, false, 2, false},
                                           TopCase{1024, true, 1, true}, TopCase{1024, true, 2, false},
                                           TopCase{1280, false, 1, true}, TopCase{1280, false, 2, false},
                                           TopCase{1280, true, 1, true}));

TEST(MostTop, BoundaryIsFiveUnitsBelowTheFirstRowCentre) {
    BoardFixture f;
    // A generated first row has its centre 27 + 39.5 = 66.5 below the top edge. Five more make
    // 71.5, which is already outside, while 71.4 is inside.
    SpriteRef b = f.putAt("ball1", 66.0f, kStageHeight - 71.5f);
    EXPECT_FALSE(gpu::isMostTop(b));
    b->setY(kStageHeight - 71.4f);
    EXPECT_TRUE(gpu::isMostTop(b));
}

// The ball's offset from the holder, its kind, and whether it counts as being on it.
struct HolderCase {
    float dx, dy;
    std::string kind;
    bool on;
};

class OnHolder : public ::testing::TestWithParam<HolderCase> {};

TEST_P(OnHolder, WithinFourUnitsOfAHolderOfItsKind) {
    const HolderCase c = GetParam();
    BoardFixture f;
    // The holder is made at (145, 958) and put in holders only, so it is not a ball of the board
    // itself.
    f.state.holders.push_back(f.makeBall("ball1", 145.0f, 958.0f, "holder"));
    SpriteRef b = f.putAt(c.kind, 145.0f + c.dx, 958.0f + c.dy);
    EXPECT_EQ(checkIfOnHolder(f.state, b), c.on);
}

// The limit holds for each axis separately: (3.9, 3.9) is about 5.5 away in a straight line and
// still counts, while 4.0 on one axis alone does not.
INSTANTIATE_TEST_SUITE_P(Offsets, OnHolder,
                         ::testing::Values(HolderCase{3.9f, 3.9f, "ball1", true},
                                           HolderCase{-3.9f, -3.9f, "ball1", true},
                                           HolderCase{4.0f, 0, "ball1", false},
                                           HolderCase{0, 4.0f, "ball1", false},
                                           HolderCase{0, 0, "ball2", false}));

TEST(OnHolder, OnlyTheFirstHolderWithinReachIsCompared) {
    BoardFixture f;
    f.state.holders.push_back(f.makeBall("ball2", 146.0f, 958.0f, "holder"));
    f.state.holders.push_back(f.makeBall("ball1", 145.0f, 958.0f, "holder"));
    // The ball2 holder is one unit away and comes first in the list, so it decides: the kinds
    // differ and the answer is false, although the second holder fits exactly. A ball of kind
    // ball2 at the same spot is accepted.
    EXPECT_FALSE(checkIfOnHolder(f.state, f.putAt("ball1", 145.0f, 958.0f)));
    EXPECT_TRUE(checkIfOnHolder(f.state, f.putAt("ball2", 145.0f, 958.0f)));
}

} // namespace

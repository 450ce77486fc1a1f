// connection_search_test.cpp -- colour groups, connection walks and the support search.
#include <gtest/gtest.h>

#include "board/kinds.hpp"
#include "board_fixture.hpp"

using namespace bg;
using namespace bg::test;
namespace gpu = bg::GamePlayUtils;

namespace {

// The walks as plain recursion, the order every search must keep.
void recursiveColour(BallList& src, const SpriteRef& t) {
    // Gives an empty list its first ball, whose kind the walk then follows. In a filled list the
    // first ball decides, and t is not added at this point.
    if (src.empty()) src.push_back(t);
    for (const SpriteRef& n : gpu::getSurroundings(t))
        if (!containsBall(src, n) && n->refName() == src[0]->refName()) {
            // Listed before its own neighbours are walked. This fixes the order and also keeps the
            // recursion from coming back to n.
            src.push_back(n);
            recursiveColour(src, n);
        }
}
// The step test of both connection walks. The balls a list starts with are not put through it, so
// a blocked or fixed one can still be the start.
bool passable(const SpriteRef& n, const BallList& fill, const BallList& block) {
    return !containsBall(fill, n) && !containsBall(block, n) && !kinds::isFixed(n->refName());
}
void recursiveAll3(const SpriteRef& t, BallList& fill, const BallList& block) {
    for (const SpriteRef& n : gpu::getSurroundings(t))
        if (passable(n, fill, block)) {
            // fill is result and visited set in one, so n must be in it before the call below.
            fill.push_back(n);
            recursiveAll3(n, fill, block);
        }
}
void recursiveAll(BallList& target, const BallList& block) {
    for (std::size_t i = 0; i < target.size(); ++i) {
        // A copy, not a reference: target grows in this loop, and push_back may move its storage.
        const SpriteRef current = target[i];
        for (const SpriteRef& n : gpu::getSurroundings(current))
            if (passable(n, target, block)) {
                target.push_back(n);
                // Takes in whatever can be reached through n before the next neighbour is looked
                // at, so the order is depth-first and not ring by ring.
                recursiveAll3(n, target, block);
            }
    }
}

// A random board of ten rows, with some balls a little off the lattice, as boards of mixed origin are.
void randomBoard(BoardFixture& f, std::uint32_t seed) {
    static const char* kinds[] = {"ball1", "ball2", "ball3", "ball1", "ball2", "ball9", "ball12", "ball18"};
    Random r(seed);
    for (int y = 1; y <= 10; ++y)
        for (int x = 1; x <= (y % 2 ? 9 : 8); ++x) {
            // Leaves out about one cell in five. The ten rows have 5 * 9 + 5 * 8 = 85 cells, so
            // some 68 balls are to be expected, well above the 40 the test asks for.
            if (r.range(0, 100) >= 80) continue;
            SpriteRef b = f.put(kinds[r.range(0, 8)], x, y);
            if (r.range(0, 10) == 0) b->setX(b->x() + r.range(-3.0f, 3.0f));
        }
    // Runs after the last ball is placed and shifted, so the links fit the final positions.
    gpu::initialiseAllCache();
}

class SearchOrder : public ::testing::TestWithParam<std::uint32_t> {};

// Checks the sprite searches against the recursive walks, order included, on one random board per
// seed.
TEST_P(SearchOrder, MatchesTheRecursiveWalk) {
    BoardFixture f;
    randomBoard(f, GetParam());
    const BallList& balls = f.state.balls;
    ASSERT_GT(balls.size(), 40u);
    Random r(GetParam() * 31u + 5u);
    for (int round = 0; round < 12; ++round) {
        const SpriteRef start = balls[std::size_t(r.range(0, int(balls.size())))];
        const SpriteRef other = balls[std::size_t(r.range(0, int(balls.size())))];

        BallList got, want;
        gpu::getColorConnected(got, start);
        recursiveColour(want, start);
        EXPECT_EQ(BoardFixture::names(got), BoardFixture::names(want));

        // A list that already holds a ball of another kind: its kind decides.
        BallList got2{other}, want2{other};
        // The group follows the kind of other while the walk sets out from start, so the result
        // may lack start.
        gpu::getColorConnected(got2, start);
        recursiveColour(want2, start);
        EXPECT_EQ(BoardFixture::names(got2), BoardFixture::names(want2));

        // Four random balls to walk around. Repeats are possible, and so is start itself, which
        // stays in the result because the list begins with it.
        BallList block;
        for (int k = 0; k < 4; ++k)
            block.push_back(balls[std::size_t(r.range(0, int(balls.size())))]);
        BallList want3{start};
        recursiveAll(want3, block);
        EXPECT_EQ(BoardFixture::names(gpu::getAllConnected2(start, block)), BoardFixture::names(want3));

        // Two starting balls, possibly the same one. What the second alone can reach comes after
        // everything found from the first.
        BallList got4{start, other}, want4{start, other};
        gpu::getAllConnected(got4, {}, 0);
        recursiveAll(want4, {});
        EXPECT_EQ(BoardFixture::names(got4), BoardFixture::names(want4));
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, SearchOrder, ::testing::Values(1u, 2u, 3u, 17u, 99u));

// Balls without scene objects, linked straight into the cache: a chain far longer than any board.
TEST(SearchDepth, AHugeChainDoesNotExhaustTheCallStack) {
    BoardFixture f;
    constexpr int kLength = 100000;
    BallList chain;
    chain.reserve(kLength);
    for (int i = 0; i < kLength; ++i) {
        // The cast gives the null pointer its type, so that the constructor taking a SceneObject*
        // is used. The searches in this test need just the name and the links.
        auto s = std::make_shared<Sprite>(static_cast<SceneObject*>(nullptr));
        s->setRefName("ball1");
        chain.push_back(s);
    }
    // A loop of its own, because a ball's entry also names the next ball, which must exist by
    // then.
    for (int i = 0; i < kLength; ++i) {
        gpu::CacheEntry e{chain[std::size_t(i)], {}};
        if (i > 0) e.neighbours.push_back(chain[std::size_t(i - 1)]);
        if (i + 1 < kLength) e.neighbours.push_back(chain[std::size_t(i + 1)]);
        // The cache is keyed by the sprite's address; chain owns the sprites and keeps those
        // addresses valid during the searches.
        gpu::_cacheData[chain[std::size_t(i)].get()] = std::move(e);
    }
    BallList group;
    gpu::getColorConnected(group, chain[0]);
    ASSERT_EQ(group.size(), std::size_t(kLength));
    EXPECT_EQ(group.back(), chain.back());
    // From the middle the walk has to cover both halves, not just one direction.
    EXPECT_EQ(gpu::getAllConnected2(chain[kLength / 2], {}).size(), std::size_t(kLength));
    // Nothing of it is in the top row or touches an anchor: everything but the removed end falls.
    EXPECT_EQ(gpu::getExtraDropBalls({chain[0]}).size(), std::size_t(kLength - 1));
}

TEST(ColourGroup, SecondSearchAddsTheCollectableTouchedBallOnce) {
    BoardFixture f;
    f.load("collect_bomb.xml");
    const SpriteRef shot = f.state.ballShoot, bomb = f.at(3, 1);
    // Links the shot to the balls it touches; the search walks along these links.
    gpu::addToCache(shot);
    BallList list;
    gpu::getColorConnected2(list, shot, bomb);
    EXPECT_EQ(list, (BallList{shot, f.at(2, 1), f.at(1, 1), bomb}));
    // The list is now full, so this call must find nothing to add, the touched bomb included.
    gpu::getColorConnected2(list, shot, bomb);
    EXPECT_EQ(std::count(list.begin(), list.end(), bomb), 1);
    BallList plain;
    gpu::getColorConnected2(plain, shot, f.at(2, 1)); // a plain touched ball is not added twice either
    EXPECT_EQ(plain, (BallList{shot, f.at(2, 1), f.at(1, 1)}));
}

TEST(RemoveArray, KeepsOrderAndDuplicatesOfWhatStays) {
    BoardFixture f;
    SpriteRef a = f.put("ball1", 1, 1), b = f.put("ball1", 2, 1), c = f.put("ball1", 3, 1);
    // Removal goes by ball, not by entry: one c in the second list takes out both in the first.
    EXPECT_EQ(gpu::removeArray({c, a, b, a, c}, {b, c}), (BallList{a, a}));
    EXPECT_EQ(gpu::removeArray({a, b}, {}), (BallList{a, b}));
}

// One ball added to support_base.xml, and whether the two ball3 hanging from the shot fall.
struct SupportCase {
    const char* kind; // "" for none
    int xPos, yPos;
    bool falls;
    const char* why;
};

class Support : public ::testing::TestWithParam<SupportCase> {};

// Each case lands the same shot with another ball added, or none, and checks the hanging pair and
// the added ball.
TEST_P(Support, CutOffGroupsFallUnlessTopOrAnchored) {
    const SupportCase c = GetParam();
    BoardFixture f;
    f.load("support_base.xml");
    // Stays null when the case adds nothing, which is what the check at the end goes by.
    SpriteRef extra;
    if (*c.kind) {
        extra = f.put(c.kind, c.xPos, c.yPos);
        gpu::addToCache(extra);
    }
    // Fetched before the landing, because afterwards the cells may be empty. The references still
    // name the same balls then.
    const SpriteRef h1 = f.at(2, 3), h2 = f.at(3, 3);
    const LandingResult r = f.land();
    ASSERT_TRUE(r.burst);
    if (!*c.kind) { // the shot, its group in search order, then the fallen group
        EXPECT_EQ(BoardFixture::names(r.destroyed), (std::vector<std::string>{"b7", "b2", "b3", "b5", "b6"}));
    }
    EXPECT_EQ(containsBall(r.destroyed, h1), c.falls) << c.why;
    EXPECT_EQ(containsBall(r.destroyed, h2), c.falls) << c.why;
    EXPECT_EQ(f.onBoard(h1), !c.falls) << c.why;
    if (extra) {
        // An added ball goes down with the group if it is plain, like the ball4; a fixed one stays
        // where it is.
        const bool extraFalls = c.falls && !kinds::isFixed(c.kind);
        EXPECT_EQ(containsBall(r.destroyed, extra), extraFalls) << c.why;
    }
}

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
        BoardFixture f;
        f.load("anchor_taken.xml");
        // By x, (2, 2) lies between (2, 1) and (3, 1), so it does not touch the ball at (1, 1) and
        // depends on the anchor.
        const SpriteRef a = f.at(2, 1), hanging = f.at(2, 2), top = f.at(1, 1);
        a->setRefName(anchor);
        EXPECT_EQ(gpu::getExtraDropBalls({a}), (BallList{hanging})) << anchor;
        // Taking the other ball away leaves the anchor, so nothing falls.
        EXPECT_TRUE(gpu::getExtraDropBalls({top}).empty()) << anchor << " still there holds it";
        EXPECT_TRUE(gpu::isSupporterBelow(hanging));
        EXPECT_FALSE(gpu::isSupporterBelow(hanging, {a}));
    }
}

TEST(Support, ABurstOfBurningBallsDropsWhatOnlyTheyHeld) {
    BoardFixture f;
    f.load("support_base.xml");
    f.at(2, 1)->setRefName("ball18");
    f.at(3, 1)->setRefName("ball18");
    // The shot must match the two balls changed above, or there would be no group of three to
    // burst.
    f.state.ballShoot->setRefName("ball18");
    const LandingResult r = f.land();
    ASSERT_TRUE(r.burst);
    // The burning balls leave with the shot, so the two ball3 they alone held fall.
    EXPECT_EQ(BoardFixture::names(r.destroyed), (std::vector<std::string>{"b7", "b2", "b3", "b5", "b6"}));
}

} // namespace

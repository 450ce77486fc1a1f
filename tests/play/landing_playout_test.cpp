// landing_test.cpp -- what a landed shot takes off the board, and how destroyList removes it.
#include <gtest/gtest.h>

#include "board/kinds.hpp"
#include "board_fixture.hpp"
#include "engine/scene.hpp"

using namespace bg;
using namespace bg::test;
namespace gpu = bg::GamePlayUtils;

namespace {

TEST(Landing, AGroupOfTwoStaysAndWobbles) {
    BoardFixture f;
    f.load("pair.xml");
    const std::size_t before = f.state.balls.size();
    const LandingResult r = f.land();
    EXPECT_FALSE(r.burst);
    EXPECT_TRUE(r.destroyed.empty());
    EXPECT_EQ(f.state.balls.size(), before);
    EXPECT_EQ(f.host.gotScores, 0);
    EXPECT_TRUE(f.host.sequences.empty());
    // The shot is on the board now: linked to what it touches.
    EXPECT_TRUE(containsBall(gpu::getSurroundings(f.at(2, 1)), f.state.ballShoot));
    // The wobble is found only as a running tween on the shot's own object, so landing has to
    // start it before land returns.
    EXPECT_TRUE(f.scene().tweens().anyRunning(f.state.ballShoot->gameObject()));
    // At 30 frames a second this is one full second; by then the wobble must be over and the scale
    // back at exactly one, with no rest left over.
    f.frames(30);
    EXPECT_EQ(f.state.ballShoot->gameObject()->localScale, (Vec3{1, 1, 1}));
}

TEST(Landing, AGroupOfThreeBurstsWithTheShot) {
    BoardFixture f;
    f.load("support_base.xml");
    const SpriteRef shot = f.state.ballShoot;
    const LandingResult r = f.land();
    ASSERT_TRUE(r.burst);
    EXPECT_TRUE(containsBall(r.destroyed, shot));
    // A destroyed ball has to leave two places, the board and the neighbour cache; a leftover in
    // either would let later searches meet it again.
    for (const SpriteRef& b : r.destroyed) {
        EXPECT_FALSE(f.onBoard(b)) << b->name();
        EXPECT_FALSE(gpu::hasCacheEntry(b)) << b->name();
    }
    // The survivors' lists are walked as well, because dropping a ball's own entry does not by
    // itself take it out of its neighbours' entries.
    for (const auto& [key, entry] : gpu::_cacheData)
        for (const SpriteRef& n : entry.neighbours)
            EXPECT_FALSE(containsBall(r.destroyed, n)) << n->name();
    // Ten points go to each destroyed ball: five balls give 50, and the burst sequence carries the
    // same count of five.
    EXPECT_EQ(f.host.gotScores, 50);
    EXPECT_EQ(f.host.sequences, (std::vector<std::pair<std::string, int>>{{"burst", 5}}));
    EXPECT_EQ(f.state.lastDestroyed, r.destroyed);
    EXPECT_TRUE(f.state.startCount);
    f.frames(20); // 0.67 s: the fallen balls' objects are gone after 0.59 s
    for (const SpriteRef& b : r.destroyed)
        EXPECT_FALSE(b->alive()) << b->name();
}

// burning.xml with the kind at (1, 1) set per case: only a burning neighbour burns a shot that bursts
// nothing.
class BesideTheShot : public ::testing::TestWithParam<std::pair<const char*, bool>> {};

TEST_P(BesideTheShot, ABurningBallBurnsAShotThatBurstsNothing) {
    const auto [kind, burns] = GetParam();
    BoardFixture f;
    f.load("burning.xml");
    const SpriteRef shot = f.state.ballShoot, neighbour = f.at(1, 1);
    // The kind is rewritten after loading, while the position stays as it was. Links depend on
    // distance alone, so the three cases differ only in what the neighbour is.
    neighbour->setRefName(kind);
    const LandingResult r = f.land();
    // burst stays false even in the case where the shot burns, so a caller has to look at
    // destroyed as well to know whether something left the board.
    EXPECT_FALSE(r.burst);
    EXPECT_EQ(r.destroyed, burns ? BallList{shot} : BallList{});
    EXPECT_EQ(f.onBoard(shot), !burns);
    EXPECT_TRUE(f.onBoard(neighbour));
    EXPECT_EQ(f.host.gotScores, burns ? 10 : 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BesideTheShot,
                         ::testing::Values(std::pair{"ball18", true}, std::pair{"ball3", false},
                                           std::pair{"ball12", false}));

TEST(Landing, TouchingABombCollectsItAndLeavesTheShotsKind) {
    BoardFixture f;
    f.load("collect_bomb.xml");
    const SpriteRef shot = f.state.ballShoot, bomb = f.at(3, 1);
    const LandingResult r = f.land();
    ASSERT_TRUE(r.burst);
    // The order is part of the check: the shot comes first, then the bomb it touched.
    EXPECT_EQ(r.destroyed, (BallList{shot, bomb}));
    EXPECT_TRUE(f.onBoard(f.at(1, 1)));
    EXPECT_TRUE(f.onBoard(f.at(2, 1)));
    EXPECT_FALSE(f.onBoard(bomb));
    EXPECT_EQ(f.host.queued, std::vector<std::string>{"ball7"});
    EXPECT_EQ(f.state.nextBall, "ball7");
    EXPECT_EQ(f.host.templates, std::vector<std::string>{"colllectingBallEffect2"});
    // unshaken holds raw pointers, so the comparison is by identity: this very bomb was stopped
    // from shaking, not just one of its kind.
    EXPECT_EQ(f.host.unshaken, std::vector<const Sprite*>{bomb.get()});
    ASSERT_NE(bomb->gameObject()->findChild("colllectingBallEffect2Instance"), nullptr);
    EXPECT_EQ(bomb->gameObject()->findChild("colllectingBallEffect2Instance")->localPosition,
              (Vec3{0, 0, -5}));
    f.frames(53); // 1.77 s of its 1.79 s flight: nearly at the launcher area
    ASSERT_TRUE(bomb->alive());
    EXPECT_LT(distance2d(bomb->x(), bomb->y(), 649.0f, 103.0f), 25.0f);
    EXPECT_EQ(bomb->alpha(), 1.0f); // it flies, it does not fade
    // 55 frames in all make 1.83 s, just past the 1.79 s flight, so the object must be gone now
    // though it was alive two frames earlier.
    f.frames(2);
    EXPECT_FALSE(bomb->alive());
}

TEST(Landing, ASinkSwallowsTheShotAlone) {
    BoardFixture f;
    f.load("sink.xml");
    const SpriteRef shot = f.state.ballShoot, sink = f.at(1, 1);
    // The start is copied before landing, because the move into the sink changes the shot's
    // position and the expected point is worked out from both ends.
    const Vec3 from = shot->position();
    const LandingResult r = f.land();
    ASSERT_TRUE(r.burst);
    EXPECT_EQ(r.destroyed, BallList{shot});
    EXPECT_TRUE(f.onBoard(f.at(2, 1)));
    EXPECT_TRUE(f.onBoard(f.at(3, 1)));
    EXPECT_TRUE(f.onBoard(sink));
    f.frames(15); // 0.5 s of a linear 0.8 s move into the sink
    // 0.5 / 0.8 = 0.625, so a linear move has covered five eighths of the way on both axes.
    const float t = 0.5f / 0.8f;
    EXPECT_NEAR(shot->x(), from.x + (sink->x() - from.x) * t, 1.0f);
    EXPECT_NEAR(shot->y(), from.y + (sink->y() - from.y) * t, 1.0f);
    EXPECT_LT(shot->alpha(), 1.0f);
}

// The shot is of the kind of the special it touches: the special is still collected.
class SameKindSpecial : public ::testing::TestWithParam<const char*> {};

TEST_P(SameKindSpecial, IsStillCollected) {
    const std::string kind = GetParam();
    BoardFixture f;
    // The shot at (1, 2) lies next to both of these cells, so three balls of one kind touch, and
    // the special rule has to hold where an ordinary group would also match.
    SpriteRef first = f.put(kind, 1, 1), touched = f.put(kind, 2, 1);
    f.put("ball2", 3, 1);
    gpu::initialiseAllCache();
    const SpriteRef shot = f.shoot(kind, 1, 2, 2, 1);
    const LandingResult r = f.land();
    ASSERT_TRUE(r.burst);
    EXPECT_TRUE(containsBall(r.destroyed, shot));
    EXPECT_TRUE(containsBall(r.destroyed, touched));
    EXPECT_FALSE(f.onBoard(touched));
    // One kind is queued, once, although two specials of that kind lie beside the shot.
    EXPECT_EQ(f.host.queued, std::vector<std::string>{kind});
    EXPECT_EQ(f.state.nextBall, kind);
    if (kind == "ball14") { // no special rule of its own: only the touched one is taken
        EXPECT_TRUE(f.onBoard(first));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SameKindSpecial, ::testing::Values("ball7", "ball14", "ball17"));

TEST(DestroyList, ScoresEveryEntryButRemovesEachBallOnce) {
    BoardFixture f;
    SpriteRef a = f.put("ball1", 1, 1), b = f.put("ball2", 2, 1), c = f.put("ball8", 3, 1);
    gpu::initialiseAllCache();
    // Six entries name three balls: a three times, c twice, b once. Score, burst count and
    // lastDestroyed go by entries (6 x 10 = 60), while board removal and collecting go by ball.
    destroyList(f.state, f.host, {a, b, a, c, c, a});
    EXPECT_EQ(f.host.gotScores, 60);
    EXPECT_EQ(f.host.sequences, (std::vector<std::pair<std::string, int>>{{"burst", 6}}));
    EXPECT_EQ(f.state.lastDestroyed.size(), 6u);
    EXPECT_TRUE(f.state.balls.empty());
    EXPECT_TRUE(gpu::_cacheData.empty());
    EXPECT_EQ(f.host.queued, std::vector<std::string>{"ball8"}); // collected once
    EXPECT_EQ(f.host.templates.size(), 1u);
    f.frames(1);
    // One hop and one fade for a fallen ball; one flight for the collected one.
    EXPECT_EQ(f.scene().tweens().count(), 2u + 2u + 1u);
    // With the frame before, this makes 61 frames or 2.03 s, longer than both the 0.59 s fall and
    // the 1.79 s flight.
    f.frames(60);
    EXPECT_FALSE(a->alive());
    EXPECT_FALSE(c->alive());
}

TEST(DestroyList, AnEmptyOrAbsentListNeverCrashes) {
    BoardFixture f;
    f.put("ball1", 1, 1);
    gpu::initialiseAllCache();
    destroyList(f.state, f.host, {});
    // Null entries are passed over, and the one ball on the board, which neither list names, has
    // to stay.
    destroyList(f.state, f.host, {nullptr, nullptr});
    EXPECT_EQ(f.state.balls.size(), 1u);
    destroyList(f.state, f.host, f.state.balls); // the caller's list is the one being edited
    EXPECT_TRUE(f.state.balls.empty());
}

// One call of destroyList against a level target: the target, the count before, the entries
// destroyed, then the expected count and whether the level ends. A target of zero or below turns
// counting off, so 195 stays 195. With 50 required, a count of 195 plays on while 200 and 201 end
// the level.
struct TargetCase {
    int required, before, entries;
    int after;
    bool ends;
};

class ScoreTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(ScoreTarget, CountsEntriesOnlyWithATarget) {
    const TargetCase c = GetParam();
    BoardFixture f;
    f.state.scoresRequired = c.required;
    f.state.scoresObtained = c.before;
    f.state.levelStarted = true;
    SpriteRef a = f.put("ball1", 1, 1);
    gpu::initialiseAllCache();
    // The parentheses pick the constructor that repeats one value: the same ball several times
    // over. One ball is enough because entries are counted, not distinct balls.
    destroyList(f.state, f.host, BallList(std::size_t(c.entries), a));
    EXPECT_EQ(f.state.scoresObtained, c.after);
    // The win is told before the pop of the balls that reached it.
    std::vector<std::pair<std::string, int>> told{{"burst", c.entries}};
    if (c.ends) told.insert(told.begin(), {"won", 0});
    EXPECT_EQ(f.host.sequences, told);
    EXPECT_EQ(f.state.levelStarted, !c.ends);
}

INSTANTIATE_TEST_SUITE_P(Targets, ScoreTarget,
                         ::testing::Values(TargetCase{-1, 195, 5, 195, false},
                                           TargetCase{0, 195, 5, 195, false},
                                           TargetCase{50, 190, 5, 195, false},
                                           TargetCase{50, 196, 4, 200, true},
                                           TargetCase{50, 199, 2, 201, true}));

TEST(FallingSides, FirstFromTheRulesStreamThenAlternating) {
    // Seeds whose first draw is below and above one half.
    for (bool low : {true, false}) {
        std::uint32_t seed = 1;
        // A fresh Random is built for each candidate seed, so the value looked at is the first of
        // its stream. The search ends when that value falls on the wanted side of one half.
        while ((Random(seed).value() < 0.5f) != low)
            ++seed;
        BoardFixture f;
        // Nothing between this seeding and destroyList may draw from the host's stream, or the
        // first side would come from a later value.
        f.host.random.seed(seed);
        BallList row;
        std::vector<float> x0;
        for (int x = 1; x <= 4; ++x) {
            row.push_back(f.put("ball1", x, 3));
            x0.push_back(row.back()->x());
        }
        gpu::initialiseAllCache();
        destroyList(f.state, f.host, row);
        // Six frames are 0.2 s, early enough to catch the balls in their opening hop.
        f.frames(6);
        const float firstSide = low ? -50.0f : 50.0f;
        for (std::size_t i = 0; i < row.size(); ++i) {
            // For a low first draw the sides run -50, 50, -50, 50, so the four balls hop right,
            // left, right, left.
            const float side = (i % 2 == 0) ? firstSide : -firstSide;
            const float hop = row[i]->x() - x0[i]; // a falling ball first hops toward x - side
            EXPECT_GT(hop * -side, 0.0f) << "ball " << i << " seed " << seed;
            EXPECT_GT(row[i]->y(), cellY(3)) << "it hops up first";
        }
        // Exactly one draw was taken: the stream goes on as the seed's second value.
        Random expected(seed);
        expected.value();
        EXPECT_EQ(f.host.random.value(), expected.value());
    }
}

TEST(FallingSides, ACollectedBallResetsTheSideFromItsOwnX) {
    for (int column : {2, 7}) { // x 145 (left of 350) and x 540
        BoardFixture f;
        SpriteRef special = f.put("ball16", column, 3);
        SpriteRef fall1 = f.put("ball1", 1, 5), fall2 = f.put("ball1", 3, 5);
        gpu::initialiseAllCache();
        const float sx = special->x(), x1 = fall1->x(), x2 = fall2->x();
        destroyList(f.state, f.host, {special, fall1, fall2});
        f.frames(6);
        // Column 2 at x 145 gives side 50 and column 7 at x 540 gives -50. The first falling ball
        // after it uses that same side, and the second uses it flipped.
        const float side = sx > 350.0f ? -50.0f : 50.0f;
        EXPECT_GT((special->x() - sx) * side, 0.0f) << "the collected ball first heads toward +side";
        EXPECT_GT((fall1->x() - x1) * -side, 0.0f) << column;
        EXPECT_GT((fall2->x() - x2) * side, 0.0f) << column;
    }
}

TEST(FallingSides, TheShotIsNeverCollectedEvenOfACollectableKind) {
    BoardFixture f;
    gpu::initialiseAllCache();
    // ball16 is collected in the test above, so what exempts this ball is being the shot, not its
    // kind.
    const SpriteRef shot = f.shoot("ball16", 2, 2);
    gpu::addToCache(shot);
    destroyList(f.state, f.host, {shot});
    EXPECT_TRUE(f.host.queued.empty());
    EXPECT_FALSE(f.onBoard(shot));
}

} // namespace

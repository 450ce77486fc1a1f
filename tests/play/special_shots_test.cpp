// special_shots_test.cpp -- the special balls in the game scene: the look checkEffect gives a launcher ball,
// each shootable special shot through the real pointer into a small level, the beams, and the effects a
// pause hides after some of them are gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "board/lattice.hpp"
#include "engine/scene.hpp"
#include "geometry/plane_math.hpp"
#include "play/play_helpers.hpp"
#include "presentation/special_ball_behaviour.hpp"
#include "presentation/spin_behaviours.hpp"

using namespace bg;
using namespace bg::test;

namespace {

constexpr Vec3 kLauncher{384, 91, 0};
// Turns a beam's length in stage units into its y scale, about 0.125 per unit. A beam test adds
// its own fixed extra length before multiplying, or divides by this and takes the extra off again
// to get the length back.
constexpr float kBeamScale = 95.736f / 768.0f;

// A puzzle level whose launcher is filled by hand: the level started, the next ball known.
MainProject* startWith(GameFixture& g, const std::string& balls) {
    // The input state is static and outlives a fixture, so it is reset before the level starts;
    // otherwise a press left by an earlier test could reach this one.
    InputUtil::resetForTests();
    auto* mp = g.start("<l><config levleType=\"puzzle1\"/>" + balls + "</l>");
    if (!mp) return nullptr;
    mp->levelStarted = true;
    mp->nextBall = "ball1";
    return mp;
}

// One ball element of the level file. Cells count from 1, and odd rows have nine cells while even
// rows have eight, shifted half a ball to the right.
std::string ball(const char* kind, int x, int y) {
    return "<ball type=\"" + std::string(kind) + "\" xPos=\"" + std::to_string(x) + "\" yPos=\"" +
           std::to_string(y) + "\"/>";
}

// Finds the ball on a file cell, or null if none lies there. Cells in a row are 79 units apart, so
// a tolerance of 2 can't confuse neighbours. The row heights assume a stage 1024 high; a fixture
// of another height would need its own value here. Take the reference before the shot, since a
// removed ball can no longer be found by its cell.
SpriteRef at(const MainProject& mp, int xPos, int yPos) {
    for (const SpriteRef& b : mp.balls)
        if (std::fabs(b->x() - lattice::fileX(xPos, yPos)) < 2 &&
            std::fabs(b->y() - lattice::fileRowY(yPos, 1024)) < 2)
            return b;
    return nullptr;
}

// Compares references, not kinds or cells, so a ball that changes its kind in place is still
// found. The list also holds the ball waiting in the launcher. A null reference counts as not on
// the board, so a test that expects a ball to be gone should first know that it was there.
bool onBoard(const MainProject& mp, const SpriteRef& b) {
    return std::find(mp.balls.begin(), mp.balls.end(), b) != mp.balls.end();
}

bool hidden(const MainProject& mp, SceneObject* o) {
    return std::any_of(mp.hideOnMenu.begin(), mp.hideOnMenu.end(),
                       [o](const Ref<SceneObject>& r) { return r.get() == o; });
}

// Puts a ball of `kind` into the launcher and shoots it straight up; returns once the shot is over (landed
// or beamed) and the removed balls are gone.
SpriteRef shootUpWith(GameFixture& g, MainProject& mp, const char* kind) {
    // The reference is kept past the ball's removal, so a caller can still ask it whether the ball
    // is alive. Effects that are gone by the end of the wait can't be checked through this helper;
    // tests that look at rays, beams or the flight step the frames themselves.
    SpriteRef shot = mp.newShootBall(kind);
    g.frames(1);
    shootUp(g);
    framesUntil(
        g, [&] { return !mp.shooting || mp.levelEnded(); }, 300);
    g.frames(30);
    return shot;
}

// How far apart two directions are, in degrees (0 to 180).
float turnBetween(float a, float b) {
    // Taking the shorter way round makes equal directions match whatever turn they are written in:
    // 358 and 2 differ by 356, which gives 4, and 360 against 0 gives 0.
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

// Matches only at the start of a line and keeps the log's order. Lines from earlier steps count
// too, so a test that compares the whole result clears the log first.
std::vector<std::string> logsStartingWith(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& l : logLines())
        if (l.text.rfind(prefix, 0) == 0) out.push_back(l.text);
    return out;
}

// --- the launcher ball's look ---

struct LookCase {
    const char* kind;
    const char* marker; // name of the marker object, or ""
    // Relative to the ball, not to the stage; unused when there is no marker.
    Vec3 at;
    bool chameleon, fireball;
};

class LauncherLook : public ::testing::TestWithParam<LookCase> {};

TEST_P(LauncherLook, EachKindWearsItsOwnMarkerAndSpin) {
    const LookCase c = GetParam();
    GameFixture g;
    auto* mp = startWith(g, ball("ball1", 1, 1));
    ASSERT_NE(mp, nullptr);
    SpriteRef sp = mp->newShootBall(c.kind);
    SceneObject* o = sp->gameObject();
    const auto& kids = o->children();
    if (*c.marker) {
        // The count is asserted before the first child is read, and it also shows that a ball
        // never wears two markers at once.
        ASSERT_EQ(kids.size(), 1u) << c.kind;
        EXPECT_EQ(kids[0]->name(), c.marker);
        EXPECT_EQ(kids[0]->localPosition, c.at);
        if (std::string(c.kind) == "ball17") {
            EXPECT_EQ(kids[0]->localScale, (Vec3{15, 15, 1}));
        }
        EXPECT_TRUE(kids[0]->activeSelf());
        EXPECT_TRUE(hidden(*mp, kids[0])) << "a menu hides the marker";
    } else {
        EXPECT_TRUE(kids.empty()) << c.kind;
    }
    EXPECT_EQ(o->getComponent<HameleonBehaviour>() != nullptr, c.chameleon);
    EXPECT_EQ(o->getComponent<FireBallBehaviour>() != nullptr, c.fireball);
    // The level has a single flame object that is moved about rather than created for each
    // fireball. A ball of another kind must leave it parked far off the stage and out of the list
    // of things a menu hides.
    SceneObject* flame = mp->fireEffect.get();
    ASSERT_NE(flame, nullptr);
    if (c.fireball) {
        EXPECT_EQ(flame->position(), (Vec3{384, 91, -1}));
        EXPECT_EQ(flame->localRotation, 180.0f);
        EXPECT_TRUE(flame->activeSelf());
        EXPECT_TRUE(hidden(*mp, flame));
    } else {
        EXPECT_EQ(flame->position(), (Vec3{-9000, 0, 0}));
        EXPECT_FALSE(hidden(*mp, flame));
    }
    EXPECT_EQ(o->getComponent<SpecialBallBehaviour>(), nullptr) << "a launcher ball never shakes";
}

// The last two kinds expect a bare ball: no marker, no spin and a parked flame.
INSTANTIATE_TEST_SUITE_P(Kinds, LauncherLook,
                         ::testing::Values(LookCase{"ball7", "bombMarker", {22, -11, -5}, false, false},
                                           LookCase{"ball8", "sweepMarker", {0, 0, -5}, false, false},
                                           LookCase{"ball17", "waterMarker", {0, -21, -5}, false, false},
                                           LookCase{"ball10", "", {}, true, false},
                                           LookCase{"ball16", "", {}, false, true},
                                           LookCase{"ball14", "", {}, false, false},
                                           LookCase{"ball1", "", {}, false, false}));

TEST(CheckEffect, ReplacesABombMarkerByASweeperMarker) {
    GameFixture g;
    auto* mp = startWith(g, ball("ball1", 1, 1));
    SpriteRef sp = mp->newShootBall("ball7");
    SceneObject* bombMarker = sp->gameObject()->children().at(0);
    // The raw pointer is good only until the next frame, when the marker is destroyed. The Ref
    // turns false at that point, so it is the one asked after the frame.
    Ref<SceneObject> oldMarker(bombMarker);
    sp->setRefName("ball8");
    mp->checkEffect(sp);
    // Holds before any frame has run: the old marker has to leave the ball's children at once,
    // although the object itself is destroyed later. Otherwise the ball would have two children
    // here.
    ASSERT_EQ(sp->gameObject()->children().size(), 1u);
    EXPECT_EQ(sp->gameObject()->children()[0]->name(), "sweepMarker");
    EXPECT_FALSE(hidden(*mp, bombMarker));
    EXPECT_TRUE(hidden(*mp, sp->gameObject()->children()[0]));
    g.frames(1);
    EXPECT_FALSE(oldMarker) << "the bomb marker is destroyed";
}

TEST(CheckEffect, TakesTheFireballsLookOffAndTheLasersTurn) {
    GameFixture g;
    auto* mp = startWith(g, ball("ball1", 1, 1));
    SpriteRef sp = mp->newShootBall("ball16");
    g.frames(5);
    EXPECT_NE(sp->gameObject()->localRotation, 0.0f) << "it spins in the launcher";
    sp->setRefName("ball14");
    mp->checkEffect(sp);
    g.frames(1); // a removed component is gone at the end of the frame
    EXPECT_EQ(sp->gameObject()->getComponent<FireBallBehaviour>(), nullptr);
    EXPECT_EQ(mp->fireEffect->position(), (Vec3{-9000, 0, 0}));
    EXPECT_FALSE(hidden(*mp, mp->fireEffect.get()));
    // Aiming turns a laser; dressing it again undoes the turn.
    mp->getProjecPath({600, 800, 0}, true);
    EXPECT_NE(sp->gameObject()->localRotation, 0.0f);
    mp->checkEffect(sp);
    EXPECT_EQ(sp->gameObject()->localRotation, 0.0f);
}

TEST(CheckEffect, AFireballDressedDuringThePauseShowsItsFlameOnlyAfterIt) {
    GameFixture g;
    auto* mp = startWith(g, ball("ball1", 1, 1));
    // The pause comes before the ball exists, so hiding what is already there is not enough: the
    // new ball and its flame have to come up hidden and be shown by the resume.
    mp->onPause();
    SpriteRef sp = mp->newShootBall("ball16");
    EXPECT_FALSE(sp->active());
    EXPECT_FALSE(mp->fireEffect->activeSelf()) << "no flame over the pause screen";
    mp->onResume();
    EXPECT_TRUE(sp->active());
    EXPECT_TRUE(mp->fireEffect->activeSelf());
}

// --- shots in a real level ---

// Row 1 with the cell (5, 1) free: a shot straight up settles there.
std::string topRowWithout5(const char* kind) {
    // The free cell lies at x 66 + 4 x 79 = 382, two units from the launcher's 384, so a vertical
    // shot passes between its neighbours and snaps into it.
    std::string s;
    for (int x : {1, 2, 3, 4, 6, 7, 8, 9})
        s += ball(kind, x, 1);
    return s;
}

TEST(SpecialShots, ALineSweeperTakesThreeEachSideOfItsRow) {
    GameFixture g;
    auto* mp = startWith(g, topRowWithout5("ball2"));
    const SpriteRef first = at(*mp, 1, 1), last = at(*mp, 9, 1);
    shootUpWith(g, *mp, "ball8");
    // Cells 2, 3, 4 and 6, 7, 8 and the sweeper itself: 7 balls at 10 points.
    EXPECT_EQ(LevelCompleteStatics::gotScores, 70);
    EXPECT_EQ(mp->balls.size(), 2u + 1u) << "(1, 1), (9, 1) and the next launcher ball";
    EXPECT_TRUE(onBoard(*mp, first));
    EXPECT_TRUE(onBoard(*mp, last));
}

TEST(SpecialShots, ABombTakesWhatItTouches) {
    GameFixture g;
    auto* mp = startWith(g, ball("ball3", 4, 1) + ball("ball1", 5, 1) + ball("ball2", 6, 1));
    // The bomb comes to rest in cell (5, 2) at x 422. This ball at x 303 is 119 units to the side,
    // more than the 79 between touching balls, so it must survive.
    const SpriteRef spared = at(*mp, 4, 1);
    const SpriteRef bomb = shootUpWith(g, *mp, "ball7");
    // It settles under (5, 1), beside (6, 1): each neighbour and the bomb after each.
    EXPECT_EQ(LevelCompleteStatics::gotScores, 40);
    EXPECT_TRUE(onBoard(*mp, spared));
    EXPECT_FALSE(bomb->alive());
    EXPECT_EQ(g.engine.scene().findAll("bombBurst").size(), 0u) << "the blast rays are gone after their show";
}

TEST(SpecialShots, TheBombsBlastShowsSixRays) {
    GameFixture g;
    auto* mp = startWith(g, ball("ball3", 4, 1) + ball("ball1", 5, 1) + ball("ball2", 6, 1));
    mp->newShootBall("ball7");
    g.frames(1);
    shootUp(g);
    // Stops on the frame the rays appear, because they last only a short while; waiting for the
    // whole shot to end would find none.
    framesUntil(
        g, [&] { return !g.engine.scene().findAll("bombBurst").empty(); }, 120);
    const auto rays = g.engine.scene().findAll("bombBurst");
    ASSERT_EQ(rays.size(), 6u);
    for (std::size_t k = 0; k < 6; ++k) {
        // The rays have to come back in the order they were made, since the index gives the
        // expected turn: 0, 60, up to 300.
        EXPECT_EQ(rays[k]->localRotation, float(60 * k));
        // The ray's picture lies outward from the bomb along its turn.
        const Vec3 d = rays[k]->children().at(0)->position() - rays[k]->position();
        // atan2 answers between -180 and 180, so the ray at 240 degrees reads as -120; comparing
        // by the shorter turn makes these equal.
        EXPECT_LT(turnBetween(std::atan2(d.y, d.x) * 180.0f / 3.14159265f, 60.0f * float(k)), 0.5f) << k;
    }
}

TEST(SpecialShots, AChameleonBurstsTheGroupItCompletes) {
    GameFixture g;
    auto* mp = startWith(g, ball("ball2", 4, 1) + ball("ball1", 5, 1) + ball("ball1", 6, 1));
    const SpriteRef other = at(*mp, 4, 1);
    // It settles touching both ball1, and each touch lists the whole pair: 2 x 2 entries and the
    // chameleon make 5, at 10 points each.
    const SpriteRef c = shootUpWith(g, *mp, "ball10");
    // The pair touches it twice: listed twice, and the chameleon once.
    EXPECT_EQ(LevelCompleteStatics::gotScores, 50);
    EXPECT_TRUE(onBoard(*mp, other));
    EXPECT_FALSE(c->alive());
}

TEST(SpecialShots, AChameleonThatCompletesNothingStopsSpinningOnArrival) {
    GameFixture g;
    // One ball of each colour: with the chameleon that makes two at most, and a group needs three
    // to burst.
    auto* mp = startWith(g, ball("ball2", 4, 1) + ball("ball1", 5, 1));
    SpriteRef c = mp->newShootBall("ball10");
    g.frames(1);
    shootUp(g);
    g.frames(3);
    ASSERT_TRUE(mp->ballTween);
    EXPECT_NE(c->gameObject()->getComponent<HameleonBehaviour>(), nullptr) << "it spins while it flies";
    framesUntil(
        g, [&] { return !mp->shooting; }, 300);
    // The spin component is removed at the end of a frame, so it may still be there when the shot
    // is reported over.
    g.frames(2);
    EXPECT_TRUE(onBoard(*mp, c));
    EXPECT_EQ(c->refName(), "ball10");
    EXPECT_EQ(c->gameObject()->getComponent<HameleonBehaviour>(), nullptr);
    // The ball may stop at any angle, so the test takes the angle it has and checks that ten more
    // frames leave it unchanged.
    const float turned = c->gameObject()->localRotation;
    g.frames(10);
    EXPECT_EQ(c->gameObject()->localRotation, turned);
}

TEST(SpecialShots, AFireballSetsAFlammableGroupAlight) {
    GameFixture g;
    auto* mp = startWith(g, ball("ball1", 4, 1) + ball("ball13", 5, 1) + ball("ball13", 6, 1) +
                                ball("ball13", 7, 1) + ball("ball2", 8, 1) + ball("ball3", 1, 1));
    // Taken before the shot: the three balls catch fire in place and become another kind, but
    // remain the same references.
    const BallList group{at(*mp, 5, 1), at(*mp, 6, 1), at(*mp, 7, 1)};
    const SpriteRef left = at(*mp, 4, 1), right = at(*mp, 8, 1);
    clearLog();
    SpriteRef fireball = mp->newShootBall("ball16");
    g.frames(1);
    shootUp(g);
    g.frames(3);
    ASSERT_TRUE(mp->ballTween);
    // The flame rides one unit in front of the ball.
    const Vec3 b = fireball->position(), flame = mp->fireEffect->position();
    EXPECT_EQ((Vec3{flame.x, flame.y, flame.z}), (Vec3{b.x, b.y, b.z - 1}));
    framesUntil(
        g, [&] { return !mp->shooting; }, 300);
    g.frames(30);
    EXPECT_FALSE(fireball->alive());
    EXPECT_FALSE(onBoard(*mp, left));
    EXPECT_FALSE(onBoard(*mp, right));
    for (const SpriteRef& s : group) {
        EXPECT_TRUE(onBoard(*mp, s));
        EXPECT_EQ(s->refName(), "ball18");
        SceneObject* fire = s->gameObject()->findChild("burningEffect");
        ASSERT_NE(fire, nullptr);
        EXPECT_TRUE(hidden(*mp, fire));
    }
    // The full list is compared in order, so it also proves that the ball at (1, 1), which touches
    // none of the others, is left out. The fireball itself gets no such line but does score: 3
    // balls, 30 points.
    EXPECT_EQ(logsStartingWith("adding to the list "),
              (std::vector<std::string>{"adding to the list ball1", "adding to the list ball2"}));
    EXPECT_EQ(LevelCompleteStatics::gotScores, 30);
    EXPECT_EQ(mp->fireEffect->position(), (Vec3{-9000, 0, 0})) << "parked when the flight ends";
}

// --- beams ---

TEST(Beams, TheLaserPassesASolidBlockAndEndsAtAFlammableOne) {
    GameFixture g;
    auto* mp =
        startWith(g, ball("ball2", 5, 1) + ball("ball13", 5, 3) + ball("ball12", 5, 5) + ball("ball1", 1, 1));
    const SpriteRef top = at(*mp, 5, 1), flammable = at(*mp, 5, 3), solid = at(*mp, 5, 5),
                    aside = at(*mp, 1, 1);
    mp->newShootBall("ball14");
    g.frames(1);
    shootUp(g);
    // There is no flight to wait for, so the beam can be examined right after the release, before
    // any further frame moves or removes it.
    ASSERT_FALSE(mp->ballShoot) << "a beam ball leaves the launcher at once";
    SceneObject* beam = mp->laserObj.get();
    ASSERT_NE(beam, nullptr);
    // The beam runs from the launcher to where it enters the flammable block's reach.
    const float d = flammable->y() - 50.7f - kLauncher.y;
    EXPECT_EQ(beam->position(), (Vec3{384, 91, 9.91f}));
    EXPECT_NEAR(beam->localScale.x, 27.0f, 1e-4f);
    // The tolerance is two units of length brought to the same scale, about 0.25.
    EXPECT_NEAR(beam->localScale.y, (d + 39) * kBeamScale, 2 * kBeamScale);
    EXPECT_LT(turnBetween(beam->localRotation, 90.0f + 270.0f), 0.5f) << "straight up: 90 + 270";
    framesUntil(
        g, [&] { return !mp->shooting; }, 120);
    g.frames(30);
    // The solid block is in the beam's way and goes; the ball at the top stands behind the
    // flammable block, where the beam has ended. The laser ball adds no points, so the score is 10
    // for the one block.
    EXPECT_FALSE(onBoard(*mp, solid));
    EXPECT_TRUE(onBoard(*mp, flammable));
    EXPECT_TRUE(onBoard(*mp, top));
    EXPECT_TRUE(onBoard(*mp, aside));
    EXPECT_FALSE(mp->laserObj) << "the beam is gone after its 0.7 s";
    EXPECT_EQ(LevelCompleteStatics::gotScores, 10);
}

TEST(Beams, FiveWaterRaysFromMinusTenToTenAndABurningBallOnTheAimListedTwice) {
    GameFixture g;
    auto* mp = startWith(g, ball("ball2", 5, 1) + ball("ball18", 5, 3) + ball("ball1", 1, 1));
    const SpriteRef burning = at(*mp, 5, 3), top = at(*mp, 5, 1);
    mp->newShootBall("ball17");
    g.frames(1);
    shootUp(g);
    // Asserted before the loop below indexes the five beams. They are looked at now because the
    // list is emptied once the shot is over.
    ASSERT_EQ(mp->waterLasers.size(), 5u);
    const float offsets[] = {-10, -5, 0, 5, 10};
    for (std::size_t i = 0; i < 5; ++i) {
        SceneObject* beam = mp->waterLasers[i].get();
        ASSERT_NE(beam, nullptr);
        // Turned to its ray's direction plus 270: straight up is 90.
        EXPECT_LT(turnBetween(beam->localRotation, 90.0f + offsets[i] + 270.0f), 0.5f) << "ray " << i;
        EXPECT_NEAR(beam->localScale.x, 32.4f, 1e-4f);
        EXPECT_LT(beam->position().y, kLauncher.y) << "the jet starts behind the launcher";
    }
    // The middle ray stops where it meets the first ball that is not burning: (5, 1), past the fire.
    const float len = mp->waterLasers[2]->localScale.y / kBeamScale - 26.0f;
    // Undoes the scaling of the jet, whose extra length is 26, to get back the distance the ray
    // travelled.
    EXPECT_NEAR(len, top->y() - 50.7f - kLauncher.y, 3.0f);
    // The aimed trace and the middle ray both crossed the burning ball: it is listed twice (the score below).
    g.frames(18); // 0.6 s: every jet has shot out to the launcher
    for (auto& beam : mp->waterLasers) {
        ASSERT_TRUE(beam);
        EXPECT_NEAR(beam->position().x, kLauncher.x, 0.01f);
        EXPECT_NEAR(beam->position().y, kLauncher.y, 0.01f);
    }
    framesUntil(
        g, [&] { return !mp->shooting; }, 120);
    EXPECT_EQ(LevelCompleteStatics::gotScores, 20) << "put out once, scored twice";
    EXPECT_FALSE(onBoard(*mp, burning));
    // The ball is in the list twice, so the score counts it twice, but the removal and its steam
    // must happen only once.
    EXPECT_EQ(g.engine.scene().findAll("steamEffect").size(), 1u) << "steam rises once from it";
    EXPECT_TRUE(mp->waterLasers.empty());
}

TEST(Beams, WhatOnlyTheFireHeldFallsWhenTheWaterPutsItOut) {
    // The burning ball (5, 3) holds (6, 3) beside it; the ball at the top stays where it hangs.
    GameFixture g;
    // Rows 1 and 3 don't touch, so (6, 3) hangs on the burning ball alone, which needs nothing
    // above it to stay up.
    auto* mp = startWith(g, ball("ball2", 5, 1) + ball("ball18", 5, 3) + ball("ball3", 6, 3));
    const SpriteRef burning = at(*mp, 5, 3), heldByFire = at(*mp, 6, 3), top = at(*mp, 5, 1);
    // Without this a ball missing from the start would pass as removed, since a null reference is
    // never on the board.
    ASSERT_TRUE(burning && heldByFire && top);
    shootUpWith(g, *mp, "ball17");
    EXPECT_FALSE(onBoard(*mp, burning));
    EXPECT_FALSE(onBoard(*mp, heldByFire)) << "nothing holds it once the fire is out";
    EXPECT_TRUE(onBoard(*mp, top));
    EXPECT_EQ(LevelCompleteStatics::gotScores, 30) << "the fire twice, the fallen ball once";
}

// --- what a pause hides ---

TEST(Pause, AfterTheMarkersWentWithTheirBall) {
    GameFixture g;
    auto* mp = startWith(g, ball("ball3", 4, 1) + ball("ball1", 5, 1) + ball("ball2", 6, 1));
    const SpriteRef bomb = shootUpWith(g, *mp, "ball7");
    EXPECT_FALSE(bomb->alive());
    // The bomb's marker was destroyed with the bomb, so hiding and showing must cope with an
    // effect that no longer exists.
    mp->onPause();
    g.frames(2);
    mp->onResume();
    g.frames(2);
    // The next ball was dressed afresh, and its markers hide and show with the pause.
    SpriteRef next = mp->newShootBall("ball8");
    SceneObject* marker = next->gameObject()->children().at(0);
    mp->onPause();
    EXPECT_FALSE(marker->activeSelf());
    mp->onResume();
    EXPECT_TRUE(marker->activeSelf());
}

TEST(Pause, AfterBurningBallsWerePutOut) {
    GameFixture g;
    auto* mp =
        startWith(g, ball("ball2", 5, 1) + ball("ball18", 5, 3) + ball("ball18", 1, 1) + ball("ball1", 2, 1));
    const SpriteRef stays = at(*mp, 1, 1);
    // This pointer is used after the shot, which is fine only because the water goes straight up
    // and leaves the ball at (1, 1) burning. The fire at (5, 3) is put out, so the pause meets one
    // fire that is gone and one that is still there.
    SceneObject* fire = stays->gameObject()->children().at(0);
    shootUpWith(g, *mp, "ball17");
    mp->onPause();
    EXPECT_FALSE(fire->activeSelf()) << "the fire of the ball that still burns hides";
    g.frames(2);
    mp->onResume();
    EXPECT_TRUE(fire->activeSelf());
}

} // namespace

// special_playout_test.cpp -- the special shots' landings played out on the live board: what the bomb, line
// sweeper, chameleon and fireball take off it, the effects they leave (sweep, blast rays, fire), the sweep's
// reach at the walls. The rules themselves are tested on the model (tests/board).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "board/kinds.hpp"
#include "board_fixture.hpp"
#include "engine/scene.hpp"

using namespace bg;
using namespace bg::test;
namespace gpu = bg::GamePlayUtils;

namespace {

// The instances of one template the landing asked for, with where they were put.
std::vector<SceneObject*> instances(BoardFixture& f, const std::string& templateName) {
    return f.scene().findAll(templateName + "Instance");
}

std::vector<float> xsOf(const std::vector<SceneObject*>& objects) {
    std::vector<float> xs;
    for (auto* o : objects)
        xs.push_back(o->position().x);
    std::sort(xs.begin(), xs.end());
    return xs;
}

int countOf(const BallList& list, const SpriteRef& b) {
    return int(std::count(list.begin(), list.end(), b));
}

std::vector<std::string> logTexts(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& l : logLines())
        if (l.text.rfind(prefix, 0) == 0) out.push_back(l.text);
    return out;
}

// --- line sweeper ---

TEST(LineSweeper, InAFullRowTakesThreeOnEachSide) {
    BoardFixture f;
    f.load("sweep_full_row.xml");
    const SpriteRef shot = f.state.ballShoot;
    const BallList row = f.cells({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}});
    const LandingResult r = f.land();
    ASSERT_TRUE(r.burst);
    // Left before right, nearest first, the sweeper last.
    EXPECT_EQ(r.destroyed, (BallList{row[3], row[4], row[2], row[5], row[1], row[6], shot}));
    EXPECT_TRUE(f.onBoard(row[0]));
    EXPECT_TRUE(f.onBoard(row[7]));
    EXPECT_EQ(r.sweepLeft, 3);
    EXPECT_EQ(r.sweepRight, 3);
    EXPECT_EQ(f.host.gotScores, 70);
    const auto effects = instances(f, "sweepEffectTemplate");
    const float x = shot->x();
    EXPECT_EQ(xsOf(effects), (std::vector<float>{x - 237, x - 158, x - 79, x + 79, x + 158, x + 237}));
    for (auto* e : effects) {
        EXPECT_EQ(e->position().y, shot->y());
        EXPECT_EQ(e->position().z, 9.0f);
    }
}

TEST(LineSweeper, ASolidBlockTwoCellsRightStopsTheSweepThere) {
    BoardFixture f;
    f.load("sweep_block_right.xml");
    const SpriteRef shot = f.state.ballShoot, block = f.at(7, 1), beyond = f.at(8, 1);
    const BallList taken = f.cells({{4, 1}, {6, 1}, {3, 1}, {2, 1}});
    const LandingResult r = f.land();
    ASSERT_TRUE(r.burst);
    EXPECT_EQ(r.destroyed, (BallList{taken[0], taken[1], taken[2], taken[3], shot}));
    EXPECT_TRUE(f.onBoard(block));
    EXPECT_TRUE(f.onBoard(beyond)) << "the block shields what lies beyond it";
    EXPECT_EQ(r.sweepRight, 1);
    EXPECT_EQ(r.sweepLeft, 3);
    const float x = shot->x();
    EXPECT_EQ(xsOf(instances(f, "sweepEffectTemplate")),
              (std::vector<float>{x - 237, x - 158, x - 79, x + 79}));
}

TEST(LineSweeper, ASinkBesideItStaysWhileTheBallsBeyondGo) {
    BoardFixture f;
    f.load("sweep_sink.xml");
    const SpriteRef shot = f.state.ballShoot, sink = f.at(4, 1);
    const BallList taken = f.cells({{6, 1}, {3, 1}, {2, 1}});
    const LandingResult r = f.land();
    ASSERT_TRUE(r.burst);
    EXPECT_EQ(r.destroyed, (BallList{taken[0], taken[1], taken[2], shot}));
    EXPECT_TRUE(f.onBoard(sink));
    EXPECT_EQ(r.sweepLeft, 3) << "a sink does not stop the sweep";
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
    BoardFixture f;
    gpu::initialiseAllCache();
    const SpriteRef shot = f.shoot("ball8", c.xPos, c.yPos);
    shot->setX(shot->x() + c.dx);
    gpu::addToCache(shot);
    const LandingResult r = f.land();
    EXPECT_EQ(r.sweepLeft, c.left);
    EXPECT_EQ(r.sweepRight, c.right);
    // One effect per reached cell, and every one on a cell of the row between the walls.
    const auto effects = instances(f, "sweepEffectTemplate");
    EXPECT_EQ(int(effects.size()), c.left + c.right);
    for (auto* e : effects) {
        EXPECT_GE(e->position().x, 66.0f - 3.0f);
        EXPECT_LE(e->position().x, 698.0f + 3.0f);
    }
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
    BoardFixture f;
    f.load("bomb_three.xml");
    const SpriteRef bomb = f.state.ballShoot, breakable = f.at(1, 1), solid = f.at(3, 1), plain = f.at(1, 2),
                    hanging = f.at(1, 3);
    const LandingResult r = f.land();
    ASSERT_TRUE(r.burst);
    // The bomb after each neighbour, the solid block left out, then what falls.
    EXPECT_EQ(r.destroyed, (BallList{breakable, bomb, bomb, plain, bomb, hanging}));
    EXPECT_EQ(countOf(r.destroyed, bomb), 3);
    EXPECT_EQ(f.host.gotScores, 5 * 10 + 10);
    EXPECT_FALSE(f.onBoard(breakable));
    EXPECT_FALSE(f.onBoard(plain));
    EXPECT_FALSE(f.onBoard(bomb));
    EXPECT_TRUE(f.onBoard(solid));
    EXPECT_TRUE(f.host.queued.empty()) << "the bomb that was shot is not collected";
}

TEST(Bomb, SixBlastRaysSixtyDegreesApartAtTheBomb) {
    BoardFixture f;
    f.load("bomb_three.xml");
    const SpriteRef bomb = f.state.ballShoot;
    const Vec3 at = bomb->position();
    f.land();
    const auto rays = instances(f, "bombBurstTemplate");
    ASSERT_EQ(rays.size(), 6u);
    for (std::size_t k = 0; k < rays.size(); ++k) {
        EXPECT_EQ(rays[k]->localRotation, float(60 * k));
        EXPECT_EQ(rays[k]->position(), (Vec3{at.x - 1, at.y + 10, 9}));
    }
    EXPECT_TRUE(instances(f, "sweepEffectTemplate").empty());
}

// --- chameleon ---

TEST(Chameleon, BurstsTwoColourGroupsAtOnce) {
    BoardFixture f;
    f.load("chameleon_two.xml");
    const SpriteRef c = f.state.ballShoot, other = f.at(4, 1);
    const BallList groups = f.cells({{1, 1}, {1, 2}, {3, 1}, {2, 2}});
    const LandingResult r = f.land();
    ASSERT_TRUE(r.burst);
    EXPECT_EQ(r.destroyed.front(), c);
    for (const SpriteRef& b : groups) {
        // Each colour touches it twice, so each group is listed (and scored) twice.
        EXPECT_EQ(countOf(r.destroyed, b), 2) << b->name();
        EXPECT_FALSE(f.onBoard(b)) << b->name();
    }
    EXPECT_EQ(r.destroyed.size(), 9u);
    EXPECT_TRUE(f.onBoard(other)) << "a colour it completes no group with stays";
    EXPECT_EQ(c->refName(), "ball10") << "its own kind again once the groups are found";
    EXPECT_EQ(f.host.gotScores, int(r.destroyed.size()) * 10);
}

TEST(Chameleon, CompletingNothingItStaysAChameleon) {
    BoardFixture f;
    SpriteRef a = f.put("ball1", 1, 1);
    f.put("ball12", 3, 1);
    gpu::initialiseAllCache();
    const SpriteRef c = f.shoot("ball10", 2, 1, 1, 1);
    const LandingResult r = f.land();
    EXPECT_FALSE(r.burst);
    EXPECT_TRUE(f.onBoard(c));
    EXPECT_TRUE(f.onBoard(a));
    EXPECT_EQ(c->refName(), "ball10");
}

// --- fireball ---

TEST(Fireball, BesideAFlammableGroupOfThreeSetsItAlight) {
    BoardFixture f;
    f.load("fireball_flammable.xml");
    const SpriteRef shot = f.state.ballShoot;
    const BallList group{f.at(1, 1), f.at(2, 1), f.at(3, 1)};
    const BallList plain{f.at(1, 2), f.at(4, 1), f.at(3, 2)};
    const LandingResult r = f.land();
    ASSERT_TRUE(r.burst);
    EXPECT_EQ(r.destroyed.front(), shot);
    EXPECT_EQ(r.destroyed.size(), 4u);
    for (const SpriteRef& p : plain) {
        EXPECT_EQ(countOf(r.destroyed, p), 1) << p->name();
        EXPECT_FALSE(f.onBoard(p)) << p->name();
    }
    EXPECT_TRUE(f.onBoard(f.at(6, 1)));
    EXPECT_FALSE(f.onBoard(shot));
    for (const SpriteRef& g : group) {
        EXPECT_TRUE(f.onBoard(g)) << g->name();
        EXPECT_EQ(g->refName(), "ball18") << g->name();
        SceneObject* fire = g->gameObject()->findChild("burningEffectTemplateInstance");
        ASSERT_NE(fire, nullptr) << g->name();
        EXPECT_EQ(fire->localPosition, (Vec3{0, 0, -11}));
    }
    ASSERT_EQ(f.host.hidden.size(), 3u) << "every new fire hides under a menu";
    for (const auto& h : f.host.hidden)
        EXPECT_EQ(h->name(), "burningEffectTemplateInstance");
    // One line per ball the fire adds, in the order they join the list.
    std::vector<std::string> expected;
    for (std::size_t i = 1; i < r.destroyed.size(); ++i)
        expected.push_back("adding to the list " + r.destroyed[i]->refName());
    EXPECT_EQ(logTexts("adding to the list "), expected);
    EXPECT_EQ(f.host.gotScores, 40);
}

struct TouchCase {
    const char* kind;
    int listed; // how often the touched ball is in the list
    bool queued;
};

class FireballTouching : public ::testing::TestWithParam<TouchCase> {};

TEST_P(FireballTouching, BurnsTheTouchedBallUnlessFireLeavesItBe) {
    const TouchCase c = GetParam();
    BoardFixture f;
    f.load("fireball_touch.xml");
    const SpriteRef shot = f.state.ballShoot, touched = f.touched;
    touched->setRefName(c.kind);
    const LandingResult r = f.land();
    ASSERT_TRUE(r.burst) << "a fireball always bursts";
    EXPECT_EQ(countOf(r.destroyed, touched), c.listed) << c.kind;
    EXPECT_EQ(f.onBoard(touched), c.listed == 0) << c.kind;
    EXPECT_FALSE(f.onBoard(shot));
    EXPECT_EQ(f.host.gotScores, 10 * (1 + c.listed)) << c.kind;
    EXPECT_EQ(f.host.queued.size(), c.queued ? 1u : 0u) << c.kind << ": a ball named twice is collected once";
}

INSTANTIATE_TEST_SUITE_P(Kinds, FireballTouching,
                         ::testing::Values(TouchCase{"ball1", 1, false}, TouchCase{"ball15", 1, false},
                                           TouchCase{"ball7", 2, true}, TouchCase{"ball9", 0, false},
                                           TouchCase{"ball11", 0, false}, TouchCase{"ball12", 0, false},
                                           TouchCase{"ball18", 0, false}));

TEST(Fireball, WithoutATouchedBallOnlyItselfLeaves) {
    BoardFixture f;
    f.load("fireball_touch.xml");
    f.touched = nullptr;
    const LandingResult r = f.land();
    EXPECT_EQ(r.destroyed, BallList{f.state.ballShoot});
}

} // namespace

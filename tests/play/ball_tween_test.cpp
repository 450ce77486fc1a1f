/*
 * Drives a BallTween by hand, one tween() call per step, and checks where the ball and its effect
 * stand after each. Every test builds its own ShotFixture, so each flight starts from a fresh
 * launcher ball at (384, 91), the origin for all the distances below.
 */
#include <gtest/gtest.h>

#include "base/log.hpp"
#include "play/ball_tween.hpp"
#include "presentation/spin_behaviours.hpp"
#include "shot_fixture.hpp"

using namespace bg;
using namespace bg::test;

namespace {
// Counts the call that reports arrival too, so a one-step flight gives 1. A tween that never ends
// gives -1, which fails the comparison instead of hanging the test.
int stepsToArrive(BallTween& t, int limit = 1000) {
    for (int i = 1; i <= limit; ++i)
        if (t.tween()) return i;
    return -1;
}
} // namespace

TEST(BallTween, StepCounts) {
    struct Case {
        const char* what;
        std::vector<Vec3> points;
        int steps;
    };
    // What is left of a step at a point is not carried into the next stretch: 100 units take 30 +
    // 30 + 30 + 10, so three stretches take 12 steps, not 10. A repeated point costs a step of its
    // own: 60 units in two, then one more.
    const std::vector<Case> cases = {
        {"30 units: one step", {{384, 121, 0}}, 1},
        {"29 units: one step", {{384, 120, 0}}, 1},
        {"30.5 units: 30, then the rest", {{384, 121.5f, 0}}, 2},
        {"three points 100 apart: 4 + 4 + 4", {{384, 191, 0}, {384, 291, 0}, {384, 391, 0}}, 12},
        {"a point where the ball stands: arrives at once", {{384, 91, 0}}, 1},
        {"two equal points in a row still end", {{384, 151, 0}, {384, 151, 0}}, 3},
    };
    for (const auto& c : cases) {
        ShotFixture f;
        auto ball = f.launcher();
        BallTween t(ball, c.points);
        EXPECT_EQ(stepsToArrive(t), c.steps) << c.what;
        EXPECT_TRUE(t.finished);
        // This extra call comes before the position checks, so they also show that a finished
        // tween leaves the ball in place.
        EXPECT_TRUE(t.tween()) << "stays finished";
        EXPECT_EQ(ball->x(), c.points.back().x) << c.what;
        EXPECT_EQ(ball->y(), c.points.back().y) << c.what;
        EXPECT_EQ(ball->z(), 9.9f) << "a point reached gets the board's depth";
    }
}

TEST(BallTween, MovesThirtyPerStepInFrontOfTheBoard) {
    ShotFixture f;
    auto ball = f.launcher();
    BallTween t(ball, {{384, 391, 0}});
    EXPECT_FALSE(t.tween());
    EXPECT_FLOAT_EQ(ball->y(), 121);
    EXPECT_EQ(ball->z(), 0);
}

TEST(BallTween, EffectRidesInFrontAndIsParkedAtTheEnd) {
    ShotFixture f;
    auto ball = f.launcher("ball16");
    auto* flame = f.engine.scene().create("flame");
    // Two steps up, then two to the right, so the loop below also follows the flame round the
    // corner.
    BallTween t(ball, flame, {{384, 151, 0}, {444, 151, 0}});
    ASSERT_FALSE(t.tween());
    EXPECT_EQ(flame->position().x, ball->x());
    EXPECT_EQ(flame->position().z, ball->z() - 1);
    EXPECT_NEAR(flame->localRotation, 90 + 90, 1e-3) << "turned with the direction of travel (up)";
    while (!t.tween()) {
        if (!t.finished) {
            EXPECT_EQ(flame->position().x, ball->x());
            EXPECT_EQ(flame->position().z, ball->z() - 1);
        }
    }
    EXPECT_EQ(flame->position(), (Vec3{-9000, 0, 0}));
}

TEST(BallTween, TheChameleonAndTheFireballStopSpinningOnArrivalNotBefore) {
    for (const char* kind : {"ball10", "ball16"}) {
        ShotFixture f;
        auto ball = f.launcher(kind);
        SceneObject* o = ball->gameObject();
        // Both behaviours go on either kind; otherwise removing everything on arrival would pass
        // as well.
        o->addComponent<HameleonBehaviour>();
        o->addComponent<FireBallBehaviour>();
        // The middle point is reached on the second step, where the spin must survive.
        BallTween t(ball, {{384, 151, 0}, {384, 211, 0}});
        while (!t.tween()) {
            EXPECT_NE(o->getComponent<HameleonBehaviour>(), nullptr) << kind;
            EXPECT_NE(o->getComponent<FireBallBehaviour>(), nullptr) << kind;
        }
        // Each kind loses its own spin only.
        EXPECT_EQ(o->getComponent<HameleonBehaviour>() == nullptr, std::string(kind) == "ball10") << kind;
        EXPECT_EQ(o->getComponent<FireBallBehaviour>() == nullptr, std::string(kind) == "ball16") << kind;
    }
}

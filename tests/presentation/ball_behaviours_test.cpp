// ball_behaviours_test.cpp -- the shake of special balls and the hold on their place, and the spin of the
// chameleon and the fireball.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/engine_fixture.hpp"
#include "engine/random.hpp"
#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "presentation/special_ball_behaviour.hpp"
#include "presentation/spin_behaviours.hpp"

using namespace bg;
using namespace bg::test;

namespace {

// Runs the shake and the two spins in an engine loop and checks what they leave on the scene
// objects. The shake tests share one fixture whose ball has already been started, and they keep
// two things apart: the picture's offset, which shakes, and the ball's position, which is held.
// Time advances through frames(), 30 to the second with fixed steps of 0.02 s, so waits are
// counted in frames and movement in fixed steps. The spin tests use a bare engine and compare the
// turn with the number of steps taken.
struct ShakingBall : EngineFixture {
    SceneObject* ball = nullptr;
    SpriteRenderer* picture = nullptr;
    SpecialBallBehaviour* shake = nullptr;
    const Vec3 home{382, 822.9f, 9.9f};

    ShakingBall() {
        // Seeded before the behaviour exists, so whatever it draws from this stream is the same on
        // every run.
        cosmeticRandom().seed(7);
        ball = scene().create("ball");
        ball->localPosition = home;
        picture = ball->addComponent<SpriteRenderer>();
        shake = ball->addComponent<SpecialBallBehaviour>();
        frames(1); // started
    }
    float now() { return engine.realtimeSinceStartup(); }
    // Frames until the ball shakes, at most `seconds` of them.
    bool untilShaking(float seconds) {
        for (int i = 0; i < int(seconds * 30) && !shake->shaking; ++i)
            frames(1);
        return shake->shaking;
    }
};

TEST(SpecialBall, OneShakeTakesEveryOffsetFromMinusTwoToOneAndNeverTwo) {
    ShakingBall f;
    // Every fixed step of the ball's shake is seen from a probe made after the ball: it runs right after it.
    std::set<int> xs, ys;
    int steps = 0;
    auto* probe = f.scene().create("probe")->addComponent<Probe>();
    probe->onFixed = [&] {
        // Steps at rest are left out, so a zero enters the sets only if the shake itself produced
        // it.
        if (!f.shake->shaking) return;
        ++steps;
        xs.insert(int(f.picture->offsetX));
        ys.insert(int(f.picture->offsetY));
        EXPECT_EQ(f.ball->position(), f.home) << "the ball's place never shakes";
        EXPECT_EQ(f.picture->offsetX, float(f.shake->dx));
        EXPECT_EQ(f.picture->offsetY, float(f.shake->dy));
    };
    ASSERT_TRUE(f.untilShaking(5));
    while (f.shake->shaking)
        f.frames(1);
    // 0.7 / 0.02 gives 35 steps; the bound leaves room for a few lost at the edges.
    EXPECT_GE(steps, 30) << "0.7 s of 0.02 s steps";
    // Set equality works both ways: a 2 fails it, and so does a value that never came up.
    EXPECT_EQ(xs, (std::set<int>{-2, -1, 0, 1}));
    EXPECT_EQ(ys, (std::set<int>{-2, -1, 0, 1}));
    EXPECT_EQ(f.picture->offsetX, 0.0f) << "at rest again after the shake";
    EXPECT_EQ(f.picture->offsetY, 0.0f);
}

TEST(SpecialBall, ShakesFourSecondsInForSevenTenthsThenEveryThreeAndAHalf) {
    ShakingBall f;
    const float started = f.now();
    ASSERT_TRUE(f.untilShaking(5));
    const float first = f.now();
    // The start is seen only at the end of a frame, up to 1/30 s late, which the 0.05 s tolerance
    // covers.
    EXPECT_NEAR(first - started, 4.0f, 0.05f);
    while (f.shake->shaking)
        f.frames(1);
    EXPECT_NEAR(f.now() - first, 0.7f, 0.05f);
    ASSERT_TRUE(f.untilShaking(4));
    // Counted from the start of the first shake, so the rest between the two is 3.5 - 0.7 = 2.8 s.
    EXPECT_NEAR(f.now() - first, 3.5f, 0.05f);
}

TEST(SpecialBall, AMovedSpecialBallJumpsBackOnTheNextFixedStep) {
    ShakingBall f;
    for (bool whileShaking : {false, true}) {
        if (whileShaking) {
            ASSERT_TRUE(f.untilShaking(5));
        }
        f.ball->setPosition({500, 400, 9.9f});
        const auto steps = f.engine.fixedStepCount();
        f.frames(1);
        // Without a fixed step in this frame the ball could not have been put back, and the next
        // check would prove nothing.
        ASSERT_GT(f.engine.fixedStepCount(), steps);
        EXPECT_EQ(f.ball->position(), f.home) << (whileShaking ? "shaking" : "at rest");
    }
}

TEST(SpecialBall, ARowScrollCarriesTheRestPositionAlong) {
    ShakingBall f;
    ASSERT_TRUE(f.untilShaking(5)); // a scroll may come in the middle of a shake
    const Vec3 below{f.home.x, f.home.y - 68.40682f, f.home.z};
    // 0.4 s is 12 frames: the 6 below look at the first half, and the 10 after them go past the
    // end.
    f.scene().tweens().moveTo(f.ball, below, 0.4f, Ease::Linear);
    for (int i = 0; i < 6; ++i) {
        f.frames(1);
        EXPECT_LT(f.ball->position().y, f.home.y) << "frame " << i << ": the scroll is not undone";
    }
    f.frames(10);
    EXPECT_EQ(f.ball->position(), below);
    EXPECT_EQ(f.shake->originalPosition, below);
    // Held at its new place from now on.
    f.ball->setPosition({100, 100, 9.9f});
    f.frames(1);
    EXPECT_EQ(f.ball->position(), below);
}

TEST(SpecialBall, TakenOffItLeavesThePictureAtTheBall) {
    ShakingBall f;
    ASSERT_TRUE(f.untilShaking(5));
    // Two frames in, the 0.7 s shake is still running, so the removal has to clear the offset
    // itself.
    f.frames(2);
    f.ball->removeComponent<SpecialBallBehaviour>();
    EXPECT_EQ(f.picture->offsetX, 0.0f);
    EXPECT_EQ(f.picture->offsetY, 0.0f);
    // Nothing holds the ball any more: a fall moves it for good.
    f.ball->setPosition({10, 10, 9.9f});
    f.frames(2);
    EXPECT_EQ(f.ball->position(), (Vec3{10, 10, 9.9f}));
}

TEST(SpecialBall, ShakingLeavesTheRulesStreamAlone) {
    seedRandom(3);
    // A twin with the same seed: the two first values agree only if nothing drew from the rules
    // stream in between.
    Random expected(3);
    {
        ShakingBall f;
        ASSERT_TRUE(f.untilShaking(5));
        f.frames(30);
    }
    EXPECT_EQ(rulesRandom().value(), expected.value());
}

template <class Spin> void checkSpin(float perStep) {
    EngineFixture f;
    auto* ball = f.scene().create("ball");
    ball->addComponent<Spin>();
    // The baseline is taken after the frame that starts the component, so only whole, counted
    // steps are measured.
    f.frames(1);
    const auto before = f.engine.fixedStepCount();
    const float start = ball->localRotation;
    f.frames(10);
    const auto steps = f.engine.fixedStepCount() - before;
    ASSERT_GT(steps, 10);
    // Compared as directions: 360 degrees apart is the same turn.
    const float apart = std::fmod(std::fabs(ball->localRotation - (start + perStep * float(steps))), 360.0f);
    // Just short of a full turn is also close: 359.9995 apart counts as 0.0005.
    EXPECT_LT(std::min(apart, 360.0f - apart), 1e-3f) << ball->localRotation;
}

TEST(Spin, TheChameleonTurnsTwentyDegreesPerStepCounterClockwise) {
    checkSpin<HameleonBehaviour>(20.0f);
}

TEST(Spin, TheFireballTurnsTwentyDegreesPerStepClockwise) {
    checkSpin<FireBallBehaviour>(-20.0f);
}

TEST(Spin, ALongWaitStaysWithinOneTurn) {
    EngineFixture f;
    auto* ball = f.scene().create("ball");
    ball->addComponent<HameleonBehaviour>();
    // 3000 frames are 100 s, about 5000 steps or 100000 degrees if the angle were never wrapped.
    f.frames(3000);
    EXPECT_LT(std::fabs(ball->localRotation), 360.0f);
}

} // namespace

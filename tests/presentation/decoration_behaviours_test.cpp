// decoration_behaviours_test.cpp -- blinkers, the draggable panel and the ratio scaling.
#include <gtest/gtest.h>

#include "engine/engine_fixture.hpp"
#include "engine/random.hpp"
#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "presentation/auto_scale.hpp"
#include "presentation/blink_behaviour.hpp"
#include "presentation/cr_drag.hpp"

using namespace bg;
using namespace bg::test;

namespace {

// A cosmetic seed whose first blinker starts off (or on): its draws are the repeat time, then 1..9.
std::uint32_t seedStartingOff(bool off) {
    // Has no upper limit: it ends at the first seed that fits, and with odd and even draws both
    // common that takes a few tries.
    for (std::uint32_t s = 1;; ++s) {
        Random r(s);
        // Thrown away in place of the repeat time, so that the next draw lines up with the one
        // that decides the starting state. If the behaviour changes the order of its draws, this
        // must follow.
        r.value();
        // An odd draw starts the blinker off, an even one on.
        if ((r.range(1, 10) % 2 == 1) == off) return s;
    }
}

template <class Blink> struct Blinker : EngineFixture {
    SceneObject* star = nullptr;
    SpriteRenderer* picture = nullptr;
    Blink* blink = nullptr;
    explicit Blinker(bool startsOff) {
        // Nothing may draw from the stream between this and the blinker's own two draws, or the
        // chosen state is lost.
        cosmeticRandom().seed(seedStartingOff(startsOff));
        star = scene().create("star");
        picture = star->addComponent<SpriteRenderer>();
        blink = star->addComponent<Blink>();
        // This frame also runs the first toggle, so a test sees the opposite of the starting
        // state: started off, isOn is already true here.
        frames(1); // started
    }
};

TEST(Blink, StartingOffItBecomesVisibleWithTheFirstCallAtOnce) {
    Blinker<BlinkBehaviour> f(true);
    EXPECT_TRUE(f.blink->isOn) << "the first call has run and turned it on";
    EXPECT_TRUE(f.star->activeSelf());
    const float a0 = f.picture->color.a;
    EXPECT_LT(a0, 0.5f) << "it fades in from nothing";
    // 16 frames are 0.53 s, which is also less than the shortest period of 0.6 s, so the next
    // toggle has not yet begun to fade the picture out again.
    f.frames(16); // past the longest fade
    EXPECT_EQ(f.picture->color.a, 1.0f);
}

TEST(Blink, TheTimerFiresOnWhileTheObjectIsFadedOut) {
    Blinker<BlinkBehaviour> f(false);
    EXPECT_FALSE(f.blink->isOn) << "starting on, the first call fades it out";
    const float period = f.blink->repeatTime;
    EXPECT_GE(period, 0.6f);
    EXPECT_LE(period, 1.6f);
    int toggles = 0, inactiveFrames = 0;
    bool last = f.blink->isOn, wasInactive = false, backAfterInactive = false;
    const float seconds = 6.0f;
    // Six seconds hold at least three periods even at the longest, 1.6 s, so both a fade-out and a
    // return must occur.
    for (int i = 0; i < int(seconds * 30); ++i) {
        f.frames(1);
        if (!f.star->activeSelf()) {
            ++inactiveFrames;
            wasInactive = true;
        } else if (wasInactive) {
            backAfterInactive = true;
        }
        // Looking once per frame misses no toggle, as the shortest period is 18 frames long.
        if (f.blink->isOn != last) ++toggles;
        last = f.blink->isOn;
    }
    EXPECT_GT(inactiveFrames, 0) << "a finished fade-out leaves the object inactive";
    EXPECT_TRUE(backAfterInactive) << "and the next tick brings it back";
    // A period of 1.0 s gives 6 toggles; one more or less depends on where the window falls
    // between ticks.
    EXPECT_NEAR(toggles, int(seconds / period), 1);
}

TEST(Blink, FastBlinkKeepsItsFasterPace) {
    for (bool off : {true, false}) {
        Blinker<FastBlink> f(off);
        EXPECT_GE(f.blink->repeatTime, 0.2f);
        EXPECT_LE(f.blink->repeatTime, 0.4f);
        int toggles = 0;
        bool last = f.blink->isOn;
        // 60 frames are the 2 s used below: 10 toggles at a period of 0.2 s, 5 at 0.4 s.
        for (int i = 0; i < 60; ++i) {
            f.frames(1);
            toggles += f.blink->isOn != last;
            last = f.blink->isOn;
        }
        EXPECT_NEAR(toggles, int(2.0f / f.blink->repeatTime), 1);
    }
}

TEST(Blink, DrawsOnlyFromTheCosmeticStream) {
    seedRandom(11);
    Random expected(11);
    {
        Blinker<BlinkBehaviour> f(true);
        // 3 s is longer than the longest period, so repeated toggles are covered as well as the
        // draws at the start.
        f.frames(90);
    }
    EXPECT_EQ(rulesRandom().value(), expected.value());
}

struct Dragged : EngineFixture {
    SceneObject* panel = nullptr;
    CR_Drag* drag = nullptr;
    Dragged() {
        panel = scene().create("panel");
        // Set before the frame that starts the drag, since the limits lie 2.5 units either side of
        // this place.
        panel->localPosition = {100, 200, 5};
        drag = panel->addComponent<CR_Drag>();
        frames(1);
    }
    // The finger's position stays at 300, 300 whatever the delta, so a panel that moves must have
    // followed the delta.
    void touch(TouchPhase phase, float dx, float dy) {
        // Starting from an empty frame keeps an earlier touch or held button from leaking into
        // this one.
        input = {};
        input.touches.push_back({0, phase, 300, 300, dx, dy});
        frames(1);
    }
    // The mouse gives no delta, so a drag comes from the difference between the positions of two
    // frames.
    void mouse(bool down, float x, float y) {
        input = {};
        input.mouseDown = down;
        input.mouseX = x;
        input.mouseY = y;
        frames(1);
    }
};

TEST(Drag, FollowsTheFingerScaledAndStopsAtTheLimits) {
    Dragged f;
    f.touch(TouchPhase::Moved, 10, -4);
    // A tenth of the finger's way: 10 gives 1 unit, and -4 gives -0.4.
    EXPECT_NEAR(f.panel->position().x, 101.0f, 1e-4f);
    EXPECT_NEAR(f.panel->position().y, 199.6f, 1e-4f);
    // Unlimited, this would carry the panel 30 units; it stops at exactly 2.5 from its start.
    for (int i = 0; i < 30; ++i)
        f.touch(TouchPhase::Moved, 10, -10);
    EXPECT_EQ(f.panel->position(), (Vec3{102.5f, 197.5f, 5}));
    f.touch(TouchPhase::Moved, 50, -50);
    EXPECT_EQ(f.panel->position(), (Vec3{102.5f, 197.5f, 5})) << "no further in that direction";
    f.touch(TouchPhase::Moved, -10, 10);
    // 102.5 - 1: the movement refused at the limit is not stored up and need not be undone first.
    EXPECT_NEAR(f.panel->position().x, 101.5f, 1e-4f) << "back at once the other way";
    for (int i = 0; i < 30; ++i)
        f.touch(TouchPhase::Moved, -10, 10);
    EXPECT_EQ(f.panel->position(), (Vec3{97.5f, 202.5f, 5}));
}

TEST(Drag, OnlyAMovingTouchDrags) {
    Dragged f;
    for (TouchPhase p : {TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Ended, TouchPhase::Canceled})
        f.touch(p, 10, 10);
    EXPECT_EQ(f.panel->position(), (Vec3{100, 200, 5}));
}

TEST(Drag, TheHeldMouseDragsToo) {
    Dragged f;
    f.mouse(true, 300, 300); // the press itself moves nothing
    EXPECT_EQ(f.panel->position(), (Vec3{100, 200, 5}));
    f.mouse(true, 310, 295);
    EXPECT_NEAR(f.panel->position().x, 101.0f, 1e-4f);
    EXPECT_NEAR(f.panel->position().y, 199.5f, 1e-4f);
    f.mouse(false, 400, 400); // released: a move without the button drags nothing
    // The first released frame covers the jump from the last held position, this one a move
    // between two released frames.
    f.mouse(false, 500, 500);
    EXPECT_NEAR(f.panel->position().x, 101.0f, 1e-4f);
    EXPECT_EQ(f.panel->position().z, 5.0f);
}

struct ScaleCase {
    int w, h;
    double threshold;
    float scale; // expected, from a start of 2
};

class RatioScaling : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(RatioScaling, GrowsByTheMissingFactorOnly) {
    const ScaleCase c = GetParam();
    EngineFixture f;
    f.platform.setScreenSize(c.w, c.h);
    auto* o = f.scene().create("logo");
    o->localScale = {2, 2, 1};
    auto* a = o->addComponent<AutoScale>();
    // Set after the component is added but before the first frame, which is when the scale is
    // worked out.
    a->ThresholdRatioScaling = c.threshold;
    f.frames(1);
    EXPECT_FLOAT_EQ(o->localScale.x, c.scale);
    EXPECT_FLOAT_EQ(o->localScale.y, c.scale);
    EXPECT_EQ(o->localScale.z, 1.0f);
}

// In the narrow case 720 / 1600 is 0.45 and 0.75 / 0.45 is about 1.667. That factor is the whole
// expected scale: it replaces the start of 2 and is not multiplied by it. With a width of 0 the
// ratio is 0 and the factor would be infinite, so the scale stays as it was.
INSTANTIATE_TEST_SUITE_P(Screens, RatioScaling,
                         ::testing::Values(ScaleCase{768, 1024, 0.75, 2}, // equal to the threshold
                                           ScaleCase{768, 1024, 0.5, 2},  // wider than the threshold
                                           ScaleCase{720, 1600, 0.75, float(0.75 / (720.0 / 1600.0))},
                                           ScaleCase{768, 0, 0.75, 2}, // no height: nothing to divide by
                                           ScaleCase{0, 1024, 0.75, 2}));

} // namespace

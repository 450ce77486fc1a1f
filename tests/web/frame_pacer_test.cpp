// frame_pacer_test.cpp -- 30 game frames a second from any display rate, no burst and no jump after a stall.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/web/frame_pacer.hpp"

namespace bg::test {
namespace {

struct DisplayRun {
    int gameFrames = 0;
    double longestGap = 0; // display seconds between two game frames
    double clock = 0;
};

// Drives a pacer with a display of the given rate for `seconds`, each refresh late by up to `jitter` seconds.
DisplayRun display(FramePacer& pacer, double hz, double seconds, double jitter = 0, double start = 100.0,
                   unsigned seed = 3) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> late(0, jitter);
    DisplayRun r;
    double lastFrame = -1;
    const long refreshes = std::lround(seconds * hz);
    for (long i = 0; i < refreshes; ++i) {
        const double t = start + double(i) / hz + (jitter > 0 ? late(random) : 0);
        if (pacer.animationFrame(t)) {
            ++r.gameFrames;
            if (lastFrame >= 0 && t - lastFrame > r.longestGap) r.longestGap = t - lastFrame;
            lastFrame = t;
        }
    }
    r.clock = pacer.clock();
    return r;
}

TEST(FramePacer, ThirtyGameFramesASecondAtEveryDisplayRate) {
    struct Case {
        double hz, jitter;
    };
    const std::vector<Case> cases = {{30, 0},      {50, 0},     {60, 0},      {60, 0.002},
                                     {75, 0.001},  {90, 0.001}, {120, 0},     {120, 0.002},
                                     {144, 0.001}, {165, 0},    {240, 0.001}, {45, 0.001}};
    for (const Case& c : cases) {
        FramePacer pacer(30);
        const DisplayRun r = display(pacer, c.hz, 10.0, c.jitter);
        // Ten seconds: 300 frames, give or take the one at either end.
        EXPECT_NEAR(r.gameFrames, 300, 1) << c.hz << " Hz, jitter " << c.jitter;
        // Never a frame skipped: the longest wait is one game period plus one refresh.
        EXPECT_LE(r.longestGap, 1.0 / 30 + 1.0 / c.hz + c.jitter + 1e-9) << c.hz << " Hz";
    }
}

TEST(FramePacer, FrameLengthsAddUpToTheClock) {
    FramePacer pacer(30);
    double sum = 0;
    for (int i = 0; i < 600; ++i)
        if (pacer.animationFrame(i / 120.0)) sum += pacer.frameSeconds();
    EXPECT_NEAR(sum, pacer.clock(), 1.0 / 30 + 1e-9) << "every game frame hands on the time since the last";
    EXPECT_NEAR(pacer.clock(), 599 / 120.0, 1e-9) << "short gaps count in full";
}

TEST(FramePacer, AHiddenTabResumesWithoutAJumpOrABurst) {
    FramePacer pacer(30, 0.1);
    display(pacer, 120, 2.0);
    const double before = pacer.clock();
    const auto framesBefore = pacer.gameFrames();
    // A minute with no animation frames at all, then the display comes back.
    ASSERT_TRUE(pacer.animationFrame(100.0 + 62.0));
    EXPECT_NEAR(pacer.clock() - before, 0.1, 1e-9) << "the gap counts as the cap, not as a minute";
    EXPECT_GT(pacer.frameSeconds(), 0.1);
    EXPECT_LE(pacer.frameSeconds(), 0.1 + 1.0 / 30 + 1e-9);
    // The next second runs at the usual rate, not faster to catch up.
    int frames = 0;
    for (int i = 1; i <= 120; ++i)
        if (pacer.animationFrame(162.0 + i / 120.0)) ++frames;
    EXPECT_NEAR(frames, 30, 1);
    EXPECT_EQ(pacer.gameFrames(), framesBefore + 1 + frames);
}

TEST(FramePacer, ASlowDisplayRunsAFrameEveryRefreshButNeverTwo) {
    // 20 Hz: every refresh runs one game frame, each as long as the refresh.
    FramePacer pacer(30);
    for (int i = 0; i < 40; ++i) {
        EXPECT_TRUE(pacer.animationFrame(i / 20.0)) << "refresh " << i;
        if (i > 0) {
            EXPECT_NEAR(pacer.frameSeconds(), 0.05, 1e-9);
        }
    }
}

TEST(FramePacer, TimeGoingBackwardsOrNotANumberCountsAsNoTime) {
    FramePacer pacer(30);
    ASSERT_TRUE(pacer.animationFrame(5.0));
    pacer.animationFrame(5.01);
    const double at = pacer.clock();
    pacer.animationFrame(4.0);
    EXPECT_EQ(pacer.clock(), at);
    pacer.animationFrame(std::nan(""));
    EXPECT_EQ(pacer.clock(), at);
    // After a step back, time goes on from the new reading.
    pacer.animationFrame(4.02);
    EXPECT_NEAR(pacer.clock(), at + 0.02, 1e-9);
}

} // namespace
} // namespace bg::test

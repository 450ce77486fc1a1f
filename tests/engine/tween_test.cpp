/*
 * Drives the scene's tweens frame by frame at 1/30 s and checks their values, their completion
 * callbacks and how they are stopped or finished early. Each tween belongs to a scene object,
 * which is what stopAll and finishTagged select by and whose destruction ends it. Callbacks write
 * into locals of the test, so those must outlive the frames that are run.
 */
#include <gtest/gtest.h>

#include "engine/engine_fixture.hpp"

using namespace bg;
using namespace bg::test;

TEST(Tweens, ValueEndsExactlyAndCompletesOnceInCreationOrder) {
    EngineFixture f;
    auto* obj = f.scene().create("o");
    std::vector<std::string> order;
    std::vector<float> values;
    TweenSpec slow;
    slow.from = 0.25f;
    slow.to = 0.8f;
    slow.time = 0.32f;
    slow.onStep = [&](float v) { values.push_back(v); };
    slow.onComplete = [&] { order.push_back("slow"); };
    TweenSpec fast;
    // Due slightly before slow, yet inside the same frame: 0.31 s and 0.32 s both fall between
    // frame 9 (0.3 s) and frame 10.
    fast.time = 0.31f;
    fast.onComplete = [&] { order.push_back("fast"); };
    TweenSpec delayed;
    delayed.time = 0.12f;
    // The delay counts before the running time, so this one ends at 0.2 + 0.12 = 0.32 s.
    delayed.delay = 0.2f;
    delayed.onComplete = [&] { order.push_back("delayed"); };
    f.scene().tweens().value(obj, slow);
    f.scene().tweens().value(obj, fast);
    f.scene().tweens().value(obj, delayed);
    f.frames(20);
    // All three end in frame 10 (t = 0.333): completions follow creation order.
    EXPECT_EQ(order, (std::vector<std::string>{"slow", "fast", "delayed"}));
    ASSERT_FALSE(values.empty());
    // Compared exactly: the last step must deliver the end value itself, not an eased value close
    // to it.
    EXPECT_EQ(values.back(), 0.8f);
    // The first step already shows progress; the start value is not reported.
    EXPECT_GT(values.front(), 0.25f);
    for (std::size_t i = 1; i < values.size(); ++i)
        EXPECT_GE(values[i], values[i - 1]);
    EXPECT_EQ(f.scene().tweens().count(), 0u);
}

TEST(Tweens, StopAllOfOneObjectLeavesOthers) {
    EngineFixture f;
    auto* a = f.scene().create("a");
    auto* b = f.scene().create("b");
    f.scene().tweens().moveTo(a, {100, 0, 0}, 0.5f);
    f.scene().tweens().moveTo(b, {100, 0, 0}, 0.5f, Ease::Linear);
    f.frames(3);
    f.scene().tweens().stopAll(a);
    // Taken after 0.1 s of a 0.5 s move, so a is under way; the check that it exceeds 0 proves the
    // tween had run at all.
    const float stoppedAt = a->position().x;
    f.frames(30);
    EXPECT_EQ(a->position().x, stoppedAt);
    EXPECT_GT(stoppedAt, 0);
    EXPECT_EQ(b->position().x, 100);
}

TEST(Tweens, OfADestroyedObjectStopQuietly) {
    EngineFixture f;
    auto* a = f.scene().create("a");
    bool completed = false;
    f.scene().tweens().moveTo(a, {100, 0, 0}, 0.5f, Ease::Linear, 0, [&] { completed = true; });
    f.frames(2);
    f.scene().destroy(a);
    // Well past the 0.5 s the move would have taken, so a completion would have shown by now.
    f.frames(30);
    EXPECT_FALSE(completed);
    EXPECT_EQ(f.scene().tweens().count(), 0u);
}

TEST(Tweens, MoveEaseOutIsFastFirstAndPathPassesItsPoints) {
    EngineFixture f;
    auto* a = f.scene().create("a");
    f.scene().tweens().moveTo(a, {300, 0, 0}, 1.0f);
    f.frames(15);
    // Half of the 1 s has passed; a linear move would be at 150.
    EXPECT_GT(a->position().x, 250) << "exponential ease-out covers most of the way in half the time";
    f.frames(30);
    EXPECT_EQ(a->position().x, 300);

    const std::vector<Vec3> pts{{0, 0, 0}, {100, 200, 0}, {200, 0, 0}};
    // Three points make two equal spans, so 0.5 falls exactly on the middle point.
    EXPECT_EQ(catmullRom(pts, 0.5f).x, 100);
    EXPECT_EQ(catmullRom(pts, 0.5f).y, 200);
    EXPECT_EQ(catmullRom(pts, 1.0f).x, 200);
}

TEST(Tweens, PunchScaleReturnsToTheScaleItStartedFrom) {
    EngineFixture f;
    auto* a = f.scene().create("a");
    a->localScale = {2, 2, 1};
    f.scene().tweens().punchScale(a, {0.5f, 0.5f, 0}, 0.5f);
    float maxSeen = 0;
    // Sampled every frame because the peak lies inside the punch; 20 frames outlast its 0.5 s, so
    // the last sample is the settled scale.
    for (int i = 0; i < 20; ++i) {
        f.frames(1);
        maxSeen = std::max(maxSeen, a->localScale.x);
    }
    EXPECT_GT(maxSeen, 2.1f);
    EXPECT_EQ(a->localScale.x, 2);
}

TEST(Tweens, FinishingATagRunsItsTweensToTheirEndAtOnce) {
    EngineFixture f;
    auto* obj = f.scene().create("o");
    auto* other = f.scene().create("other");
    std::vector<float> pop, fade, otherPop;
    int completed = 0;
    // Builds specs that differ only in target list, tag and delay. The list is captured by
    // reference, so two tweens can record into the same one, and all of them share the completion
    // counter.
    auto spec = [&](std::vector<float>& into, const char* tag, float delay) {
        TweenSpec s;
        s.from = 0.5f;
        s.to = 1.25f;
        s.time = 0.4f;
        s.delay = delay;
        // This ease overshoots 1.25 before settling, so ending on exactly 1.25 shows the tween was
        // taken to its end.
        s.ease = Ease::EaseOutBack;
        s.tag = tag;
        s.onStep = [&into](float v) { into.push_back(v); };
        s.onComplete = [&completed] { ++completed; };
        return s;
    };
    f.scene().tweens().value(obj, spec(pop, "pop", 0));
    f.scene().tweens().value(obj, spec(pop, "pop", 0.3f)); // still waiting out its delay
    f.scene().tweens().value(obj, spec(fade, "fade", 0));
    f.scene().tweens().value(other, spec(otherPop, "pop", 0));
    // At 0.067 s the first pop tween is running and the second is still waiting for 0.3 s.
    f.frames(2);
    const std::size_t fadeSteps = fade.size(), otherSteps = otherPop.size();
    f.scene().tweens().finishTagged(obj, "pop");
    ASSERT_FALSE(pop.empty());
    EXPECT_EQ(pop.back(), 1.25f) << "the last step is the end value";
    EXPECT_EQ(completed, 2) << "both of the tag's tweens completed, the waiting one too";
    EXPECT_FALSE(f.scene().tweens().anyRunning(obj, "pop"));
    EXPECT_TRUE(f.scene().tweens().anyRunning(obj, "fade")) << "another tag runs on";
    EXPECT_TRUE(f.scene().tweens().anyRunning(other, "pop")) << "so does another object's";
    const std::size_t popSteps = pop.size();
    f.frames(20);
    EXPECT_EQ(pop.size(), popSteps) << "finished tweens step no more";
    EXPECT_GT(fade.size(), fadeSteps);
    EXPECT_GT(otherPop.size(), otherSteps);
    // The 22 frames in all make 0.73 s, past the 0.4 s of fade and otherPop, so those two add
    // their completions to the earlier two.
    EXPECT_EQ(completed, 4);
}

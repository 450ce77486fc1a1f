// skeleton_test.cpp -- keyed poses over game time, loops and held ends, restarts, and slot attachments.
#include <gtest/gtest.h>

#include "base/log.hpp"
#include "engine/engine_fixture.hpp"
#include "engine/skeleton.hpp"
#include "engine/visuals.hpp"

using namespace bg;
using namespace bg::test;

namespace {

bool loggedError(const std::string& part) {
    for (const auto& l : logLines())
        if (l.error && l.text.find(part) != std::string::npos) return true;
    return false;
}

// A root with an arm under a body, and a slot object two levels down, as a character is built.
struct Rig : EngineFixture {
    SceneObject* root = scene().create("character");
    SceneObject* body = scene().create("body", root);
    SceneObject* arm = scene().create("arm", body);
    SceneObject* holder = scene().create("holder", root);
    SceneObject* held = scene().create("held", holder);
    SkeletonAnimation* skeleton = root->addComponent<SkeletonAnimation>();
    SpriteCollection atlas;
    Rig() {
        atlas.add({"empty", 10, 10});
        atlas.add({"ball3", 79, 79});
        held->addComponent<SpriteRenderer>()->setSprite(&atlas, "empty");
        clearLog();
    }
};

constexpr float kTolerance = 1e-3f; // frames of 1/30 s accumulate in floats

TEST(Skeleton, RotationOffsetAndScaleInterpolateBetweenKeys) {
    Rig r;
    r.arm->localRotation = 10; // keys are relative to the rest pose
    r.arm->localPosition = {20, 30, 0.5f};
    r.arm->localScale = {2, 2, 1};
    // Keys out of order on purpose: they are sorted by time.
    r.skeleton->addAnimation(
        "wave", 2,
        {{"arm", {{1.5f, -30}, {0, 0}, {0.5f, 90}}, {{0, 0, 0}, {1, 10, -20}}, {{0, 1, 1}, {1, 2, 0.5f}}}});
    ASSERT_TRUE(r.skeleton->play("wave", false));
    struct Case {
        int frames; // since the start
        float rotation, x, y, scaleX, scaleY;
    };
    const Case cases[] = {
        {0, 10, 20, 30, 2, 2},            // the first instant shows at once
        {3, 10 + 18, 21, 28, 2.2f, 1.9f}, // 0.1 s
        {15, 10 + 90, 25, 20, 3, 1.5f},   // 0.5 s, on a key
        {30, 10 + 30, 30, 10, 4, 1},      // 1.0 s: half-way from 90 to -30; the offset/scale keys end here
        {45, 10 - 30, 30, 10, 4, 1},      // 1.5 s, the last key
        {54, 10 - 30, 30, 10, 4, 1},      // 1.8 s: past the last key it holds
    };
    int done = 0;
    for (const auto& c : cases) {
        r.frames(c.frames - done);
        done = c.frames;
        SCOPED_TRACE(c.frames);
        EXPECT_NEAR(r.arm->localRotation, c.rotation, kTolerance);
        EXPECT_NEAR(r.arm->localPosition.x, c.x, kTolerance);
        EXPECT_NEAR(r.arm->localPosition.y, c.y, kTolerance);
        EXPECT_EQ(r.arm->localPosition.z, 0.5f);
        EXPECT_NEAR(r.arm->localScale.x, c.scaleX, kTolerance);
        EXPECT_NEAR(r.arm->localScale.y, c.scaleY, kTolerance);
        EXPECT_EQ(r.arm->localScale.z, 1);
    }
}

TEST(Skeleton, UnkeyedChannelsAndBonesAreLeftAlone) {
    Rig r;
    r.body->localPosition = {5, 6, 0};
    r.skeleton->addAnimation("turn", 1, {{"arm", {{0, 0}, {1, 60}}, {}, {}}});
    r.skeleton->play("turn", true);
    r.body->localPosition = {7, 8, 0}; // someone else moves the body
    r.arm->localPosition = {1, 2, 0};
    r.frames(15);
    EXPECT_NEAR(r.arm->localRotation, 30, kTolerance);
    EXPECT_EQ(r.arm->localPosition, (Vec3{1, 2, 0}));
    EXPECT_EQ(r.body->localPosition, (Vec3{7, 8, 0}));
}

TEST(Skeleton, LoopingWrapsAroundItsLength) {
    Rig r;
    int completions = 0;
    r.skeleton->onComplete = [&](const std::string&) { ++completions; };
    r.skeleton->addAnimation("spin", 1, {{"arm", {{0, 0}, {1, 100}}, {}, {}}});
    r.skeleton->play("spin", true);
    struct Case {
        int frames;
        float rotation;
    };
    const Case cases[] = {{15, 50}, {36, 20}, {45, 50}, {66, 20}, {99, 30}};
    int done = 0;
    for (const auto& c : cases) {
        r.frames(c.frames - done);
        done = c.frames;
        SCOPED_TRACE(c.frames);
        EXPECT_NEAR(r.arm->localRotation, c.rotation, 0.01f);
        EXPECT_LT(r.skeleton->animationTime(), 1.0f);
    }
    EXPECT_EQ(r.skeleton->currentAnimation(), "spin");
    EXPECT_FALSE(r.skeleton->complete());
    EXPECT_EQ(completions, 0) << "a loop never completes";
}

TEST(Skeleton, NonLoopingHoldsItsLastPoseAndCompletesOnce) {
    Rig r;
    std::vector<std::string> completed;
    r.skeleton->onComplete = [&](const std::string& name) { completed.push_back(name); };
    r.skeleton->addAnimation("throw", 0.5f, {{"arm", {{0, 0}, {0.5f, 40}}, {}, {}}});
    r.skeleton->play("throw", false);
    r.frames(14); // 0.467 s
    EXPECT_FALSE(r.skeleton->complete());
    EXPECT_TRUE(completed.empty());
    r.frames(2); // past 0.5 s
    EXPECT_TRUE(r.skeleton->complete());
    EXPECT_EQ(completed, std::vector<std::string>{"throw"});
    r.frames(60);
    EXPECT_EQ(completed.size(), 1u) << "once, not every frame after the end";
    EXPECT_FLOAT_EQ(r.arm->localRotation, 40);
    EXPECT_FLOAT_EQ(r.skeleton->animationTime(), 0.5f);
    EXPECT_EQ(r.skeleton->currentAnimation(), "throw");
    // Played again, it runs again and completes again.
    r.skeleton->play("throw", false);
    EXPECT_FLOAT_EQ(r.arm->localRotation, 0);
    r.frames(16);
    EXPECT_EQ(completed.size(), 2u);
}

TEST(Skeleton, CompletionMayStartTheNextAnimation) {
    // The throw hands over to the idle loop from its own completion.
    Rig r;
    int calls = 0;
    r.skeleton->addAnimation("throw", 0.2f, {{"arm", {{0, 0}, {0.2f, 90}}, {}, {}}});
    r.skeleton->addAnimation("idle", 1, {{"arm", {{0, -10}, {0.5f, 10}, {1, -10}}, {}, {}}});
    r.skeleton->onComplete = [&](const std::string& name) {
        ++calls;
        EXPECT_EQ(name, "throw");
        r.skeleton->play("idle", true);
    };
    r.skeleton->play("throw", false);
    for (int i = 0; i < 10 && calls == 0; ++i)
        r.frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(r.engine.frameCount(), 6) << "0.2 s";
    EXPECT_EQ(r.skeleton->currentAnimation(), "idle");
    EXPECT_TRUE(r.skeleton->looping());
    EXPECT_FLOAT_EQ(r.arm->localRotation, -10) << "idle from its start";
    r.frames(60);
    EXPECT_EQ(calls, 1);
}

TEST(Skeleton, PlayingReplacesTheCurrentAnimationFromItsStart) {
    Rig r;
    r.arm->localRotation = 5;
    r.body->localScale = {1, 1, 1};
    r.skeleton->addAnimation("a", 2,
                             {{"arm", {{0, 0}, {2, 60}}, {}, {}}, {"body", {}, {}, {{0, 1, 1}, {2, 3, 3}}}});
    r.skeleton->addAnimation("b", 1, {{"arm", {{0, 20}, {1, 40}}, {}, {}}});
    r.skeleton->play("a", true);
    r.frames(30);
    EXPECT_NEAR(r.arm->localRotation, 5 + 30, kTolerance);
    // The same animation again: back to its first instant at once, then on from there.
    r.skeleton->play("a", true);
    EXPECT_FLOAT_EQ(r.skeleton->animationTime(), 0);
    EXPECT_FLOAT_EQ(r.arm->localRotation, 5);
    r.frames(3);
    EXPECT_NEAR(r.arm->localRotation, 5 + 3, kTolerance);
    // Another one: what only the old one keyed goes back to rest.
    r.skeleton->play("b", false);
    EXPECT_EQ(r.skeleton->currentAnimation(), "b");
    EXPECT_FALSE(r.skeleton->looping());
    EXPECT_FLOAT_EQ(r.arm->localRotation, 5 + 20);
    EXPECT_EQ(r.body->localScale, (Vec3{1, 1, 1}));
    // An unknown one is refused and the current one goes on.
    EXPECT_FALSE(r.skeleton->play("nope", true));
    EXPECT_TRUE(loggedError("nope"));
    EXPECT_EQ(r.skeleton->currentAnimation(), "b");
    r.frames(15);
    EXPECT_NEAR(r.arm->localRotation, 5 + 30, kTolerance);
}

TEST(Skeleton, PlayedFromAnUpdateShowsItsFirstInstantThatFrame) {
    // A controller that starts the animation in its update: the frame it starts in does not advance it,
    // whichever of the two updates runs first.
    Rig r;
    auto* probe = r.scene().create("controller")->addComponent<Probe>();
    // Updates run in creation order: one skeleton before the controller, one after it.
    auto* late = r.scene().create("late");
    auto* lateArm = r.scene().create("arm", late);
    auto* lateSkeleton = late->addComponent<SkeletonAnimation>();
    for (auto* sk : {r.skeleton, lateSkeleton})
        sk->addAnimation("a", 1, {{"arm", {{0, 0}, {1, 30}}, {}, {}}});
    probe->onUpdate = [&] {
        if (probe->updates != 2) return;
        r.skeleton->play("a", false);
        lateSkeleton->play("a", false);
    };
    r.frames(2);
    EXPECT_FLOAT_EQ(r.arm->localRotation, 0);
    EXPECT_FLOAT_EQ(lateArm->localRotation, 0);
    r.frames(3);
    EXPECT_NEAR(r.arm->localRotation, 3, kTolerance);
    EXPECT_NEAR(lateArm->localRotation, 3, kTolerance);
}

TEST(Skeleton, LengthsAsRegistered) {
    Rig r;
    r.skeleton->addAnimation("throw", 0.6f, {});
    r.skeleton->addAnimation("iddle1", 2, {});
    r.skeleton->addAnimation("broken", -1, {});
    EXPECT_FLOAT_EQ(r.skeleton->animationLength("throw"), 0.6f);
    EXPECT_FLOAT_EQ(r.skeleton->animationLength("iddle1"), 2);
    EXPECT_FLOAT_EQ(r.skeleton->animationLength("broken"), 0);
    EXPECT_FALSE(loggedError("missing"));
    EXPECT_FLOAT_EQ(r.skeleton->animationLength("missing"), 0);
    EXPECT_TRUE(loggedError("missing"));
    EXPECT_EQ(r.skeleton->currentAnimation(), "");
}

TEST(Skeleton, SlotAttachmentIsTheSpriteOfItsObject) {
    Rig r;
    r.skeleton->addSlot("bubble", "held");
    EXPECT_EQ(r.skeleton->attachment("bubble"), "empty");
    EXPECT_TRUE(r.skeleton->setAttachment("bubble", "ball3"));
    EXPECT_EQ(r.skeleton->attachment("bubble"), "ball3");
    const auto* sr = r.held->getComponent<SpriteRenderer>();
    EXPECT_EQ(sr->definition(), "ball3");
    EXPECT_EQ(sr->collection(), &r.atlas);
    EXPECT_EQ(sr->frameWidth(), 79) << "shown from the same collection";
    EXPECT_TRUE(r.skeleton->setAttachment("bubble", "empty"));
    EXPECT_EQ(r.skeleton->attachment("bubble"), "empty");
}

TEST(Skeleton, UnknownSlotsAndSlotsWithoutASpriteAreRefused) {
    Rig r;
    r.skeleton->addSlot("bare", "holder"); // an object without a sprite renderer
    EXPECT_FALSE(r.skeleton->setAttachment("nothing", "ball3"));
    EXPECT_EQ(r.skeleton->attachment("nothing"), "");
    EXPECT_TRUE(loggedError("nothing"));
    EXPECT_FALSE(r.skeleton->setAttachment("bare", "ball3"));
    EXPECT_EQ(r.skeleton->attachment("bare"), "");
    EXPECT_EQ(r.held->getComponent<SpriteRenderer>()->definition(), "empty");
}

} // namespace

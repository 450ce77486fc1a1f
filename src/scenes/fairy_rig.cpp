// fairy_rig.cpp -- the fairy who throws the balls: her parts parented at their joints, her idle and throw
// animations, and the "bubble" slot that shows the next ball.
#include "scenes/fairy_rig.hpp"

#include "engine/skeleton.hpp"
#include "presentation/scene_kit.hpp"

namespace bg {

namespace {

// Angles are counter-clockwise; the launcher is to her left, so "forward" is a positive turn.
BoneTimeline turn(const std::string& bone, std::vector<AngleKey> keys) {
    return {bone, std::move(keys), {}, {}};
}

// Two seconds of hovering: breathing twice, four wing beats, a slow sway that the head and legs follow late.
std::vector<BoneTimeline> idleKeys() {
    BoneTimeline body = turn("body", {{0, 0}, {0.5f, 2}, {1, 0}, {1.5f, -2}, {2, 0}});
    body.offset = {{0, 0, 0}, {1, 0, 4}, {2, 0, 0}};
    body.scale = {{0, 1, 1}, {0.5f, 1.015f, 1.03f}, {1, 1, 1}, {1.5f, 1.015f, 1.03f}, {2, 1, 1}};
    // A beat folds the wing down and narrows it, as if seen edge-on for a moment.
    BoneTimeline wingL = turn("wingL", {});
    BoneTimeline wingR = turn("wingR", {});
    for (int i = 0; i <= 8; ++i) {
        const float t = 0.25f * float(i);
        const bool down = i % 2 == 1;
        wingL.rotation.push_back({t, down ? 12.0f : 0.0f});
        wingR.rotation.push_back({t, down ? -12.0f : 0.0f});
        wingL.scale.push_back({t, down ? 0.82f : 1.0f, 1});
        wingR.scale.push_back({t, down ? 0.82f : 1.0f, 1});
    }
    BoneTimeline bubble{"bubble", {}, {{0, 0, 0}, {1, 0, 3}, {2, 0, 0}}, {}};
    return {body,
            wingL,
            wingR,
            turn("head", {{0, 0}, {0.6f, 3}, {1.4f, -3}, {2, 0}}),
            turn("armL", {{0, 0}, {1, -5}, {2, 0}}),
            turn("armR", {{0, 0}, {1, 5}, {2, 0}}),
            turn("legs", {{0, -2}, {1, 3}, {2, -2}}),
            bubble};
}

// 0.6 s: she reaches up to the bubble leaning back, swings the right arm over and forward towards the
// launcher leaning into it, then settles.
std::vector<BoneTimeline> throwKeys() {
    BoneTimeline body = turn("body", {{0, 0}, {0.15f, -4}, {0.3f, 8}, {0.45f, 3}, {0.6f, 0}});
    body.offset = {{0, 0, 0}, {0.15f, 2, 1}, {0.3f, -4, 2}, {0.6f, 0, 0}};
    return {body,
            turn("armR", {{0, 0}, {0.15f, 80}, {0.3f, -70}, {0.42f, -40}, {0.6f, 0}}),
            turn("armL", {{0, 0}, {0.15f, 10}, {0.3f, -20}, {0.6f, 0}}),
            turn("head", {{0, 0}, {0.15f, -3}, {0.3f, 6}, {0.6f, 0}}),
            turn("legs", {{0, 0}, {0.3f, -6}, {0.6f, 0}}),
            turn("wingL", {{0, 0}, {0.1f, 15}, {0.2f, 0}, {0.3f, 15}, {0.4f, 0}}),
            turn("wingR", {{0, 0}, {0.1f, -15}, {0.2f, 0}, {0.3f, -15}, {0.4f, 0}})};
}

} // namespace

SceneObject* buildFairy(Scene& s) {
    auto* fairy = s.create("fairy");
    // Each part's joint is the centre of its image; the offsets put the joints where they belong.
    auto* body = kit::sprite(s, "body", "fairy_body", {0, 0, 0}, fairy);
    // Wings and legs behind the body, arms in front, the head on top.
    kit::sprite(s, "wingL", "fairy_wing_l", {-6, 32, 0.3f}, body);
    kit::sprite(s, "wingR", "fairy_wing_r", {6, 32, 0.3f}, body);
    kit::sprite(s, "legs", "fairy_legs", {0, -12, 0.1f}, body);
    kit::sprite(s, "armL", "fairy_arm_l", {-20, 36, -0.1f}, body);
    kit::sprite(s, "armR", "fairy_arm_r", {20, 36, -0.1f}, body);
    kit::sprite(s, "head", "fairy_head", {0, 48, -0.2f}, body);
    auto* bubble = kit::sprite(s, "bubble", "bubble", {-92, 96, -0.3f}, fairy);
    auto* ball = kit::sprite(s, "bubbleBall", "empty", {7, 4, -0.1f}, bubble);
    ball->localScale = {0.85f, 0.85f, 1};

    auto* skeleton = fairy->addComponent<SkeletonAnimation>();
    skeleton->addAnimation("iddle1", 2.0f, idleKeys());
    skeleton->addAnimation("throw", 0.6f, throwKeys());
    skeleton->addSlot("bubble", "bubbleBall");
    // She hovers from the moment the scene shows; the game switches to "throw" and back as balls come.
    skeleton->play("iddle1", true);
    return fairy;
}

} // namespace bg

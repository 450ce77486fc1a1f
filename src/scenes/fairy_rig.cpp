#include "scenes/fairy_rig.hpp"

#include "presentation/scene_kit.hpp"

namespace bg {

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
    auto* bubble = kit::sprite(s, "bubble", "bubble", {90, 110, -0.3f}, fairy);
    auto* ball = kit::sprite(s, "bubbleBall", "empty", {7, 4, -0.1f}, bubble);
    ball->localScale = {0.85f, 0.85f, 1};
    return fairy;
}

} // namespace bg

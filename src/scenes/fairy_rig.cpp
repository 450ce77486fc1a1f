#include "scenes/fairy_rig.hpp"

#include "presentation/scene_kit.hpp"

namespace bg {

SceneObject* buildFairy(Scene& s) {
    auto* fairy = s.create("fairy");
    // Each part's joint is the centre of its image; the offsets put the joints where they belong.
    auto* body = kit::sprite(s, "body", "fairy_body", {0, 0, 0}, fairy);
    kit::sprite(s, "wingL", "fairy_wing_l", {-18, 30, 0.3f}, body);
    kit::sprite(s, "wingR", "fairy_wing_r", {18, 30, 0.3f}, body);
    kit::sprite(s, "legs", "fairy_legs", {0, -10, 0.1f}, body);
    kit::sprite(s, "head", "fairy_head", {0, 62, -0.1f}, body);
    kit::sprite(s, "armL", "fairy_arm_l", {-26, 40, -0.2f}, body);
    kit::sprite(s, "armR", "fairy_arm_r", {26, 40, -0.2f}, body);
    auto* bubble = kit::sprite(s, "bubble", "bubble", {78, 92, -0.3f}, fairy);
    auto* ball = kit::sprite(s, "bubbleBall", "empty", {0, 4, -0.1f}, bubble);
    ball->localScale = {0.8f, 0.8f, 1};
    return fairy;
}

} // namespace bg

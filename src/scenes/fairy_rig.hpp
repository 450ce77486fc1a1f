// fairy_rig.hpp -- the fairy who throws the balls: her parts, parented at their joints.
#pragma once

namespace bg {
class Scene;
class SceneObject;
// Builds "fairy" with its parts and the "bubble" slot (child "bubbleBall" shows the next ball).
SceneObject* buildFairy(Scene& scene);
} // namespace bg

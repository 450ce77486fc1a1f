// cr_drag.hpp -- a panel that follows the finger (or the held mouse) a little, within limits around the
// place it started at; its depth never changes.
#pragma once
#include "base/math.hpp"
#include "engine/component.hpp"
#include "engine/life.hpp"
#include "engine/scene_object.hpp"

namespace bg {

class CR_Drag : public Component {
  public:
    void start() override;
    void update() override;

    float _horizontalLimit = 2.5f;
    float _verticalLimit = 2.5f;
    float dragSpeed = 0.1f; // stage units per screen pixel of finger movement
    Ref<SceneObject> cachedTransform;
    Vec3 startingPos;
};

} // namespace bg

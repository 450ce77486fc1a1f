// spin_behaviours.hpp -- the chameleon and the fireball turn while they wait in the launcher and fly:
// 20 degrees per fixed step, the chameleon counter-clockwise and the fireball clockwise.
#pragma once
#include "engine/component.hpp"

namespace bg {

class SceneObject;

class HameleonBehaviour : public Component {
  public:
    static constexpr float kDegreesPerStep = 20.0f;
    void fixedUpdate() override;
};

class FireBallBehaviour : public Component {
  public:
    static constexpr float kDegreesPerStep = -20.0f;
    void fixedUpdate() override;
};

// Turns an object about z by `degrees`, kept within one turn so that a long wait never loses precision.
void spinBy(SceneObject* object, float degrees);

} // namespace bg

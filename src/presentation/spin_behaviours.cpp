// spin_behaviours.cpp -- one turn step per fixed step.
#include "presentation/spin_behaviours.hpp"

#include <cmath>

#include "engine/scene_object.hpp"

namespace bg {

// fmod keeps the sign of the sum: 350 + 20 gives 10, while -350 - 20 gives -10, so clockwise
// angles stay negative.
void spinBy(SceneObject* object, float degrees) {
    if (!object) return;
    object->localRotation = std::fmod(object->localRotation + degrees, 360.0f);
}

void HameleonBehaviour::fixedUpdate() {
    spinBy(gameObject(), kDegreesPerStep);
}

void FireBallBehaviour::fixedUpdate() {
    spinBy(gameObject(), kDegreesPerStep);
}

} // namespace bg

// cr_drag.cpp -- per frame: the pointer's movement since the last frame, scaled and clamped.
#include "presentation/cr_drag.hpp"

#include <algorithm>

#include "engine/engine.hpp"

namespace bg {

void CR_Drag::start() {
    cachedTransform = Ref<SceneObject>(gameObject());
    startingPos = gameObject()->position();
}

void CR_Drag::update() {
    SceneObject* t = cachedTransform.get();
    if (!t) return;
    const InputFrame& in = engine().input();
    float mx = 0, my = 0;
    if (!in.touches.empty()) {
        if (in.touches[0].phase != TouchPhase::Moved) return;
        mx = in.touches[0].deltaX;
        my = in.touches[0].deltaY;
    } else {
        // The mouse drags as a finger would: held in this frame and the one before.
        const InputFrame& before = engine().previousInput();
        if (!in.mouseDown || !before.mouseDown) return;
        mx = in.mouseX - before.mouseX;
        my = in.mouseY - before.mouseY;
        if (mx == 0 && my == 0) return;
    }
    const Vec3 p = t->position();
    // The upper bound first, the lower bound last.
    const float x = std::max(std::min(p.x + mx * dragSpeed, startingPos.x + _horizontalLimit),
                             startingPos.x - _horizontalLimit);
    const float y = std::max(std::min(p.y + my * dragSpeed, startingPos.y + _verticalLimit),
                             startingPos.y - _verticalLimit);
    t->setPosition({x, y, p.z});
}

} // namespace bg

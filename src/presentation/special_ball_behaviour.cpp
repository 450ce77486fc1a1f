// special_ball_behaviour.cpp -- the shake cycle of a special ball and the hold on its rest position.
#include "presentation/special_ball_behaviour.hpp"

#include "engine/engine.hpp"
#include "engine/random.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/visuals.hpp"

namespace bg {

void SpecialBallBehaviour::start() {
    shakeAfter = engine().realtimeSinceStartup() + 4.0f;
    originalPosition = gameObject()->position();
}

void SpecialBallBehaviour::fixedUpdate() {
    SceneObject* self = gameObject();
    const float now = engine().realtimeSinceStartup();
    // The step after a move tween ends still follows it: tweens advance after the fixed steps of a frame,
    // so the last stretch of the move lands between two steps.
    const bool moving = scene().tweens().anyRunning(self, "move");
    if (moving || followedMove_) originalPosition = self->position();
    followedMove_ = moving;

    if (now > shakeAfter) {
        shakeUntil = now + 0.7f;
        shakeAfter = now + 3.5f;
        shaking = true;
    }
    if (shaking) {
        // Cosmetic stream: a shake never changes the game.
        dx = cosmeticRandom().range(-2, 2);
        dy = cosmeticRandom().range(-2, 2);
    }
    if (shakeUntil <= now) {
        dx = dy = 0;
        shaking = false;
    }
    self->setPosition(originalPosition);
    applyOffset();
}

void SpecialBallBehaviour::onDestroy() {
    dx = dy = 0;
    applyOffset();
}

void SpecialBallBehaviour::applyOffset() {
    if (auto* sr = gameObject()->getComponent<SpriteRenderer>()) {
        sr->offsetX = float(dx);
        sr->offsetY = float(dy);
    }
}

} // namespace bg

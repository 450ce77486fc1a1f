// special_ball_behaviour.hpp -- special balls on the board shake now and then: 0.7 s of jitter every 3.5 s,
// starting 4 s after they appear. The jitter offsets the drawing only, so the ball's place on the board
// (which the rules read) never changes, and a ball that is moved keeps shaking about its new place.
#pragma once
#include "engine/component.hpp"
#include "engine/math.hpp"

namespace bg {

class SpecialBallBehaviour : public Component {
public:
    void start() override;
    void fixedUpdate() override;
    void onDestroy() override;

    float shakeAfter = 0;
    Vec3 originalPosition;
    float shakeUntil = 0;
    bool shaking = false;
    // The jitter of this step, -2..1 on each axis.
    int dx = 0, dy = 0;

private:
    void applyOffset();
};

} // namespace bg

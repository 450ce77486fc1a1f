// special_ball_behaviour.hpp -- special balls on the board shake now and then: 0.7 s of jitter every 3.5 s,
// starting 4 s after they appear. The ball's place (its rest position, which the rules and the tracing read)
// is held: a stray change of place is undone on the next fixed step, while a move the game animates (a row
// scroll, a fall, a flight to the launcher) carries the rest position along. The jitter is drawn as an
// offset of the ball's picture from that place, so the board never sees it.
#pragma once
#include "base/math.hpp"
#include "engine/component.hpp"

namespace bg {

class SpecialBallBehaviour : public Component {
  public:
    void start() override;
    void fixedUpdate() override;
    void onDestroy() override;

    float shakeAfter = 0;  // real time at which the next shake starts
    Vec3 originalPosition; // the rest position (world)
    float shakeUntil = 0;  // real time at which the current shake ends
    bool shaking = false;
    // The jitter of this step, -2..1 on each axis (0, 0 at rest).
    int dx = 0, dy = 0;

  private:
    void applyOffset();
    bool followedMove_ = false; // a move tween carried the ball at the last step
};

} // namespace bg

// blink_behaviour.hpp -- decorations that fade in and out at their own random pace: BlinkBehaviour every
// 0.6-1.6 s, FastBlink every 0.2-0.4 s. The timer keeps running while the object is faded out (inactive),
// so that the next fade-in brings it back.
#pragma once
#include "engine/component.hpp"
#include "presentation/sprite.hpp"

namespace bg {

class BlinkBehaviour : public Component {
  public:
    void start() override;
    // Toggles `isOn` and fades towards it.
    void RepeatingFunction();

    SpriteRef sp;
    bool isOn = true;
    float repeatTime = 0;

  protected:
    struct Pace {
        float repeatMin, repeatMax; // seconds between two toggles
        float fadeMin, fadeMax;     // seconds of one fade
    };
    virtual Pace pace() const { return {0.6f, 1.6f, 0.3f, 0.5f}; }
};

class FastBlink : public BlinkBehaviour {
  protected:
    Pace pace() const override { return {0.2f, 0.4f, 0.1f, 0.3f}; }
};

} // namespace bg

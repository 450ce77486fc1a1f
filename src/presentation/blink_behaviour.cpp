// blink_behaviour.cpp -- a random start state, then a fade at every tick of a repeating timer.
#include "presentation/blink_behaviour.hpp"

#include "engine/random.hpp"
#include "engine/scene.hpp"
#include "engine/sequence.hpp"

namespace bg {

void BlinkBehaviour::start() {
    const Pace p = pace();
    // Decoration only: every draw comes from the cosmetic stream.
    repeatTime = cosmeticRandom().range(p.repeatMin, p.repeatMax);
    sp = Sprite::wrap(gameObject());
    if (cosmeticRandom().range(1, 10) % 2 == 1) {
        isOn = false;
        sp->setAlpha(0);
    }
    RepeatingFunction();
    // The timer belongs to this component, not to the object's active flag: it fires while faded out.
    scene().scheduler().start(life().watch(), "RepeatingFunction",
                              repeating(repeatTime, repeatTime, [this] { RepeatingFunction(); }));
}

void BlinkBehaviour::RepeatingFunction() {
    if (!sp) return;
    const Pace p = pace();
    isOn = !isOn;
    const float duration = cosmeticRandom().range(p.fadeMin, p.fadeMax);
    if (isOn)
        sp->fadeIn("linear", duration);
    else
        sp->fadeOut("linear", duration);
}

} // namespace bg

// input_util.hpp -- the touch screen and the mouse as one pointer report per frame: a position and a phase
// word.
#pragma once
#include <cstdint>
#include <string>

namespace bg {

// Polled once per frame by the one screen controller of the scene; the "moved" threshold and the held mouse
// compare against the previous frame, so a second call in the same frame would see nothing new.
// The state is process-wide and survives scene changes: a mouse held while a scene loads is still held in
// the next scene, whose "end" comes with the release.
class InputUtil {
  public:
    struct TouchPoint {
        std::int32_t x = 0; // screen pixels from Check, stage units from Check2
        std::int32_t y = 0; // upwards
        // "begin", "moved", "end", "continue", "none", or "" (a touch moved too little to report).
        std::string phase;
        bool operator==(const TouchPoint&) const = default;
    };

    // A touch must move more than this many pixels on one axis from the last reported position to be "moved".
    static inline float minMoveDetection = 5;
    // The last reported (stored) pointer position, screen pixels.
    static inline std::int32_t lastPositonX = 0;
    static inline std::int32_t lastPositonY = 0;
    // The mouse button is held: set by a press, cleared by its release.
    static inline bool isLastPressed = false;

    // This frame's report in screen pixels (origin bottom-left, y up). Only the first touch counts; the mouse
    // is noticed only while no touch exists, and once held its report wins until the release.
    static TouchPoint Check();
    // The same report in stage units through the scene's stage camera, truncated toward zero and not clamped:
    // a point left of the stage reports a negative x.
    static TouchPoint Check2();

    // Back to the state of a fresh process (tests run many games in one process).
    static void resetForTests();
};

using TouchPoint = InputUtil::TouchPoint;

} // namespace bg

// input_util.cpp -- the pointer report: a provisional phase from the first touch or a mouse press, then the
// held mouse, a touch's end or "none" decide what is returned.
#include "presentation/input_util.hpp"

#include <cmath>

#include "base/log.hpp"
#include "base/math.hpp"
#include "engine/engine.hpp"
#include "engine/visuals.hpp"

namespace bg {
namespace {

const InputFrame& noInput() {
    static const InputFrame none;
    return none;
}

const InputFrame& currentFrame() {
    const Engine* e = Engine::current();
    return e ? e->input() : noInput();
}

const InputFrame& previousFrame() {
    const Engine* e = Engine::current();
    return e ? e->previousInput() : noInput();
}

void storeLast(std::int32_t x, std::int32_t y) {
    InputUtil::lastPositonX = x;
    InputUtil::lastPositonY = y;
}

} // namespace

InputUtil::TouchPoint InputUtil::Check() {
    const InputFrame& now = currentFrame();
    const InputFrame& before = previousFrame();
    // Button 0 went down or came up between the previous frame and this one.
    const bool mousePressed = now.mouseDown && !before.mouseDown;
    const bool mouseReleased = !now.mouseDown && before.mouseDown;
    const bool anyTouch = !now.touches.empty();

    // Stage one: the provisional phase and point.
    TouchPoint provisional;
    if (anyTouch) {
        const Touch& t = now.touches.front();
        if (t.phase == TouchPhase::Began) {
            provisional = {toIntSat(t.x), toIntSat(t.y), "begin"};
            storeLast(provisional.x, provisional.y);
        } else if (t.phase == TouchPhase::Moved) {
            // Measured from the last reported point, so a slow drag accumulates until it passes the
            // threshold.
            const float dx = std::fabs(float(lastPositonX) - t.x);
            const float dy = std::fabs(float(lastPositonY) - t.y);
            if (dx > minMoveDetection || dy > minMoveDetection) {
                provisional = {toIntSat(t.x), toIntSat(t.y), "moved"};
                storeLast(provisional.x, provisional.y);
            } else {
                provisional = {lastPositonX, lastPositonY, ""};
            }
        } else {
            // Stationary, ended or cancelled: a cancelled touch never ends, it rests until the touches are
            // gone.
            provisional = {lastPositonX, lastPositonY, "continue"};
        }
    } else if (mousePressed) {
        provisional.phase = isLastPressed ? "" : "begin";
        isLastPressed = true;
    } else if (isLastPressed) {
        const bool moved = now.mouseX != float(lastPositonX) || now.mouseY != float(lastPositonY);
        provisional.phase = moved ? "moved" : "continue";
    }

    // Stage two: the held mouse wins, then a touch's end, then what stage one found.
    if (isLastPressed && mouseReleased) {
        // The release reports where the pointer was last seen held, not where the button came up.
        isLastPressed = false;
        return {lastPositonX, lastPositonY, "end"};
    }
    if (isLastPressed) {
        storeLast(toIntSat(now.mouseX), toIntSat(now.mouseY));
        return {lastPositonX, lastPositonY, provisional.phase.empty() ? "continue" : provisional.phase};
    }
    if (anyTouch && now.touches.front().phase == TouchPhase::Ended) {
        const Touch& t = now.touches.front();
        return {toIntSat(t.x), toIntSat(t.y), "end"};
    }
    if (anyTouch) return provisional;
    return {provisional.x, provisional.y, "none"};
}

InputUtil::TouchPoint InputUtil::Check2() {
    Engine* e = Engine::current();
    const Camera* camera = e ? e->scene().camera() : nullptr;
    TouchPoint p = Check();
    if (!camera) {
        // Polling without a stage camera is the caller's mistake; say so and report the pixels unconverted.
        errorLog("InputUtil.Check2: the scene has no stage camera");
        return p;
    }
    const InputFrame& now = e->input();
    const Vec3 world = camera->screenToWorld(float(p.x), float(p.y), now.screenWidth, now.screenHeight);
    // Truncated toward zero, not clamped: a point left of the stage stays negative.
    return {toIntSat(world.x), toIntSat(world.y), p.phase};
}

void InputUtil::resetForTests() {
    minMoveDetection = 5;
    lastPositonX = 0;
    lastPositonY = 0;
    isLastPressed = false;
}

} // namespace bg

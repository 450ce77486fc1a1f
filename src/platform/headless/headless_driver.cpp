// headless_driver.cpp -- frames and input of the engine on the headless platform.
#include "platform/headless/headless_driver.hpp"

#include <algorithm>
#include <cmath>

namespace bg {

// Drives the engine without a window from one held input state that callers edit between frames.
// The pointer methods only change that state; frame() passes it through the platform, advances the
// clock, steps the engine and then spends what lasts one frame. Runs, taps and holds all go
// through frame(), so they share its order.
HeadlessDriver::HeadlessDriver() : engine(platform) {}

HeadlessDriver::HeadlessDriver(float stageHeight)
    : platform(768, int(std::lround(stageHeight))), engine(platform) {
    // The screen has whole pixels but the stage keeps its fraction: 1706.67 gives 1707 pixels and
    // a stage 1706.67 high.
    engine.stageHeightOverride = stageHeight;
}

void HeadlessDriver::frame() {
    // The input goes through the platform, as a window's events would.
    platform.nextInput = input;
    platform.waitFrame(engine.targetFrameRate);
    InputFrame in;
    platform.pollInput(in);
    engine.frame(1.0 / engine.targetFrameRate, in);
    if (afterFrame) afterFrame();
    spendInput();
}

void HeadlessDriver::spendInput() {
    // Touch phases last one frame; a held finger is stationary afterwards, a lifted one gone.
    for (auto& t : input.touches) {
        // Ended and cancelled touches keep their phase, since the erase below finds them by it.
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;
        t.deltaX = t.deltaY = 0;
    }
    input.touches.erase(std::remove_if(input.touches.begin(), input.touches.end(),
                                       [](const Touch& t) {
                                           return t.phase == TouchPhase::Ended ||
                                                  t.phase == TouchPhase::Canceled;
                                       }),
                        input.touches.end());
    input.backDown = false;
    input.wheel = 0;
}

long long HeadlessDriver::frames(long long n) {
    long long run = 0;
    for (; run < n && !engine.quitRequested(); ++run)
        frame();
    return run;
}

long long HeadlessDriver::framesIn(double seconds) const {
    // Halves round away from zero: 0.25 s at 30 frames a second is 7.5, so 8 frames.
    return std::llround(seconds * engine.targetFrameRate);
}

HeadlessDriver::Run HeadlessDriver::runUntil(const std::function<bool()>& done, long long cap) {
    long long run = 0;
    for (;;) {
        // Asked before quit and cap, so a condition met by the last allowed frame still counts as
        // met.
        if (done()) return {End::Met, run};
        if (engine.quitRequested()) return {End::Quit, run};
        if (run >= cap) return {End::Capped, run};
        frame();
        ++run;
    }
}

void HeadlessDriver::down(float x, float y, bool touch) {
    if (touch) {
        input.touches.clear();
        input.touches.push_back({1, TouchPhase::Began, x, y, 0, 0});
    } else {
        input.mouseX = x;
        input.mouseY = y;
        input.mouseDown = true;
    }
}

void HeadlessDriver::move(float x, float y, bool touch) {
    if (touch) {
        if (input.touches.empty()) return;
        Touch& t = input.touches.front();
        // Measured from the old position, so this must come before x and y change.
        t.deltaX = x - t.x;
        t.deltaY = y - t.y;
        t.x = x;
        t.y = y;
        t.phase = TouchPhase::Moved;
    } else {
        input.mouseX = x;
        input.mouseY = y;
    }
}

void HeadlessDriver::up(bool touch) {
    if (touch) {
        // The touch stays listed so that one frame shows it ended; spendInput() then drops it.
        if (!input.touches.empty()) input.touches.front().phase = TouchPhase::Ended;
    } else {
        input.mouseDown = false;
    }
}

void HeadlessDriver::tap(float x, float y, bool touch) {
    down(x, y, touch);
    // Without this frame up() would overwrite the press before the engine saw it.
    frame();
    up(touch);
    frame();
}

void HeadlessDriver::hold(std::uint32_t keys, bool back, long long n, float aimAxis) {
    for (long long i = 0; i < n && !engine.quitRequested(); ++i) {
        input.keys = keys;
        // Set again on each pass because spendInput() clears it after every frame.
        input.backDown = back;
        input.aimAxis = aimAxis;
        frame();
    }
    input.keys = 0;
    input.backDown = false;
    input.aimAxis = 0;
}

} // namespace bg

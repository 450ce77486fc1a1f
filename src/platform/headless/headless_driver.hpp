// headless_driver.hpp -- the engine on the headless platform, driven frame by frame: one frame of the target
// rate with the input held between frames, runs of frames, a run until a condition with a frame cap, and the
// pointer and key presses a player makes. The scenario runner, the soak, the fuzz targets, the tests and the
// tools drive the game through it, so that they all step time and input the same way.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/engine.hpp"
#include "platform/headless/headless_platform.hpp"

namespace bg {

class HeadlessDriver {
  public:
    // A 768 x 1024 screen; the stage height follows the screen's aspect at each load.
    HeadlessDriver();
    // A screen of the stage's size at one pixel a unit (768 x `stageHeight`), the stage height fixed to it.
    explicit HeadlessDriver(float stageHeight);
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    HeadlessPlatform platform;
    Engine engine;
    // The input held between frames: a pointer that is down stays down, a key bit stays held. After each
    // frame what lasts one frame by nature is spent: a touch's phase (began and moved become stationary,
    // ended and cancelled touches are gone) and its movement, the wheel's scroll, and the back key's press
    // (hold() keeps it down for longer).
    InputFrame input;
    // Runs after each frame, before the input is spent (the scenario runner follows the fullscreen key
    // there).
    std::function<void()> afterFrame;

    // One frame: the platform's clock advances one frame of the target rate, and the engine runs a frame of
    // that length (its fixed steps, updates, deferred destroys and a pending scene load) with the held input.
    void frame();
    // `n` frames, fewer when the game asks to end; returns the frames run.
    long long frames(long long n);
    // The frames of `seconds` at the target rate, rounded to the nearest; `seconds()` runs them.
    long long framesIn(double seconds) const;
    long long seconds(double s) { return frames(framesIn(s)); }

    enum class End { Met, Quit, Capped };
    struct Run {
        End end;
        long long frames; // the frames this run ran
        bool met() const { return end == End::Met; }
    };
    // Frames until `done` holds (asked before every frame, so a condition already met runs none), the game
    // asks to end, or `cap` frames have run: the run says which, and how many frames it took.
    Run runUntil(const std::function<bool()>& done, long long cap);

    // The pointer: the mouse, or with `touch` the first finger, in screen pixels (the headless screen is the
    // stage at one pixel a unit). These change the held input; the next frame shows it.
    void down(float x, float y, bool touch = false);
    void move(float x, float y, bool touch = false);
    void up(bool touch = false);
    bool pointerDown() const { return input.mouseDown || !input.touches.empty(); }
    // Down at a point for one frame, then up there for one.
    void tap(float x, float y, bool touch = false);
    // Key bits (GameKey), the back key and a stick's tilt held down for `n` frames (fewer when the game asks
    // to end), then let go; the frame that shows them let go is the caller's next.
    void hold(std::uint32_t keys, bool back, long long n, float aimAxis = 0);

  private:
    void spendInput();
};

} // namespace bg

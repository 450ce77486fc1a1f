// frame_pacer.hpp -- turns the browser's animation frames, at whatever rate the display runs, into game
// frames at the game's own rate, and keeps the real-time clock that the game sees.
#pragma once
#include <cstdint>

namespace bg {

// A browser calls back once per display refresh (60, 90, 120 Hz or more, or not at all while the tab is
// hidden). Game frames are due on a fixed grid of the game's period; an animation frame that comes when one
// is due (or up to a little early, for the display's jitter) runs it, the others only show the last picture.
// At most one game frame runs per animation frame, so a late display never gets a burst of frames to catch
// up.
//
// The clock is the display's time with every gap between two animation frames counted as at most `maxGap`
// seconds: a tab hidden for a minute and shown again resumes where it stopped instead of jumping ahead.
class FramePacer {
  public:
    explicit FramePacer(int framesPerSecond = 30, double maxGap = 0.1);

    // One animation frame at the display's time `displaySeconds` (any origin, never decreasing). True when a
    // game frame should run now; frameSeconds() is then its length.
    bool animationFrame(double displaySeconds);

    // The capped real-time clock, 0 at the first animation frame.
    double clock() const { return clock_; }
    // The clock's advance from the previous game frame to this one (0 for the first).
    double frameSeconds() const { return frameSeconds_; }
    std::int64_t gameFrames() const { return gameFrames_; }
    std::int64_t animationFrames() const { return animationFrames_; }

  private:
    double period_, maxGap_, early_;
    bool started_ = false;
    double lastDisplay_ = 0, clock_ = 0, nextDue_ = 0, lastGameClock_ = 0, frameSeconds_ = 0;
    std::int64_t gameFrames_ = 0, animationFrames_ = 0;
};

} // namespace bg

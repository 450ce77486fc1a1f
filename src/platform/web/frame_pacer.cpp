// frame_pacer.cpp -- the game's frame grid over the display's animation frames.
#include "platform/web/frame_pacer.hpp"

#include <cmath>

namespace bg {

FramePacer::FramePacer(int framesPerSecond, double maxGap)
    : period_(1.0 / (framesPerSecond > 0 ? framesPerSecond : 30)), maxGap_(maxGap > 0 ? maxGap : 0.1),
      // A frame that comes this much before its time counts as on time: displays jitter by a millisecond or
      // two, and a 60 Hz frame just short of the grid must not wait a whole refresh.
      early_(0.004) {}

bool FramePacer::animationFrame(double displaySeconds) {
    ++animationFrames_;
    // A reading that is not a time at all is not one to measure from either.
    if (!std::isfinite(displaySeconds)) return false;
    if (!started_) {
        started_ = true;
        lastDisplay_ = displaySeconds;
    } else {
        double gap = displaySeconds - lastDisplay_;
        lastDisplay_ = displaySeconds;
        // Backwards (a clock reset) counts as no time at all.
        if (gap < 0) gap = 0;
        clock_ += gap < maxGap_ ? gap : maxGap_;
    }
    if (clock_ + early_ < nextDue_) return false;
    frameSeconds_ = clock_ - lastGameClock_;
    lastGameClock_ = clock_;
    nextDue_ += period_;
    // More than a period behind (a slow device, a capped gap): the grid starts again from now.
    if (nextDue_ <= clock_) nextDue_ = clock_ + period_;
    ++gameFrames_;
    return true;
}

} // namespace bg

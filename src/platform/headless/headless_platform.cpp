#include "platform/headless/headless_platform.hpp"

namespace bg {

bool HeadlessPlatform::pollInput(InputFrame& frame) {
    frame = nextInput;
    frame.screenWidth = width_;
    frame.screenHeight = height_;
    return true;
}

void HeadlessPlatform::waitFrame(int framesPerSecond) {
    // Keep the count in whole frames of the current rate so that real time never drifts.
    if (framesPerSecond <= 0) framesPerSecond = 30;
    if (framesPerSecond != ticksPerSecond_) {
        frameTicks_ = frameTicks_ * framesPerSecond / ticksPerSecond_;
        ticksPerSecond_ = framesPerSecond;
    }
    ++frameTicks_;
}

SoundId HeadlessPlatform::playSound(const std::string& file, float volume, bool loop) {
    sounds_.push_back({file, volume, loop, false, true});
    return SoundId(sounds_.size() - 1);
}

void HeadlessPlatform::setSoundVolume(SoundId id, float volume) {
    if (id >= 0 && std::size_t(id) < sounds_.size()) sounds_[id].volume = volume;
}

void HeadlessPlatform::setSoundPaused(SoundId id, bool paused) {
    if (id >= 0 && std::size_t(id) < sounds_.size()) sounds_[id].paused = paused;
}

void HeadlessPlatform::stopSound(SoundId id) {
    if (id >= 0 && std::size_t(id) < sounds_.size()) sounds_[id].playing = false;
}

bool HeadlessPlatform::soundPlaying(SoundId id) {
    // Clips never end by themselves here; the game stops what it must.
    return id >= 0 && std::size_t(id) < sounds_.size() && sounds_[id].playing;
}

} // namespace bg

// paced_platform.hpp -- the page's platform: the real-time clock is a frame pacer's capped clock, everything
// else is handed to the platform underneath; the browser's loop is the pacer's, so waiting for a frame does
// nothing, and the game cannot quit.
#pragma once
#include "platform/platform.hpp"
#include "platform/web/frame_pacer.hpp"

namespace bg {

class PacedPlatform : public Platform {
  public:
    PacedPlatform(Platform& inner, const FramePacer& pacer) : inner_(inner), pacer_(pacer) {}

    bool pollInput(InputFrame& frame) override { return inner_.pollInput(frame); }
    void render(const DrawList& list) override { inner_.render(list); }
    double realSeconds() override { return pacer_.clock(); }
    void waitFrame(int) override {}
    int screenWidth() override { return inner_.screenWidth(); }
    int screenHeight() override { return inner_.screenHeight(); }

    SoundId playSound(const std::string& file, float volume, bool loop) override {
        return inner_.playSound(file, volume, loop);
    }
    void setSoundVolume(SoundId id, float volume) override { inner_.setSoundVolume(id, volume); }
    void setSoundPaused(SoundId id, bool paused) override { inner_.setSoundPaused(id, paused); }
    void stopSound(SoundId id) override { inner_.stopSound(id); }
    bool soundPlaying(SoundId id) override { return inner_.soundPlaying(id); }
    // The page's platform: the browser closes the tab, the game never does.
    bool canQuit() override { return false; }

  private:
    Platform& inner_;
    const FramePacer& pacer_;
};

} // namespace bg

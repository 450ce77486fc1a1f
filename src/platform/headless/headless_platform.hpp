// headless_platform.hpp -- no window, no sound device: frames advance a simulated clock, so runs are exact.
#pragma once
#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace bg {

class HeadlessPlatform : public Platform {
  public:
    explicit HeadlessPlatform(int width = 768, int height = 1024) : width_(width), height_(height) {}

    bool pollInput(InputFrame& frame) override;
    void render(const DrawList& list) override {
        lastDrawList_ = list;
        ++renders_;
    }
    // Real time advances only with frames, by exactly one frame of the rate asked for.
    double realSeconds() override { return double(frameTicks_) / double(ticksPerSecond_); }
    void waitFrame(int framesPerSecond) override;
    int screenWidth() override { return width_; }
    int screenHeight() override { return height_; }
    void setScreenSize(int w, int h) { width_ = w, height_ = h; }

    SoundId playSound(const std::string& file, float volume, bool loop) override;
    void setSoundVolume(SoundId id, float volume) override;
    void setSoundPaused(SoundId id, bool paused) override;
    void stopSound(SoundId id) override;
    bool soundPlaying(SoundId id) override;
    // True unless a test plays the game as the browser's page does, where nothing may close it.
    bool canQuit() override { return canQuit_; }
    void setCanQuit(bool can) { canQuit_ = can; }
    // Fullscreen is only a flag here, for the tests of the switch.
    bool fullscreen() override { return fullscreen_; }
    void setFullscreen(bool on) override { fullscreen_ = on; }
    // The clipboard is a text of the process's own, so a test can copy and paste.
    bool setClipboardText(const std::string& text) override {
        clipboard = text;
        return true;
    }
    std::string clipboardText() override { return clipboard; }
    std::string clipboard;

    // What a test or the scenario runner sets as the next frame's input.
    InputFrame nextInput;

    struct SoundState {
        std::string file;
        float volume = 1;
        bool loop = false, paused = false, playing = true;
    };
    const std::vector<SoundState>& sounds() const { return sounds_; }
    const DrawList& lastDrawList() const { return lastDrawList_; }
    int renders() const { return renders_; }

  private:
    int width_, height_;
    long long frameTicks_ = 0;
    long long ticksPerSecond_ = 30;
    std::vector<SoundState> sounds_;
    DrawList lastDrawList_;
    int renders_ = 0;
    bool canQuit_ = true;
    bool fullscreen_ = false;
};

} // namespace bg

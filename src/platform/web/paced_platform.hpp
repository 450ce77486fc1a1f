// paced_platform.hpp -- the page's platform: the real-time clock is a frame pacer's capped clock, everything
// else is handed to the platform underneath; the browser's loop is the pacer's, so waiting for a frame does
// nothing, and the game cannot quit.
#pragma once
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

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
#ifdef __EMSCRIPTEN__
    // The page's clipboard: a code is written to it (the browser allows that during the tap that asked);
    // reading needs a permission the page does not ask for, so a paste opens the page's own box instead,
    // whose text comes back through bg_web_import.
    bool setClipboardText(const std::string& text) override {
        return EM_ASM_INT(
                   {
                       try {
                           // The page copies a link that opens the level; without the page, the code.
                           if (Module['bgCopied']) return Module['bgCopied'](UTF8ToString($0)) ? 1 : 0;
                           if (!navigator.clipboard) return 0;
                           navigator.clipboard.writeText(UTF8ToString($0)).catch(function(){});
                           return 1;
                       } catch (e) {
                           return 0;
                       }
                   },
                   text.c_str()) != 0;
    }
    std::string clipboardText() override {
        EM_ASM({
            if (Module['bgAskCode']) Module['bgAskCode']();
        });
        return {};
    }
#endif

  private:
    Platform& inner_;
    const FramePacer& pacer_;
};

} // namespace bg

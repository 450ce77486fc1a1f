// fullscreen_switch.hpp -- F11 and Alt+Return switch the window between a window and desktop fullscreen; the
// choice is kept in the save ("fullscreen": 1 or 0) and comes back when the game starts again.
#pragma once
#include "platform/platform.hpp"

namespace bg {

class FullscreenSwitch {
  public:
    static constexpr const char* kKey = "fullscreen";
    // The saved choice, applied once the store is loaded.
    static void restore(Platform& platform);
    // After each frame: the key pressed in it (held now, not in the frame before) switches and saves.
    static void follow(const InputFrame& now, const InputFrame& before, Platform& platform);
};

} // namespace bg

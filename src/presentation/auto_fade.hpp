// auto_fade.hpp -- the scene loader: replaces the scene by build index at the end of the frame, and lets the
// new scene come out of the given colour over the fade-in time.
#pragma once
#include "platform/platform.hpp"

namespace bg {

class AutoFade {
  public:
    // Asks for scene `aLevelIndex`. The switch itself is at once (the old scene is not faded out); a curtain
    // of `aColor` covers the first picture of the new scene and clears over `aFadeInTime` seconds. While a
    // load is pending a second request is refused (false), so one tap never moves two scenes.
    static bool LoadLevel(int aLevelIndex, float aFadeOutTime, float aFadeInTime, Color aColor);
    // A scene load has been asked for and not yet made.
    static bool isLoading();
    // The name of the curtain object.
    static constexpr const char* kCurtainName = "AutoFade";
};

} // namespace bg

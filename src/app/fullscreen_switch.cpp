#include "app/fullscreen_switch.hpp"

#include "base/log.hpp"
#include "prefs/secured_player_prefs.hpp"

namespace bg {

void FullscreenSwitch::restore(Platform& platform) {
    if (SecuredPlayerPrefs::GetInt(kKey, 0) == 1) platform.setFullscreen(true);
}

void FullscreenSwitch::follow(const InputFrame& now, const InputFrame& before, Platform& platform) {
    if (!now.held(GameKey::Fullscreen) || before.held(GameKey::Fullscreen)) return;
    const bool on = !platform.fullscreen();
    platform.setFullscreen(on);
    // Saved as it is now: a platform that could not switch keeps its old choice.
    const bool is = platform.fullscreen();
    debugLog(std::string("Fullscreen ") + (is ? "on" : "off"));
    SecuredPlayerPrefs::SetInt(kKey, is ? 1 : 0);
    SecuredPlayerPrefs::Save();
}

} // namespace bg

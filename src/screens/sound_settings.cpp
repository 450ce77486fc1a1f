/*
 * Keeps two saved switches and turns them into gains; a setter stores its value, saves, then calls
 * apply, which reads both back from the store, so changing one switch leaves the other's gain as
 * stored.
 */
#include "screens/sound_settings.hpp"

#include "engine/sound_gain.hpp"
#include "prefs/secured_player_prefs.hpp"

namespace bg {

bool SoundSettings::soundOn() {
    return SecuredPlayerPrefs::GetBool(kSoundKey, true);
}
bool SoundSettings::musicOn() {
    return SecuredPlayerPrefs::GetBool(kMusicKey, true);
}

void SoundSettings::setSoundOn(bool on) {
    SecuredPlayerPrefs::SetBool(kSoundKey, on);
    SecuredPlayerPrefs::Save();
    apply();
}

void SoundSettings::setMusicOn(bool on) {
    SecuredPlayerPrefs::SetBool(kMusicKey, on);
    SecuredPlayerPrefs::Save();
    apply();
}

void SoundSettings::apply() {
    SoundGain::set(soundOn() ? 1.0f : 0.0f, musicOn() ? 1.0f : 0.0f);
}

} // namespace bg

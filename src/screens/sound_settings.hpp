// sound_settings.hpp -- the player's sound and music switches, kept in the saved progress ("soundOn",
// "musicOn": 1 or 0, on when absent) and applied as the master gains of the game's sounds.
#pragma once

namespace bg {

class SoundSettings {
  public:
    static constexpr const char* kSoundKey = "soundOn";
    static constexpr const char* kMusicKey = "musicOn";
    static bool soundOn();
    static bool musicOn();
    // Store the switch, save at once (a switch must survive the game being closed right after), and apply.
    static void setSoundOn(bool on);
    static void setMusicOn(bool on);
    // Applies the stored switches to the gains.
    static void apply();
};

} // namespace bg

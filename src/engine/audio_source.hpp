// audio_source.hpp -- a sound source on a scene object: one clip (music or a looping effect) plus one-shots,
// played through the platform, stopped when the object goes.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/easing.hpp"
#include "engine/tween.hpp"
#include "platform/platform.hpp"

namespace bg {

class AudioSource : public Component {
  public:
    AudioSource() = default;
    explicit AudioSource(std::string clipFile, float volume = 1.0f, bool loop = false)
        : clip(std::move(clipFile)), volume(volume), loop(loop) {}

    // File name under the sounds folder ("music_world1.ogg", "shoot.wav").
    std::string clip;
    // 0..1; a change made by assignment reaches the playing sound on the next frame, setVolume at once.
    float volume = 1.0f;
    bool loop = false;
    // Starts the clip when the component first runs.
    bool playOnAwake = false;

    // Starts the clip from the beginning, replacing the clip this source was playing (one-shots go on).
    void play();
    // Stops the clip and every one-shot of this source.
    void stop();
    // Holds the clip and the one-shots where they are; unPause carries on from there.
    void pause();
    void unPause();
    // The clip is sounding: started, not paused, not stopped and (unless looping) not yet finished.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Plays another clip once over whatever this source plays, at volume * volumeScale.
    void PlayOneShot(const std::string& clipFile, float volumeScale = 1.0f);
    // Clamps to 0..1 (NaN counts as 0) and applies to the clip and the one-shots now.
    void setVolume(float v);

    void start() override;
    void update() override;
    void onDestroy() override;

  private:
    struct OneShot {
        SoundId id;
        float scale;
    };
    Platform* platform() const;
    void applyVolume();
    void forgetFinishedOneShots();

    SoundId id_ = -1;
    bool paused_ = false;
    float applied_ = -1.0f; // the volume the platform last heard
    std::vector<OneShot> oneShots_;
};

// Fades the source's volume from where it is when the fade begins to `to` over `seconds` of game time.
// A new fade on the same source replaces the one before. onComplete runs once at the end, and not at all
// if the source is gone by then. Returns the tween, which stops with the source's object.
TweenId tweenVolume(AudioSource* source, float to, float seconds, std::function<void()> onComplete = {},
                    Ease ease = Ease::Linear, float delay = 0);

} // namespace bg

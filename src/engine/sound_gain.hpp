// sound_gain.hpp -- the player's sound and music switches as two master gains over every sound the game
// starts: effects on one, the music tracks ("music..." files) on the other. A change reaches the sounds
// already playing at once, so the music falls silent the moment its switch goes off and comes back where
// it has got to.
#pragma once
#include <map>
#include <string>

#include "platform/platform.hpp"

namespace bg {

class SoundGain {
  public:
    // Gains from 0 to 1 (NaN counts as 0), process-wide; applied to every live sound of every engine.
    static void set(float effects, float music);
    static float effects();
    static float music();
    // Whether a sound file is a music track: its name starts with "music".
    static bool isMusic(const std::string& file);
};

// Passes everything to the platform it wraps, and the volumes of its sounds through the gains. The engine
// hands this to the game as its platform, so no sound can bypass the switches.
class GainedPlatform : public Platform {
  public:
    explicit GainedPlatform(Platform& inner);
    ~GainedPlatform() override;
    GainedPlatform(const GainedPlatform&) = delete;
    GainedPlatform& operator=(const GainedPlatform&) = delete;

    Platform& inner() { return *inner_; }

    bool pollInput(InputFrame& frame) override { return inner_->pollInput(frame); }
    void render(const DrawList& list) override { inner_->render(list); }
    double realSeconds() override { return inner_->realSeconds(); }
    void waitFrame(int framesPerSecond) override { inner_->waitFrame(framesPerSecond); }
    int screenWidth() override { return inner_->screenWidth(); }
    int screenHeight() override { return inner_->screenHeight(); }

    SoundId playSound(const std::string& file, float volume, bool loop) override;
    void setSoundVolume(SoundId id, float volume) override;
    void setSoundPaused(SoundId id, bool paused) override { inner_->setSoundPaused(id, paused); }
    void stopSound(SoundId id) override;
    bool soundPlaying(SoundId id) override { return inner_->soundPlaying(id); }
    bool canQuit() override { return inner_->canQuit(); }
    bool setClipboardText(const std::string& text) override { return inner_->setClipboardText(text); }
    std::string clipboardText() override { return inner_->clipboardText(); }

    // The volume the game asked for (before the gain), or -1 for a sound this wrapper does not know.
    float requestedVolume(SoundId id) const;

  private:
    friend class SoundGain;
    struct Live {
        float volume = 1; // as the game asked
        bool music = false;
    };
    void reapply();
    void forgetFinished();
    Platform* inner_;
    std::map<SoundId, Live> live_;
    int playsSincePrune_ = 0;
};

} // namespace bg

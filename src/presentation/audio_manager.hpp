// audio_manager.hpp -- the manager of a music object: one looping track that survives scene loads, fades in
// after a delay, dims for a pause, comes back on resume and fades out before it goes. At most one is
// current; a scene that places its own music object while another plays leaves the playing one alone.
#pragma once
#include <string>

#include "engine/component.hpp"
#include "engine/life.hpp"
#include "engine/sequence.hpp"

namespace bg {

class AudioSource;

class AudioManager : public Component {
  public:
    AudioManager() = default;
    AudioManager(std::string clip, float delay) : sound(std::move(clip)), startAfter(delay) {}

    // The track, as the scene names it; the sound source on the same object plays it.
    std::string sound;
    // Seconds between taking over and the beginning of the fade-in.
    float startAfter = 0;
    // Between pause and resume.
    bool isPaused = false;

    // The current music manager, or nullptr: none was made yet, or the last one was killed.
    static AudioManager* Instance();

    // Dims the music to silence (0.9 s).
    void pause();
    // Brings it back to full volume (2 s).
    void resume();
    // Lets go of the music at once (a new music object may take over), fades it out and destroys it.
    void kill();

    // The calls the screens and the game make: safe when no music object is current.
    static void pauseCurrent();
    static void resumeCurrent();
    static void killCurrent();

    // The sound source on the music object (nullptr when it has none).
    AudioSource* source() const;
    // Killed and fading out.
    bool dying() const { return dying_; }

    void start() override;

  private:
    Sequence startInSeconds();
    Sequence destroying();
    static Ref<AudioManager>& instance();
    bool dying_ = false;
};

} // namespace bg

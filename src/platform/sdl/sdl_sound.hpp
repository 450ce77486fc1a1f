// sdl_sound.hpp -- SDL_mixer playback: every sound (effects and music) is a chunk on its own channel.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <future>
#endif

#include "platform/platform.hpp"

struct Mix_Chunk;

namespace bg {

class SoundMixer {
  public:
    // Opens the sound device; without one (no sound card, a CI machine) it stays closed and every call is a
    // quiet no-op. Files are read from soundDir.
    explicit SoundMixer(std::string soundDir);
    ~SoundMixer();
    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;

    bool open() const { return open_; }
    // Starts <soundDir>/<file> (WAV or Ogg Vorbis) at volume 0..1, looping for ever when loop is set.
    // Returns -1 when the device is closed, the file is missing (logged once) or no channel is free.
    // A looping sound not yet loaded (a music track: decoding one takes a tenth of a second) is decoded on a
    // thread of its own and starts on its channel once decoded; meanwhile its id counts as playing and takes
    // volume, pause and stop like any other. (In the browser it is decoded at once: no threads there.)
    SoundId play(const std::string& file, float volume, bool loop);
    void setVolume(SoundId id, float volume);
    void setPaused(SoundId id, bool paused);
    void stop(SoundId id);
    // Started and neither finished nor stopped; a paused sound still counts.
    bool playing(SoundId id) const;

    // How many times the sound device has asked for samples since the program started: a browser gives its
    // page no sound until the player's first gesture, and this shows whether the mixing has begun.
    static std::uint64_t mixes();

    // Starts the looping sounds whose decoding has finished. Called with every frame's input; every other
    // call does it too.
    void pump();
    // Waits until every sound being decoded is decoded and started (tests; the game never waits).
    void finishLoading();

    static constexpr int kChannels = 32;
    static constexpr int kMaxChannels = 128;

  private:
    // A channel of this id, or -1 when the id is stale (its channel has since played something else).
    int channelOf(SoundId id) const;
    Mix_Chunk* chunk(const std::string& file);
    bool fileReadable(const std::string& file);
    int freeChannel();
    void startChannel(int channel, Mix_Chunk* c, float volume, bool loop, bool paused);

    std::string dir_;
    bool open_ = false;
    bool subsystemStarted_ = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks_; // null: missing, already logged
    std::vector<std::uint32_t> generations_;             // per channel, bumped on every start
#ifndef __EMSCRIPTEN__
    // A looping sound waiting for its decoding, on the channel it was given.
    struct Waiting {
        std::string file;
        float volume = 1;
        bool paused = false;
    };
    std::map<int, Waiting> waiting_; // by channel
    struct Loaded {
        Mix_Chunk* chunk = nullptr;
        std::string error; // SDL's errors are the decoding thread's own
    };
    std::map<std::string, std::future<Loaded>> loading_; // by file
#endif
};

} // namespace bg

// sdl_sound.hpp -- SDL_mixer playback: every sound (effects and music) is a chunk on its own channel.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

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
    SoundId play(const std::string& file, float volume, bool loop);
    void setVolume(SoundId id, float volume);
    void setPaused(SoundId id, bool paused);
    void stop(SoundId id);
    // Started and neither finished nor stopped; a paused sound still counts.
    bool playing(SoundId id) const;

    // How many times the sound device has asked for samples since the program started: a browser gives its
    // page no sound until the player's first gesture, and this shows whether the mixing has begun.
    static std::uint64_t mixes();

    static constexpr int kChannels = 32;
    static constexpr int kMaxChannels = 128;

  private:
    // A channel of this id, or -1 when the id is stale (its channel has since played something else).
    int channelOf(SoundId id) const;
    Mix_Chunk* chunk(const std::string& file);

    std::string dir_;
    bool open_ = false;
    bool subsystemStarted_ = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks_; // null: missing, already logged
    std::vector<std::uint32_t> generations_;             // per channel, bumped on every start
};

} // namespace bg

// sdl_sound.cpp -- sound ids carry their channel and its start generation, so a stale id touches nothing.
#include "platform/sdl/sdl_sound.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <cmath>

#include "base/log.hpp"
#include "platform/sdl/sdl_textures.hpp"

namespace bg {

namespace {

// An id is generation << kChannelBits | channel; it stays a non-negative 32-bit number.
constexpr int kChannelBits = 7;
// Seven bits go to the channel, leaving 24 for the generation, so the mask is 16777215 and the
// largest id, with channel 127, is exactly 2147483647. One more bit would turn ids negative, which
// play uses for failure.
constexpr std::uint32_t kGenerationMask = (1u << (31 - kChannelBits)) - 1;

// Maps 0..1 onto SDL_mixer's 0..128, clamping outside it: 0.5 gives 64 and 1.7 gives 128. Very
// small volumes such as 0.003 round to silence.
int mixVolume(float volume) {
    if (!(volume > 0)) return 0; // NaN too
    if (volume >= 1) return MIX_MAX_VOLUME;
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

// Written by the sound device's thread (the page's audio callback in a browser), read by anyone.
std::atomic<std::uint64_t> g_mixes{0};

// SDL_mixer calls this after mixing a buffer, so it must not block or take locks. Relaxed order is
// enough because no other data is published through the counter.
void countMix(void*, Uint8*, int) {
    g_mixes.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

std::uint64_t SoundMixer::mixes() {
    return g_mixes.load(std::memory_order_relaxed);
}

// Channel numbers run to kMaxChannels - 1, here 127, which just fits in seven bits. A larger limit
// would spill into the generation and make ids of different channels collide.
static_assert(SoundMixer::kMaxChannels <= (1 << kChannelBits));

SoundMixer::SoundMixer(std::string soundDir) : dir_(std::move(soundDir)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        debugLog(std::string("No sound: ") + SDL_GetError());
        return;
    }
    // Kept apart from open_ so that the destructor still shuts the subsystem down when the device
    // itself fails to open.
    subsystemStarted_ = true;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        debugLog(std::string("No sound device: ") + Mix_GetError());
        return;
    }
    open_ = true;
    Mix_SetPostMix(countMix, nullptr);
    int channels = Mix_AllocateChannels(kChannels);
    // Its size is the channel count that freeChannel and channelOf rely on. play raises a
    // generation before building the id, so the first id on channel 3 is 1 << 7 | 3 = 131.
    generations_.assign(static_cast<std::size_t>(channels > 0 ? channels : 0), 0);
}

SoundMixer::~SoundMixer() {
    if (open_) {
#ifndef __EMSCRIPTEN__
        // A decode still running can't be abandoned: get() blocks until the thread is done and
        // hands over its chunk, which is not in chunks_ yet and would otherwise leak.
        waiting_.clear();
        for (auto& [file, loading] : loading_) {
            Loaded l = loading.get();
            if (l.chunk) Mix_FreeChunk(l.chunk);
        }
        loading_.clear();
#endif
        Mix_SetPostMix(nullptr, nullptr);
        // Channels stop before the chunks they read from are freed, and the chunks go before the
        // device closes.
        Mix_HaltChannel(-1);
        for (auto& [file, c] : chunks_)
            if (c) Mix_FreeChunk(c);
        Mix_CloseAudio();
    }
    if (subsystemStarted_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

// Returns the cached chunk or loads it on the calling thread. The cache owns the chunk, so callers
// must not free it; null means the file can't be played.
Mix_Chunk* SoundMixer::chunk(const std::string& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
#ifndef __EMSCRIPTEN__
    if (loading_.count(file)) {
        // Wanted now (an effect that is also a track being decoded): wait for it.
        loading_[file].wait();
        // Moves the finished decode into chunks_, where the next line reads it; channels waiting
        // for the same file start here as well.
        pump();
        return chunks_[file];
    }
#endif
    Mix_Chunk* c = nullptr;
    if (!TextureCache::safeName(file)) {
        errorLog("Sound name not allowed: \"" + file + "\"");
    } else {
        std::string path = dir_ + "/" + file;
        // Mix_LoadWAV reads Ogg Vorbis too; as chunks, several music tracks can cross-fade on their channels.
        c = Mix_LoadWAV(path.c_str());
        if (!c) errorLog("Sound missing: " + path + " (" + Mix_GetError() + ")");
    }
    // A failure is stored as null too, so later calls neither touch the disk nor log again.
    chunks_.emplace(file, c);
    return c;
}

// Checks on the calling thread that the file opens, so play can return -1 at once instead of an id
// for a sound that can't start. A file that opens but doesn't decode is caught later, in pump.
bool SoundMixer::fileReadable(const std::string& file) {
    if (!TextureCache::safeName(file)) {
        errorLog("Sound name not allowed: \"" + file + "\"");
        chunks_.emplace(file, nullptr);
        return false;
    }
    std::string path = dir_ + "/" + file;
    SDL_RWops* f = SDL_RWFromFile(path.c_str(), "rb");
    if (!f) {
        errorLog("Sound missing: " + path + " (" + SDL_GetError() + ")");
        chunks_.emplace(file, nullptr);
        return false;
    }
    SDL_RWclose(f);
    return true;
}

int SoundMixer::freeChannel() {
    for (int i = 0; i < static_cast<int>(generations_.size()); ++i) {
#ifndef __EMSCRIPTEN__
        // Reserved for a sound still decoding: the mixer sees this channel as idle, but handing it
        // out would give two sounds the same channel.
        if (waiting_.count(i)) continue;
#endif
        if (!Mix_Playing(i)) return i;
    }
    // All channels are busy, so their number doubles up to the limit: 32, 64, 128. Existing
    // generations are kept, so ids already given out stay valid.
    if (static_cast<int>(generations_.size()) < kMaxChannels) {
        int grown = Mix_AllocateChannels(static_cast<int>(generations_.size()) * 2 > kMaxChannels
                                             ? kMaxChannels
                                             : static_cast<int>(generations_.size()) * 2);
        // The old count is the index of the first new channel, for example 32 after growing to 64.
        int channel = static_cast<int>(generations_.size());
        generations_.resize(static_cast<std::size_t>(grown), 0);
        if (channel < grown) return channel;
    }
    return -1;
}

void SoundMixer::startChannel(int channel, Mix_Chunk* c, float volume, bool loop, bool paused) {
    // Volume first, so the sound never starts at the channel's old level; a paused one is silent until
    // paused.
    Mix_Volume(channel, paused ? 0 : mixVolume(volume));
    if (Mix_PlayChannel(channel, c, loop ? -1 : 0) < 0) {
        debugLog(std::string("Sound did not start (") + Mix_GetError() + ")");
        return;
    }
    // Pausing acts on a channel that is already playing, so it has to follow the start. The real
    // volume is then restored for the later resume.
    if (paused) {
        Mix_Pause(channel);
        Mix_Volume(channel, mixVolume(volume));
    }
}

SoundId SoundMixer::play(const std::string& file, float volume, bool loop) {
    if (!open_) return -1;
    // Brings finished decodes into chunks_ first, so that a track decoded since the last call
    // takes the direct path below.
    pump();
    bool later = false;
#ifndef __EMSCRIPTEN__
    if (loop && !chunks_.count(file)) {
        // Two plays of one file share a single decode, while each gets its own channel and waiting
        // entry.
        if (!loading_.count(file)) {
            if (!fileReadable(file)) return -1;
            std::string path = dir_ + "/" + file;
            // The path is captured by value, and the thread touches no member, so the maps need no
            // lock.
            loading_.emplace(file, std::async(std::launch::async, [path] {
                                 Loaded l;
                                 l.chunk = Mix_LoadWAV(path.c_str());
                                 if (!l.chunk) l.error = Mix_GetError();
                                 return l;
                             }));
        }
        later = true;
    }
#endif
    Mix_Chunk* c = later ? nullptr : chunk(file);
    if (!later && !c) return -1;
    int channel = freeChannel();
    if (channel < 0) {
        debugLog("No free sound channel for " + file);
        return -1;
    }
    if (later) {
#ifndef __EMSCRIPTEN__
        waiting_[channel] = Waiting{file, volume, false};
#endif
    } else {
        Mix_Volume(channel, mixVolume(volume));
        if (Mix_PlayChannel(channel, c, loop ? -1 : 0) < 0) {
            debugLog("Sound did not start: " + file + " (" + Mix_GetError() + ")");
            return -1;
        }
    }
    // Raising the generation makes earlier ids of this channel stale. Generation 2 on channel 5
    // gives 2 << 7 | 5 = 261; after 16777215 the count wraps to 0.
    std::uint32_t gen = (generations_[static_cast<std::size_t>(channel)] + 1) & kGenerationMask;
    generations_[static_cast<std::size_t>(channel)] = gen;
    return static_cast<SoundId>((gen << kChannelBits) | static_cast<std::uint32_t>(channel));
}

// Works in two passes: finished decodes move into chunks_, then waiting channels whose file has an
// entry there are started. In the browser it does nothing.
void SoundMixer::pump() {
#ifndef __EMSCRIPTEN__
    for (auto it = loading_.begin(); it != loading_.end();) {
        // A zero wait just polls, so a frame isn't held up by a decode in progress.
        if (it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        Loaded l = it->second.get();
        if (!l.chunk) errorLog("Sound missing: " + dir_ + "/" + it->first + " (" + l.error + ")");
        chunks_[it->first] = l.chunk;
        it = loading_.erase(it);
    }
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        auto c = chunks_.find(it->second.file);
        if (c == chunks_.end()) {
            ++it;
            continue;
        }
        int channel = it->first;
        // Copied out because erasing the entry destroys it. If decoding failed, the entry is
        // dropped without a start and playing() turns false for its id.
        Waiting w = it->second;
        it = waiting_.erase(it);
        if (c->second) startChannel(channel, c->second, w.volume, true, w.paused);
    }
#endif
}

void SoundMixer::finishLoading() {
#ifndef __EMSCRIPTEN__
    for (auto& [file, loading] : loading_)
        loading.wait();
#endif
    pump();
}

// Takes an id apart again: 261 gives channel 5 and generation 2, and is accepted while channel 5
// is still at generation 2.
int SoundMixer::channelOf(SoundId id) const {
    if (!open_ || id < 0) return -1;
    auto channel = static_cast<std::size_t>(id & ((1 << kChannelBits) - 1));
    auto gen = static_cast<std::uint32_t>(id) >> kChannelBits;
    if (channel >= generations_.size() || generations_[channel] != gen) return -1;
    return static_cast<int>(channel);
}

void SoundMixer::setVolume(SoundId id, float volume) {
    pump();
    int ch = channelOf(id);
#ifndef __EMSCRIPTEN__
    // While the sound waits, the new volume is stored for startChannel. Once it has started, the
    // line below sets it on the mixer's channel instead.
    if (auto w = waiting_.find(ch); ch >= 0 && w != waiting_.end()) w->second.volume = volume;
#endif
    if (ch >= 0 && Mix_Playing(ch)) Mix_Volume(ch, mixVolume(volume));
}

void SoundMixer::setPaused(SoundId id, bool paused) {
    pump();
    int ch = channelOf(id);
#ifndef __EMSCRIPTEN__
    if (auto w = waiting_.find(ch); ch >= 0 && w != waiting_.end()) w->second.paused = paused;
#endif
    if (ch < 0 || !Mix_Playing(ch)) return;
    if (paused)
        Mix_Pause(ch);
    else
        Mix_Resume(ch);
}

void SoundMixer::stop(SoundId id) {
    pump();
    int ch = channelOf(id);
#ifndef __EMSCRIPTEN__
    // Dropping the entry frees the channel and prevents a late start. The decode runs on and its
    // chunk is cached for the next play.
    if (ch >= 0) waiting_.erase(ch);
#endif
    if (ch >= 0 && Mix_Playing(ch)) Mix_HaltChannel(ch);
}

bool SoundMixer::playing(SoundId id) const {
    int ch = channelOf(id);
#ifndef __EMSCRIPTEN__
    if (ch >= 0 && waiting_.count(ch)) return true;
#endif
    return ch >= 0 && Mix_Playing(ch) != 0;
}

} // namespace bg

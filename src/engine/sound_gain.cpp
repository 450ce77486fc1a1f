/*
 * Scales each sound started through a GainedPlatform by one of two process-wide gains, chosen from
 * the file name. Each wrapper registers itself in a shared list, so SoundGain::set can store new
 * gains and then have every wrapper send fresh volumes for its live sounds. A wrapper remembers
 * the volume asked for, not the scaled one, so turning a gain to 0 and back loses nothing.
 */
#include "engine/sound_gain.hpp"

#include <algorithm>
#include <vector>

namespace bg {

namespace {

float clamp01(float v) {
    if (!(v > 0.0f)) return 0.0f; // NaN and negatives
    return std::min(v, 1.0f);
}

float g_effects = 1.0f, g_music = 1.0f;
// A function-local static is built before the first wrapper's constructor finishes, so it also
// outlives wrappers that are themselves static.
std::vector<GainedPlatform*>& wrappers() {
    static std::vector<GainedPlatform*> list;
    return list;
}

// How many sounds may start before the finished ones are dropped from the list of live sounds.
constexpr int kPruneEvery = 32;

} // namespace

void SoundGain::set(float effects, float music) {
    g_effects = clamp01(effects);
    g_music = clamp01(music);
    for (GainedPlatform* w : wrappers())
        w->reapply();
}

float SoundGain::effects() {
    return g_effects;
}
float SoundGain::music() {
    return g_music;
}

bool SoundGain::isMusic(const std::string& file) {
    return file.rfind("music", 0) == 0;
}

GainedPlatform::GainedPlatform(Platform& inner) : inner_(&inner) {
    wrappers().push_back(this);
}

GainedPlatform::~GainedPlatform() {
    auto& list = wrappers();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

SoundId GainedPlatform::playSound(const std::string& file, float volume, bool loop) {
    if (++playsSincePrune_ >= kPruneEvery) forgetFinished();
    const bool music = SoundGain::isMusic(file);
    const float gain = music ? g_music : g_effects;
    const SoundId id = inner_->playSound(file, clamp01(volume) * gain, loop);
    // Keeps the volume before the gain: asked for 0.5 under a gain of 0.4, the platform gets 0.2.
    // A negative id is not recorded.
    if (id >= 0) live_[id] = {clamp01(volume), music};
    return id;
}

void GainedPlatform::setSoundVolume(SoundId id, float volume) {
    auto it = live_.find(id);
    if (it == live_.end()) {
        inner_->setSoundVolume(id, volume);
        return;
    }
    it->second.volume = clamp01(volume);
    inner_->setSoundVolume(id, it->second.volume * (it->second.music ? g_music : g_effects));
}

void GainedPlatform::stopSound(SoundId id) {
    live_.erase(id);
    inner_->stopSound(id);
}

float GainedPlatform::requestedVolume(SoundId id) const {
    auto it = live_.find(id);
    return it == live_.end() ? -1.0f : it->second.volume;
}

void GainedPlatform::reapply() {
    // Finished sounds are dropped first, so no volume is sent to them.
    forgetFinished();
    for (const auto& [id, s] : live_)
        inner_->setSoundVolume(id, s.volume * (s.music ? g_music : g_effects));
}

void GainedPlatform::forgetFinished() {
    playsSincePrune_ = 0;
    for (auto it = live_.begin(); it != live_.end();) {
        if (inner_->soundPlaying(it->first))
            ++it;
        else
            it = live_.erase(it);
    }
}

} // namespace bg

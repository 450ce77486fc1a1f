// audio_source.cpp -- keeps the platform's sound in step with the source's clip, volume and pause state.
#include "engine/audio_source.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

#include "base/log.hpp"
#include "engine/engine.hpp"
#include "engine/life.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"

namespace bg {

namespace {

float clampVolume(float v) {
    // The test is negated because a comparison with NaN is false, so NaN lands here too; std::min
    // alone would hand it on.
    if (!(v > 0.0f)) return 0.0f; // NaN and negatives
    return std::min(v, 1.0f);
}

} // namespace

// Null while the component is on no scene object; the playback methods then return without doing
// anything.
Platform* AudioSource::platform() const {
    return gameObject() ? &engine().platform() : nullptr;
}

void AudioSource::play() {
    Platform* p = platform();
    if (!p) return;
    // The old sound is stopped before the clip is checked, so calling play() with an empty clip
    // leaves the source silent with no id.
    if (id_ >= 0) p->stopSound(id_);
    id_ = -1;
    paused_ = false;
    if (clip.empty()) {
        errorLog("AudioSource on " + gameObject()->name() + " has no clip to play");
        return;
    }
    volume = clampVolume(volume);
    // Recording the volume handed over with the new sound keeps update() from sending the same
    // value again.
    applied_ = volume;
    id_ = p->playSound(clip, volume, loop);
}

void AudioSource::stop() {
    Platform* p = platform();
    if (!p) return;
    if (id_ >= 0) p->stopSound(id_);
    for (const OneShot& s : oneShots_)
        p->stopSound(s.id);
    id_ = -1;
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::pause() {
    Platform* p = platform();
    if (!p || paused_) return;
    paused_ = true;
    if (id_ >= 0) p->setSoundPaused(id_, true);
    for (const OneShot& s : oneShots_)
        p->setSoundPaused(s.id, true);
}

void AudioSource::unPause() {
    Platform* p = platform();
    if (!p || !paused_) return;
    paused_ = false;
    if (id_ >= 0) p->setSoundPaused(id_, false);
    for (const OneShot& s : oneShots_)
        p->setSoundPaused(s.id, false);
}

bool AudioSource::isPlaying() const {
    Platform* p = platform();
    // id_ stays set after a clip ends by itself, so the platform has to be asked as well.
    return p && id_ >= 0 && !paused_ && p->soundPlaying(id_);
}

void AudioSource::PlayOneShot(const std::string& clipFile, float volumeScale) {
    Platform* p = platform();
    if (!p) return;
    if (clipFile.empty()) {
        errorLog("AudioSource on " + gameObject()->name() + " was asked for a one-shot without a clip");
        return;
    }
    forgetFinishedOneShots();
    const float scale = clampVolume(volumeScale);
    // The scale is stored with the sound so that applyVolume() can work out its level again later:
    // volume 0.5 at scale 0.5 plays at 0.25, and a scale of 2 counts as 1.
    const SoundId id = p->playSound(clipFile, clampVolume(clampVolume(volume) * scale), false);
    if (id >= 0) oneShots_.push_back({id, scale});
}

void AudioSource::setVolume(float v) {
    volume = clampVolume(v);
    applyVolume();
}

void AudioSource::applyVolume() {
    Platform* p = platform();
    if (!p) return;
    // volume is a public field and may hold any float, so it is clamped again here.
    const float v = clampVolume(volume);
    if (id_ >= 0) p->setSoundVolume(id_, v);
    for (const OneShot& s : oneShots_)
        p->setSoundVolume(s.id, clampVolume(v * s.scale));
    applied_ = v;
}

void AudioSource::forgetFinishedOneShots() {
    Platform* p = platform();
    if (!p) return;
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [p](const OneShot& s) { return !p->soundPlaying(s.id); }),
                    oneShots_.end());
}

void AudioSource::start() {
    if (playOnAwake && !clip.empty()) play();
}

// Clamped values are compared because a raw volume of 3 would differ from an applied 1 on every
// frame. applied_ starts at -1, outside the range, so the first update always sends the volume.
void AudioSource::update() {
    // An assignment to `volume` since the last frame reaches the platform here.
    if (clampVolume(volume) != applied_) applyVolume();
    forgetFinishedOneShots();
}

void AudioSource::onDestroy() {
    stop();
}

TweenId tweenVolume(AudioSource* source, float to, float seconds, std::function<void()> onComplete, Ease ease,
                    float delay) {
    // Returns 0, with no tween made and onComplete never called, when there is no source or it is
    // on no object.
    if (!source || !source->gameObject()) return 0;
    SceneObject* owner = source->gameObject();
    Tweens& tweens = source->scene().tweens();
    // Tagged per source, so two sources on one object (a cross-fade) keep their own fades.
    const std::string tag = "volume:" + std::to_string(reinterpret_cast<std::uintptr_t>(source));
    tweens.stopTagged(owner, tag);

    Ref<AudioSource> ref(source);
    // The step callback lives in a std::function, which may be copied; the shared pointer gives
    // all copies one starting volume, empty until the first step.
    auto from = std::make_shared<std::optional<float>>();
    const float target = std::isnan(to) ? 0.0f : std::clamp(to, 0.0f, 1.0f);
    TweenSpec spec;
    spec.from = 0;
    spec.to = 1;
    spec.time = seconds;
    spec.delay = delay;
    spec.ease = ease;
    spec.tag = tag;
    spec.onStep = [ref, from, target](float k) {
        AudioSource* a = ref.get();
        if (!a) return;
        // Taken when the fade begins, not when it was asked for, so a delayed fade starts where the
        // volume is by then.
        if (!*from) *from = clampVolume(a->volume);
        // Going from 0.8 to 0.2, k = 0.5 gives 0.5. From k = 1 on, the target is used as it is,
        // which avoids a rounding remainder and holds the volume there when EaseOutBack
        // overshoots.
        a->setVolume(k >= 1.0f ? target : **from + (target - **from) * k);
    };
    spec.onComplete = [ref, done = std::move(onComplete)] {
        if (ref.get() && done) done();
    };
    return tweens.value(owner, std::move(spec));
}

} // namespace bg

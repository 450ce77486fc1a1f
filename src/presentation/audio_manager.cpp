#include "presentation/audio_manager.hpp"

#include "base/log.hpp"
#include "engine/audio_source.hpp"
#include "engine/engine.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"

namespace bg {

namespace {
// The fades of the music, in seconds; each one replaces whatever fade the source had running.
constexpr float kFadeIn = 5.3f;
constexpr float kPauseFade = 0.9f;
constexpr float kResumeFade = 2.0f;
constexpr float kEndFade = 0.3f;
constexpr double kEndWait = 0.35;
} // namespace

Ref<AudioManager>& AudioManager::instance() {
    static Ref<AudioManager> current;
    return current;
}

AudioManager* AudioManager::Instance() {
    return instance().get();
}

AudioSource* AudioManager::source() const {
    return gameObject() ? gameObject()->getComponent<AudioSource>() : nullptr;
}

void AudioManager::start() {
    AudioManager* current = Instance();
    if (current && current != this) {
        // The music of an earlier visit still plays: it goes on, without a new fade-in.
        scene().destroy(gameObject());
        return;
    }
    instance() = Ref<AudioManager>(this);
    gameObject()->persistent = true;
    if (AudioSource* s = source(); s && !s->isPlaying()) s->play();
    scene().scheduler().start(life().watch(), "startInSeconds", startInSeconds());
}

Sequence AudioManager::startInSeconds() {
    co_await wait(startAfter);
    // A pause or a kill during the delay wins: paused music stays silent, dying music is not brought back.
    if (isPaused || dying_) co_return;
    tweenVolume(source(), 1.0f, kFadeIn);
}

void AudioManager::pause() {
    isPaused = true;
    tweenVolume(source(), 0.0f, kPauseFade);
}

void AudioManager::resume() {
    if (dying_) return;
    tweenVolume(source(), 1.0f, kResumeFade);
    isPaused = false;
}

void AudioManager::kill() {
    if (instance().get() == this) instance() = Ref<AudioManager>();
    // A second kill finds the fade-out under way.
    if (dying_) return;
    dying_ = true;
    scene().scheduler().start(life().watch(), "destroying", destroying());
}

Sequence AudioManager::destroying() {
    debugLog("destroying ....");
    tweenVolume(source(), 0.0f, kEndFade);
    co_await wait(kEndWait);
    scene().destroy(gameObject());
}

void AudioManager::pauseCurrent() {
    if (AudioManager* m = Instance()) m->pause();
}

void AudioManager::resumeCurrent() {
    if (AudioManager* m = Instance()) m->resume();
}

void AudioManager::killCurrent() {
    if (AudioManager* m = Instance()) m->kill();
}

} // namespace bg

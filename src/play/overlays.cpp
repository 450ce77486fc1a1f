// overlays.cpp -- what covers the running level: the pause panel, the lose screen and the quit dialog,
// their handlers, and the small fades that stand in for their animation clips.
#include <memory>
#include <vector>

#include "engine/animation_clips.hpp"
#include "engine/audio_source.hpp"
#include "engine/engine.hpp"
#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "play/main_project.hpp"
#include "play/statics.hpp"
#include "presentation/audio_manager.hpp"
#include "presentation/auto_fade.hpp"
#include "presentation/scene_numbers.hpp"
#include "presentation/screen_fx.hpp"

namespace bg {

namespace {

constexpr float kOffStage = 10000;
// How dark the shades behind the overlays get.
constexpr float kShadeAlpha = 0.55f;

// The ambient rain of the world, when the scene has one, to `volume` (0.3 s, linear).
void fadeRain(Scene& scene, float volume) {
    if (auto* rain = scene.find("sound Rain"))
        if (auto* source = rain->getComponent<AudioSource>()) tweenVolume(source, volume, 0.3f);
}

void setActiveAll(const std::vector<Ref<SceneObject>>& list, bool on) {
    for (const auto& r : list)
        if (auto* o = r.get()) o->setActive(on);
}

} // namespace

void MainProject::fadeOverlay(const SpriteRef& sprite, bool in, float seconds, float delay) {
    if (!sprite || !sprite->gameObject()) return;
    // The texts start where their panel is, so a half-faded panel never shows solid words.
    fx::setTextAlpha(sprite->gameObject(), sprite->alpha());
    fx::fadeWithTexts(sprite, in, seconds, delay);
}

void MainProject::slideFairyX(float toX, float seconds, float delay) {
    SceneObject* fairy = scene().find("fairy");
    if (!fairy) return;
    // Only x: the pause parks her by y while a slide may still be running.
    struct Slide {
        bool begun = false;
        float fromX = 0;
    };
    auto slide = std::make_shared<Slide>();
    Ref<SceneObject> ref(fairy);
    TweenSpec s;
    s.time = seconds;
    s.delay = delay;
    s.tag = "slideX";
    s.onStep = [ref, slide, toX](float t) {
        SceneObject* o = ref.get();
        if (!o) return;
        Vec3 p = o->position();
        if (!slide->begun) {
            slide->begun = true;
            slide->fromX = p.x;
        }
        p.x = t >= 1 ? toX : slide->fromX + (toX - slide->fromX) * t;
        o->setPosition(p);
    };
    scene().tweens().value(fairy, std::move(s));
}

void MainProject::playClip(const std::string& objectName, const std::string& clip) {
    SceneObject* target = scene().find(objectName);
    if (!target) return;
    if (clip == "YouLooseIntro") {
        fx::fadeShade(scene().find("youLooseShade"), kShadeAlpha, 0.5f);
    } else if (clip == "YouLooseOutro") {
        fx::fadeShade(scene().find("youLooseShade"), 0, 0.4f);
    } else if (clip == "AreYouSureIntro2") {
        fx::fadeShade(scene().find("AreYouSureShade"), kShadeAlpha, 0.4f);
        const auto* t = target->getComponent<TextMesh>();
        fx::setTextAlpha(target, t ? t->color.a : 0);
        fx::fadeTexts(target, 1, 0.4f);
        if (auto* dialog = scene().find("AreYouSureDialog"); dialog && !scene().tweens().anyRunning(dialog))
            scene().tweens().punchScale(dialog, {0.06f, 0.06f, 0}, 0.35f);
    } else if (clip == "AreYouSureOutro2") {
        fx::fadeShade(scene().find("AreYouSureShade"), 0, 0.4f);
        const auto* t = target->getComponent<TextMesh>();
        fx::setTextAlpha(target, t ? t->color.a : 1);
        fx::fadeTexts(target, 0, 0.4f);
    } else if (auto* clips = target->getComponent<AnimationClips>()) {
        // Other clips (the inventory panel's, the hint pages') belong to the objects that define them.
        clips->play(clip);
    }
}

void MainProject::onPause() {
    // Once a win is under way there is nothing left to pause; the quit dialog is answered first.
    if (paused || levelWon || areYouSureHitBox) return;
    paused = true;
    cancelDrag();
    fadeRain(scene(), 0);
    if (auto* h = hintsHolder.get()) {
        pausedPlaces_.hints = h->position();
        h->setPosition({-kOffStage, 0, pausedPlaces_.hints.z});
    }
    if (auto* fairy = scene().find("fairy")) {
        Vec3 p = fairy->position();
        pausedPlaces_.fairyY = p.y;
        fairy->setPosition({p.x, kOffStage, p.z});
    }
    if (auto* lose = scene().find("YouLoose")) lose->setPosition({lose->position().x, kOffStage, 0});
    if (ballShoot) ballShoot->setActive(false);
    setActiveAll(hideOnMenu, false);
    if (pauseScreen) pauseScreen->setPosition({0, 0, pauseScreen->z()});
    const SpriteRef* panelButtons[3] = {&undoBtn, &hideBtn, &startBtn};
    for (int i = 0; i < 3; ++i)
        if (const SpriteRef& b = *panelButtons[i]) {
            pausedPlaces_.panelButtonsY[i] = b->y();
            b->setY(-kOffStage);
        }
    showPauseSwitches();
    AudioManager::pauseCurrent();
}

void MainProject::showPauseSwitches() {
    auto show = [&](const char* name, bool music) {
        SceneObject* o = scene().find(name);
        auto* sr = o ? o->getComponent<SpriteRenderer>() : nullptr;
        if (!sr) return;
        const bool on = sceneData.switchOn ? sceneData.switchOn(music) : true;
        sr->setDefinition(music ? (on ? "btn_music_on" : "btn_music_off")
                                : (on ? "btn_sound_on" : "btn_sound_off"));
    };
    show("pauseSoundBtn", false);
    show("pauseMusicBtn", true);
}

void MainProject::onSoundToggle() {
    if (sceneData.switchOn && sceneData.setSwitch) sceneData.setSwitch(false, !sceneData.switchOn(false));
    showPauseSwitches();
}

void MainProject::onMusicToggle() {
    if (sceneData.switchOn && sceneData.setSwitch) sceneData.setSwitch(true, !sceneData.switchOn(true));
    showPauseSwitches();
}

void MainProject::onResume() {
    // Only a pause has places to put back.
    if (!paused) return;
    // The effects stay hidden behind the inventory panel and behind the lose screen.
    if (!inventarMode && !gameLost) setActiveAll(hideOnMenu, true);
    fadeRain(scene(), 0.089f);
    if (auto* lose = scene().find("YouLoose")) lose->setPosition({lose->position().x, 0, 0});
    const SpriteRef* panelButtons[3] = {&undoBtn, &hideBtn, &startBtn};
    for (int i = 0; i < 3; ++i)
        if (const SpriteRef& b = *panelButtons[i]) b->setY(pausedPlaces_.panelButtonsY[i]);
    paused = false;
    if (auto* h = hintsHolder.get()) h->setPosition(pausedPlaces_.hints);
    if (auto* fairy = scene().find("fairy")) {
        Vec3 p = fairy->position();
        fairy->setPosition({p.x, pausedPlaces_.fairyY, p.z});
    }
    if (ballShoot) ballShoot->setActive(true);
    if (pauseScreen) pauseScreen->setPosition({-kOffStage, 0, pauseScreen->z()});
    // A lost level's music stays down behind the lose screen.
    if (!gameLost) AudioManager::resumeCurrent();
}

void MainProject::onLevelFailed() {
    // A level ends once: a second loss, or a loss after the win, changes nothing.
    if (levelEnded()) return;
    cancelDrag();
    playClip("YouLoose", "YouLooseIntro");
    gameLost = true;
    if (OwnLevelStatics::playing) OwnLevelStatics::outcome = 2;
    slideFairyX(-200, 0.5f);
    for (const SpriteRef* s : {&youLooseTitle, &menuButton, &replayButton}) {
        if (!*s) continue;
        (*s)->setAlpha(0);
        fadeOverlay(*s, true, 0.4f, 0.8f);
    }
    AudioManager::pauseCurrent();
    if (scene().hasTemplate(sceneData.youLooseSoundTemplate))
        youLooseSoundInstance = Ref<SceneObject>(CreateInstance(sceneData.youLooseSoundTemplate));
    setActiveAll(hideOnMenu, false);
}

void MainProject::onMenuClicked() {
    AudioManager::killCurrent();
    AutoFade::LoadLevel(OwnLevelStatics::playing ? scenes::Create : scenes::MainMenu, 0.2f, 0.2f,
                        {0, 0, 0, 1});
}

// In the game the dialog's "yes" leaves for the main menu rather than closing the game.
void MainProject::onQuit() {
    onMenuClicked();
}

void MainProject::onClose() {
    // One overlay at a time: the pause panel is answered first.
    if (paused) return;
    cancelDrag();
    if (areYouSureBackground) areYouSureBackground->fadeIn("linear", 0.4f);
    playClip("AreYouSureBackgroundMessage", "AreYouSureIntro2");
    areYouSureHitBox = true;
}

void MainProject::onDontQuit() {
    areYouSureHitBox = false;
    if (areYouSureBackground) areYouSureBackground->fadeOut("linear", 0.4f);
    playClip("AreYouSureBackgroundMessage", "AreYouSureOutro2");
}

} // namespace bg

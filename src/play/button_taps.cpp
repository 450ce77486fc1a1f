// button_taps.cpp -- the game scene's buttons: a press and a release over the same button run its
// handler. What is showing decides which buttons answer: the quit dialog catches every touch, the pause
// panel covers the board and the band, the lose screen leaves the band's pause and close buttons usable.
#include <utility>
#include <vector>

#include "engine/scene.hpp"
#include "play/main_project.hpp"

namespace bg {

namespace {

using Handler = void (MainProject::*)();

bool tappable(const SpriteRef& b) {
    SceneObject* o = b ? b->gameObject() : nullptr;
    return o && o->activeInHierarchy() && b->alpha() > 0;
}

} // namespace

bool MainProject::callOverlayHandler(const std::string& name) {
    static const std::pair<const char*, Handler> kHandlers[] = {
        {"onPause", &MainProject::onPause},
        {"onResume", &MainProject::onResume},
        {"onLevelFailed", &MainProject::onLevelFailed},
        {"onReplay", &MainProject::onReplay},
        {"onMenuClicked", &MainProject::onMenuClicked},
        {"onClose", &MainProject::onClose},
        {"onDontQuit", &MainProject::onDontQuit},
        {"onQuit", &MainProject::onQuit},
        {"checkForBottle", &MainProject::checkForBottle},
        {"TimerUpdate", &MainProject::TimerUpdate},
        {"onSoundToggle", &MainProject::onSoundToggle},
        {"onMusicToggle", &MainProject::onMusicToggle},
    };
    for (const auto& [n, h] : kHandlers)
        if (name == n) {
            (this->*h)();
            return true;
        }
    return false;
}

std::vector<MainProject::Tap> MainProject::tapsNow() {
    if (!yesBtn_) {
        auto wrap = [&](const char* name) { return Sprite::wrap(scene().find(name)); };
        yesBtn_ = wrap("yes");
        noBtn_ = wrap("no");
        resumeBtn_ = wrap("resumeBtn");
        pauseReplayBtn_ = wrap("replayBtn");
        pauseMenuBtn_ = wrap("menuBtn");
        pauseSoundBtn_ = wrap("pauseSoundBtn");
        pauseMusicBtn_ = wrap("pauseMusicBtn");
    }
    std::vector<Tap> taps;
    if (areYouSureHitBox) {
        taps = {{&yesBtn_, &MainProject::onQuit}, {&noBtn_, &MainProject::onDontQuit}};
    } else if (paused) {
        taps = {{&resumeBtn_, &MainProject::onResume},
                {&pauseReplayBtn_, &MainProject::onReplay},
                {&pauseMenuBtn_, &MainProject::onMenuClicked},
                {&pauseSoundBtn_, &MainProject::onSoundToggle},
                {&pauseMusicBtn_, &MainProject::onMusicToggle}};
    } else {
        if (gameLost)
            taps = {{&replayButton, &MainProject::onReplay}, {&menuButton, &MainProject::onMenuClicked}};
        // A drag in progress may pass over the band's buttons and be released there: that is a shot.
        if (!targeting) {
            taps.push_back({&pauseBtn, &MainProject::onPause});
            taps.push_back({&closeBtn, &MainProject::onClose});
        }
    }
    std::vector<Tap> open;
    for (const Tap& t : taps)
        if (tappable(*t.button)) open.push_back(t);
    return open;
}

bool MainProject::routeTap(const Vec3& point, const std::string& phase) {
    if (phase != "begin" && phase != "end") return false;
    const std::vector<Tap> taps = tapsNow();
    const Tap* hit = nullptr;
    for (const Tap& t : taps)
        if (Stage::isObjectUnderPoint(point, *t.button)) {
            hit = &t;
            break;
        }

    if (phase == "begin") {
        SceneObject* o = hit ? (*hit->button)->gameObject() : nullptr;
        pressed_ = Ref<SceneObject>(o);
        // The button answers the finger; a punch over a running one would leave it grown.
        if (o && !scene().tweens().anyRunning(o)) scene().tweens().punchScale(o, {0.12f, 0.12f, 0}, 0.25f);
        return false;
    }
    SceneObject* pressed = pressed_.get();
    pressed_ = {};
    if (!hit || (*hit->button)->gameObject() != pressed) return false;
    (this->*(hit->handler))();
    return true;
}

} // namespace bg

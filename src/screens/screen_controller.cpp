#include "screens/screen_controller.hpp"

#include "presentation/notice_toast.hpp"

#include <algorithm>
#include <cmath>

#include "engine/engine.hpp"
#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "play/statics.hpp"
#include "presentation/audio_manager.hpp"
#include "presentation/auto_fade.hpp"
#include "presentation/press_handler.hpp"
#include "presentation/scene_numbers.hpp"
#include "presentation/screen_fx.hpp"

namespace bg {

namespace {
constexpr Color kBlack{0, 0, 0, 1};
constexpr float kDialogFade = 0.4f;
constexpr float kShadeAlpha = 0.55f;
// A held button shrinks a little, so the finger sees it took the press.
constexpr float kPressedScale = 0.9f;
} // namespace

ScreenController* ScreenController::find(Scene& scene) {
    auto* o = scene.find(kObjectName);
    return o ? o->getComponent<ScreenController>() : nullptr;
}

bool ScreenController::canQuit() {
    return engine().platform().canQuit();
}

void ScreenController::setUpQuitDialog() {
    stage = std::make_unique<Stage>(scene().camera());
    // Every screen can show the player a short note (a save that failed, progress that could not be read).
    NoticeToast::addTo(scene());
    // Where the game cannot end itself (a browser's page) there is no Quit button to offer.
    if (!canQuit())
        if (auto* close = scene().find("closeBtn")) close->setActive(false);
    areYouSureBackground = Sprite::wrap(scene().find("AreYouSureBackground"));
    if (areYouSureBackground) areYouSureBackground->setAlpha(0);
    areYouSureHitBox = false;
    if (auto* message = scene().find("AreYouSureDialog")) fx::setTextAlpha(message, 0);
    if (auto* shade = scene().find("AreYouSureShade")) {
        if (auto* sr = shade->getComponent<SpriteRenderer>()) sr->color.a = 0;
        shade->setActive(false);
    }
}

void ScreenController::onClose() {
    if (!canQuit()) return;
    // The ref is set only where a scene keeps the dialog switched off; elsewhere it is empty and
    // this step is skipped.
    if (auto* holder = areYouSureObject.get()) holder->setActive(true);
    if (areYouSureBackground) areYouSureBackground->fadeIn("linear", kDialogFade);
    openDialogClip();
    areYouSureHitBox = true;
    // A button held when the dialog came up is not pressed any more.
    if (auto* b = pressed_.get()) b->localScale = pressedRestScale_;
    // With the ref empty, lifting the finger finds no button to release, so a press begun before
    // the dialog cannot fire behind it.
    pressed_ = {};
}

void ScreenController::onDontQuit() {
    // Dropped at once, not when the fade ends, so the screen's own buttons answer while the dialog
    // is still fading out.
    areYouSureHitBox = false;
    if (areYouSureBackground) areYouSureBackground->fadeOut("linear", kDialogFade);
    closeDialogClip();
}

void ScreenController::onQuit() {
    if (canQuit()) engine().quit();
}

// "AreYouSureIntro": the shade darkens the screen, the dialog pops up and its words appear.
void ScreenController::openDialogClip() {
    fx::fadeShade(scene().find("AreYouSureShade"), kShadeAlpha, kDialogFade);
    if (auto* dialog = scene().find("AreYouSureDialog")) {
        fx::fadeTexts(dialog, 1, kDialogFade);
        fx::popIn(dialog, {1, 1, 1}, 0.35f, 0.7f);
    }
}

// "AreYouSureOutro".
void ScreenController::closeDialogClip() {
    fx::fadeShade(scene().find("AreYouSureShade"), 0, kDialogFade);
    if (auto* dialog = scene().find("AreYouSureDialog")) fx::fadeTexts(dialog, 0, kDialogFade);
}

bool ScreenController::callHandler(const std::string& name, const std::string& arg) {
    const bool dialogHandler = name == "onClose" || name == "onDontQuit" || name == "onQuit";
    if (!dialogHandler) {
        const auto names = handlerNames();
        if (std::find(names.begin(), names.end(), name) == names.end()) return false;
    }
    // Once a scene change or the end of the game is under way, this screen has nothing more to do.
    if (AutoFade::isLoading() || engine().quitRequested()) return true;
    if (name == "onClose")
        onClose();
    else if (name == "onDontQuit")
        onDontQuit();
    else if (name == "onQuit")
        onQuit();
    else
        handle(name, arg);
    return true;
}

bool ScreenController::load(int buildIndex) {
    return AutoFade::LoadLevel(buildIndex, fadeOutTime, fadeInTime, kBlack);
}

void ScreenController::playLevel(int level) {
    if (AutoFade::isLoading()) return;
    SelectLevelStatics::levelSelected = level;
    if (load(scenes::Game)) AudioManager::killCurrent();
}

void ScreenController::playEffect(const std::string& name, float volume) {
    engine().platform().playSound(name + ".wav", volume, false);
}

// Rebuilds the list from the scene's present objects. It runs on each hit test, so a button added
// meanwhile is found and one that lost its PressHandler drops out.
void ScreenController::collectButtons() {
    std::vector<Button> found;
    for (const auto& name : scene().namesWithPrefix(""))
        for (SceneObject* o : scene().findAll(name)) {
            if (!o->getComponent<PressHandler>()) continue;
            auto known = std::find_if(buttons_.begin(), buttons_.end(),
                                      [o](const Button& b) { return b.object.get() == o; });
            // A button already listed keeps its entry, and with it the same sprite wrap; only a
            // new one is wrapped.
            found.push_back(known != buttons_.end() ? *known : Button{Ref<SceneObject>(o), Sprite::wrap(o)});
        }
    buttons_ = std::move(found);
}

// Gives the front button under the point that may answer now, or nullptr. press and release both
// ask it, so they follow the same rules.
SceneObject* ScreenController::buttonAt(Vec3 point) {
    collectButtons();
    // Without a backdrop no button counts as the dialog's: all stay eligible while it is closed,
    // and none while it is open.
    SceneObject* dialog = areYouSureBackground ? areYouSureBackground->gameObject() : nullptr;
    auto underDialog = [dialog](SceneObject* o) {
        // Climbs the parents, so a button at any depth below the backdrop belongs to the dialog,
        // as does the backdrop itself.
        for (SceneObject* p = o; p; p = p->parent())
            if (p == dialog) return true;
        return false;
    };
    SceneObject* best = nullptr;
    for (const Button& b : buttons_) {
        SceneObject* o = b.object.get();
        if (!o || o->destroyed() || !o->activeInHierarchy()) continue;
        auto* handler = o->getComponent<PressHandler>();
        if (!handler || !handler->enabled) continue;
        // While the dialog shows only its answers take a tap; the dialog's backdrop catches the rest.
        if (dialogOpen() != underDialog(o)) continue;
        if (!Stage::isObjectUnderPoint(point, b.sprite)) continue;
        // Where buttons overlap the smaller z wins: one at z 1 beats one at z 2. On equal z the
        // one found first stays.
        if (!best || o->position().z < best->position().z) best = o;
    }
    return best;
}

void ScreenController::press(SceneObject* button) {
    // A button still popping in answers at once: it takes its full size, which the press then shrinks (the
    // pop would otherwise undo the press, and its size mid-way would be restored for good on release).
    scene().tweens().finishTagged(button, "pop");
    pressed_ = Ref<SceneObject>(button);
    pressedRestScale_ = button->localScale;
    button->localScale = {pressedRestScale_.x * kPressedScale, pressedRestScale_.y * kPressedScale,
                          pressedRestScale_.z};
}

void ScreenController::release(SceneObject* button, Vec3 point) {
    // Restored before any early return, so a finger that slid off the button does not leave it
    // shrunk.
    button->localScale = pressedRestScale_;
    // The tap counts when the finger comes up over the button it went down on.
    if (buttonAt(point) != button) return;
    auto* handler = button->getComponent<PressHandler>();
    if (!handler) return;
    // Copied, so that both strings outlive the component if the handler removes or destroys the
    // button.
    const std::string name = handler->handler, arg = handler->arg;
    playEffect("button", 0.8f);
    callHandler(name, arg);
}

std::vector<SceneObject*> ScreenController::focusStops() {
    // Looked for every frame: the scene's buttons are gathered again only when objects came or went.
    if (scene().objectCount() != buttonsAtCount_) {
        collectButtons();
        buttonsAtCount_ = scene().objectCount();
    }
    SceneObject* dialog = areYouSureBackground ? areYouSureBackground->gameObject() : nullptr;
    const float w = stage ? stage->width() : 768.0f, h = stage ? stage->height() : 1024.0f;
    std::vector<SceneObject*> stops;
    for (const Button& b : buttons_) {
        SceneObject* o = b.object.get();
        if (!o || o->destroyed() || !o->activeInHierarchy()) continue;
        auto* handler = o->getComponent<PressHandler>();
        if (!handler || !handler->enabled) continue;
        bool inDialog = false;
        for (SceneObject* p = o; p; p = p->parent())
            if (p == dialog) inDialog = true;
        if (dialogOpen() != inDialog) continue;
        const Vec3 c = o->position();
        if (c.x < 0 || c.x > w || c.y < 0 || c.y > h) continue;
        if (const auto* sr = o->getComponent<SpriteRenderer>(); sr && sr->color.a <= 0) continue;
        stops.push_back(o);
    }
    return stops;
}

void ScreenController::activate(SceneObject* button) {
    auto* handler = button->getComponent<PressHandler>();
    if (!handler) return;
    const std::string name = handler->handler, arg = handler->arg;
    if (!scene().tweens().anyRunning(button)) scene().tweens().punchScale(button, {0.1f, 0.1f, 0}, 0.22f);
    playEffect("button", 0.8f);
    callHandler(name, arg);
}

void ScreenController::updateFocus() {
    SceneObject* preferred = nullptr;
    const std::vector<SceneObject*> stops = focusStops();
    for (SceneObject* o : stops) {
        const auto* h = o->getComponent<PressHandler>();
        if (dialogOpen() ? h->handler == "onDontQuit"
                         : (!defaultFocus().empty() && o->name() == defaultFocus()))
            preferred = o;
    }
    focus.refresh(stops, false, preferred);
    const InputFrame& in = engine().input();
    const InputFrame& before = engine().previousInput();
    auto pressed = [&](GameKey k) { return in.held(k) && !before.held(k); };
    if (!AutoFade::isLoading() && !engine().quitRequested()) {
        int delta = 0;
        if (pressed(GameKey::Right) || pressed(GameKey::Down) || pressed(GameKey::Next)) delta = 1;
        if (pressed(GameKey::Left) || pressed(GameKey::Up) || pressed(GameKey::Previous)) delta = -1;
        if (delta != 0) {
            // The first press shows where the focus is; the next ones move it.
            if (focus.visible) focus.move(delta);
            focus.visible = true;
        }
        if (pressed(GameKey::Confirm))
            if (SceneObject* b = focus.focused()) {
                focus.visible = true;
                activate(b);
            }
    }
    focus.draw(scene(), engine().realtimeSinceStartup());
}

void ScreenController::update() {
    const bool backPressed = engine().input().backDown && !engine().previousInput().backDown;
    if (backPressed && !AutoFade::isLoading() && !engine().quitRequested()) {
        // Over the dialog the back key answers "no" and closes only the dialog, on every screen.
        if (dialogOpen()) {
            onDontQuit();
        } else {
            onBackKey();
        }
    }
    updateFocus();
    Camera* camera = scene().camera();
    if (!camera) return;
    if (const float wheel = engine().input().wheel;
        wheel != 0 && std::isfinite(wheel) && !dialogOpen() && !AutoFade::isLoading())
        onWheel(wheel);
    const TouchPoint report = InputUtil::Check();
    const InputFrame& in = engine().input();
    const Vec3 point =
        camera->screenToWorld(float(report.x), float(report.y), in.screenWidth, in.screenHeight);
    if (report.phase == "begin") {
        sawBegin_ = true;
        focus.visible = false;
    }
    if (!sawBegin_) return;
    if (report.phase == "begin") {
        if (SceneObject* b = buttonAt(point)) press(b);
    } else if (report.phase == "end") {
        SceneObject* b = pressed_.get();
        pressed_ = {};
        if (b) release(b, point);
    }
    if (dialogOpen() || AutoFade::isLoading()) return;
    onPointer({toIntSat(point.x), toIntSat(point.y), report.phase}, point);
}

} // namespace bg

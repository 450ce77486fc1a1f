// keys_and_pad.cpp -- the game without a pointer: the back key's answers, the focus ring between the buttons
// a tap would reach, and the aim that the arrows or a pad's stick turn around the launcher. A key's shot is
// released exactly as a lifted finger's, at a point a finger could have touched.
#include <algorithm>
#include <cmath>

#include "engine/engine.hpp"
#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "geometry/plane_math.hpp"
#include "geometry/steady_trig.hpp"
#include "play/game_play_utils.hpp"
#include "play/main_project.hpp"

namespace bg {

namespace {

bool pressed(const Engine& e, GameKey k) {
    return e.input().held(k) && !e.previousInput().held(k);
}

} // namespace

void MainProject::onBackKey() {
    if (areYouSureHitBox)
        onDontQuit();
    else if (paused)
        onResume();
    else
        onPause();
}

bool MainProject::updateFocusKeys() {
    std::vector<SceneObject*> buttons;
    SceneObject* preferred = nullptr;
    for (const Tap& t : tapsNow())
        buttons.push_back((*t.button)->gameObject());
    for (SceneObject* o : panelButtonsNow())
        if (std::find(buttons.begin(), buttons.end(), o) == buttons.end()) buttons.push_back(o);
    const bool dialogUp = areYouSureHitBox;
    if (dialogUp)
        preferred = noBtn_ ? noBtn_->gameObject() : nullptr;
    else if (paused)
        preferred = resumeBtn_ ? resumeBtn_->gameObject() : nullptr;
    else if (gameLost)
        preferred = replayButton ? replayButton->gameObject() : nullptr;
    else if (inventarMode)
        preferred = scene().find("btnBall1");
    if (!preferred && !dialogUp && !paused)
        if (SceneObject* ok = scene().find("hintOk");
            ok && std::find(buttons.begin(), buttons.end(), ok) != buttons.end())
            preferred = ok;
    // The board is a stop unless an overlay or the panel covers it (before the level starts too, so that the
    // focus rests there rather than on the pause button).
    const bool board = !dialogUp && !paused && !gameLost && !inventarMode && !targeting;
    focus.refresh(std::move(buttons), board, preferred);
    // An overlay or the panel has just gone: the keys aim again.
    if (board && !focusBoardBefore_) focus.toBoard();
    focusBoardBefore_ = board;

    const Engine& e = engine();
    bool acted = false;
    int delta = 0;
    if (pressed(e, GameKey::Next) || pressed(e, GameKey::Down)) delta = 1;
    if (pressed(e, GameKey::Previous) || pressed(e, GameKey::Up)) delta = -1;
    // On the board left and right aim; on a button they move the focus as well.
    if (!focus.onBoard()) {
        if (pressed(e, GameKey::Right)) delta = 1;
        if (pressed(e, GameKey::Left)) delta = -1;
    }
    if (delta != 0 && !targeting) {
        // The first press shows where the focus is; the next ones move it. The board shows no ring.
        if (focus.visible || focus.onBoard()) focus.move(delta);
        focus.visible = true;
    }
    if (pressed(e, GameKey::Confirm) && !targeting)
        if (SceneObject* b = focus.focused()) {
            focus.visible = true;
            // The same tap a finger makes at its centre, through the same hit tests.
            const Vec3 c = b->position();
            routeTap(c, "begin");
            routePanelTap(c, "begin");
            acted = routeTap(c, "end") || routePanelTap(c, "end");
        }
    focus.draw(scene(), e.realtimeSinceStartup());
    return acted;
}

Vec3 MainProject::keyAimPoint() const {
    const Vec3 from =
        ballShoot ? ballShoot->position()
                  : Vec3{stage ? stage->width() * 0.5f : lattice::LAUNCHER_X, float(lattice::LAUNCHER_Y), 0};
    const float w = stage ? stage->width() : 768.0f, h = stage ? stage->height() : 1024.0f;
    const float rad = keyAimAngle * GamePlayUtils::kPi / 180.0f;
    const float dx = steady::cos(rad), dy = steady::sin(rad);
    // Where the ray leaves the stage: a side (the last whole unit inside it) or the top.
    float t = (h - 1 - from.y) / dy;
    if (dx > 1e-6f)
        t = std::min(t, (w - 2 - from.x) / dx);
    else if (dx < -1e-6f)
        t = std::min(t, (1 - from.x) / dx);
    return {float(toIntSat(std::nearbyint(from.x + dx * t))),
            float(toIntSat(std::nearbyint(from.y + dy * t))), 0};
}

void MainProject::updateKeyAim() {
    if (!ballShoot) return;
    const InputFrame& in = engine().input();
    const bool onBoard = focus.onBoard();
    // With the focus on a button the keys press buttons: the aim waits, its line hidden, at its angle.
    if (!onBoard) {
        if (keyAiming && pathLine.get()) destroyLines();
        return;
    }
    const bool fine = in.held(GameKey::Fine);
    float turn = 0;
    if (onBoard && in.held(GameKey::Left)) turn += fine ? KEY_FINE_TURN_STEP : KEY_TURN_STEP;
    if (onBoard && in.held(GameKey::Right)) turn -= fine ? KEY_FINE_TURN_STEP : KEY_TURN_STEP;
    // The stick's tilt is its own fine mode: tilted a little, it turns a little.
    if (onBoard && in.aimAxis != 0 && std::isfinite(in.aimAxis))
        turn -= std::clamp(in.aimAxis, -1.0f, 1.0f) * (fine ? KEY_FINE_TURN_STEP : KEY_TURN_STEP);
    const bool shoot = onBoard && pressed(engine(), GameKey::Confirm);
    if (turn == 0 && !shoot && !keyAiming) return;

    const float before = keyAimAngle;
    keyAimAngle = std::clamp(keyAimAngle + turn, KEY_AIM_MIN, KEY_AIM_MAX);
    const bool changed = keyAimAngle != before || !keyAiming;
    keyAiming = true;
    const Vec3 point = keyAimPoint();
    if (shoot) {
        destroyLines();
        releaseShot(point);
        return;
    }
    if (changed || !pathLine.get()) {
        drawLines(aimPath(point), false);
        // Each new aim is remembered for the auto-aim, as a drag's moves are.
        if (changed) recordAim(point);
    }
}

} // namespace bg

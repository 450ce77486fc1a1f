// panel_taps.cpp -- taps on the buttons that carry a PressHandler: the book, the panel's stock buttons,
// queue slots and its three buttons, and the OK of the hint pages. A press and a release on the same
// visible button send its message, as the scene wired it, to this controller.
#include <array>
#include <string>

#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "play/main_project.hpp"
#include "presentation/press_handler.hpp"

namespace bg {

namespace {

// The scene's buttons that may carry a handler.
const std::vector<std::string>& pressableNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"hintOk", "hintSkip", "bottom_book", "startBtn", "undoBtn", "hideBtn"};
        for (int k = 1; k <= 10; ++k)
            n.push_back("btnBall" + std::to_string(k));
        for (int i = 1; i <= 20; ++i)
            n.push_back("useBall" + std::to_string(i));
        return n;
    }();
    return names;
}

// Left edge inclusive, the others exclusive, as the stage's own hit test.
bool under(const SceneObject* o, const Vec3& p) {
    const auto* sr = o->getComponent<SpriteRenderer>();
    if (!sr || sr->color.a <= 0) return false;
    const Vec3 c = o->position(), s = o->lossyScale();
    const float w = sr->frameWidth() * std::abs(s.x), h = sr->frameHeight() * std::abs(s.y);
    return c.x - w / 2 <= p.x && p.x < c.x + w / 2 && c.y - h / 2 < p.y && p.y < c.y + h / 2;
}

} // namespace

std::vector<SceneObject*> MainProject::panelButtonsNow() {
    std::vector<SceneObject*> open;
    if (areYouSureHitBox || paused || targeting) return open;
    // Asked every frame: the buttons are found by name again only when objects came or went.
    const auto& names = pressableNames();
    if (panelButtons_.size() != names.size() || scene().objectCount() != panelButtonsAtCount_) {
        panelButtons_.clear();
        for (const std::string& name : names)
            panelButtons_.push_back(Ref<SceneObject>(scene().find(name)));
        panelButtonsAtCount_ = scene().objectCount();
    }
    for (const Ref<SceneObject>& ref : panelButtons_) {
        SceneObject* o = ref.get();
        if (!o || o->destroyed() || !o->activeInHierarchy() || !o->getComponent<PressHandler>()) continue;
        const auto* sr = o->getComponent<SpriteRenderer>();
        if (!sr || sr->color.a <= 0) continue;
        open.push_back(o);
    }
    return open;
}

bool MainProject::routePanelTap(const Vec3& point, const std::string& phase) {
    if (phase != "begin" && phase != "end") return false;
    // The quit dialog and the pause panel take every tap; a drag released over a button is a shot.
    if (areYouSureHitBox || paused || targeting) {
        panelPressed_ = {};
        return false;
    }
    SceneObject* hit = nullptr;
    for (const std::string& name : pressableNames()) {
        SceneObject* o = scene().find(name);
        if (!o || !o->activeInHierarchy() || !o->getComponent<PressHandler>() || !under(o, point)) continue;
        // The nearest one wins (smaller z is nearer).
        if (!hit || o->position().z < hit->position().z) hit = o;
    }
    if (phase == "begin") {
        panelPressed_ = Ref<SceneObject>(hit);
        if (hit && !scene().tweens().anyRunning(hit, "punch"))
            scene().tweens().punchScale(hit, {0.1f, 0.1f, 0}, 0.22f);
        return false;
    }
    SceneObject* pressed = panelPressed_.get();
    panelPressed_ = {};
    if (!hit || hit != pressed) return false;
    const auto* h = hit->getComponent<PressHandler>();
    const std::string message = h->handler, arg = h->arg;
    callHandler(message, arg);
    return true;
}

} // namespace bg

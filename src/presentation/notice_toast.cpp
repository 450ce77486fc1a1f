// notice_toast.cpp -- the plate, its text and its fades.
#include "presentation/notice_toast.hpp"

#include <deque>

#include "engine/engine.hpp"
#include "engine/notices.hpp"
#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "presentation/scene_kit.hpp"

namespace bg {
namespace {

constexpr Color kInk{0.35f, 0.22f, 0.1f, 1};
constexpr float kTextSize = 27;
constexpr std::size_t kFitChars = 40; // what the plate holds at kTextSize
constexpr float kTotal = NoticeToast::FADE_IN + NoticeToast::HOLD + NoticeToast::FADE_OUT;

// Process-wide, so that a note outlives the screen it began on.
struct Showing {
    std::deque<std::string> waiting;
    std::string text;
    float age = -1; // seconds of real time it has shown; < 0: nothing showing
};
Showing& showing() {
    static Showing s;
    return s;
}

} // namespace

void NoticeToast::addTo(Scene& scene) {
    if (scene.find(OBJECT_NAME)) return;
    const float H = scene.camera() ? scene.camera()->height : 1024;
    // In front of every screen's dialogs (z -50), below the top bar of the game.
    auto* o = kit::sprite(scene, OBJECT_NAME, "notice_plate", {384, H - 170, -60});
    kit::text(scene, "noticeText", "", {12, -1, -0.1f}, kTextSize, true, o, kInk);
    o->addComponent<NoticeToast>();
    if (auto* sr = o->getComponent<SpriteRenderer>()) sr->color.a = 0;
    o->setActive(true);
}

void NoticeToast::reset() {
    showing() = Showing{};
}

void NoticeToast::start() {
    lastReal_ = engine().realtimeSinceStartup();
    show(0);
}

void NoticeToast::update() {
    const float now = engine().realtimeSinceStartup();
    float dt = now - lastReal_;
    lastReal_ = now;
    if (dt < 0 || dt > 0.5f) dt = 0; // a stall (or a new clock) is no reason to skip a note
    Showing& s = showing();
    for (auto& n : takeNotices())
        s.waiting.push_back(std::move(n));
    if (s.age < 0 && !s.waiting.empty()) {
        s.text = std::move(s.waiting.front());
        s.waiting.pop_front();
        s.age = 0;
    }
    if (s.age < 0) {
        show(0);
        return;
    }
    s.age += dt;
    float alpha = 1;
    if (s.age < FADE_IN)
        alpha = s.age / FADE_IN;
    else if (s.age > FADE_IN + HOLD)
        alpha = 1 - (s.age - FADE_IN - HOLD) / FADE_OUT;
    if (s.age >= kTotal) {
        s.age = -1;
        alpha = 0;
    }
    show(alpha < 0 ? 0 : alpha);
}

void NoticeToast::show(float alpha) {
    SceneObject* o = gameObject();
    if (auto* sr = o->getComponent<SpriteRenderer>()) sr->color.a = alpha;
    for (auto* child : o->children())
        if (auto* t = child->getComponent<TextMesh>()) {
            t->text = alpha > 0 ? showing().text : "";
            t->color.a = alpha;
            // A longer note is set smaller, so that it stays on its plate.
            const std::size_t n = t->text.size();
            t->size = n > kFitChars ? kTextSize * float(kFitChars) / float(n) : kTextSize;
        }
}

} // namespace bg

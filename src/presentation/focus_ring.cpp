// focus_ring.cpp -- the order of the stops, the move between them and the ring: a rounded outline drawn
// with the line renderer a little outside the button's frame, just in front of it.
#include "presentation/focus_ring.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene.hpp"
#include "engine/visuals.hpp"

namespace bg {

namespace {

constexpr float kMargin = 9, kRadius = 18, kWidth = 7;
constexpr float kMinSide = 48;

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
};

Box boxOf(const SceneObject* o) {
    Box b;
    const Vec3 p = o->position(), s = o->lossyScale();
    b.x = p.x;
    b.y = p.y;
    if (const auto* sr = o->getComponent<SpriteRenderer>()) {
        const float fw = sr->sizeX > 0 ? sr->sizeX : sr->frameWidth();
        const float fh = sr->sizeY > 0 ? sr->sizeY : sr->frameHeight();
        b.w = fw * std::fabs(s.x);
        b.h = fh * std::fabs(s.y);
    }
    b.w = std::max(b.w, kMinSide);
    b.h = std::max(b.h, kMinSide);
    return b;
}

bool isStop(const std::vector<SceneObject*>& stops, const SceneObject* o) {
    return o && std::find(stops.begin(), stops.end(), o) != stops.end();
}

} // namespace

void FocusRing::screenOrder(std::vector<SceneObject*>& buttons) {
    std::stable_sort(buttons.begin(), buttons.end(), [](const SceneObject* a, const SceneObject* b) {
        return a->position().y > b->position().y;
    });
    // Rows from the top; each row left to right.
    std::size_t start = 0;
    while (start < buttons.size()) {
        std::size_t end = start + 1;
        const float top = buttons[start]->position().y;
        while (end < buttons.size() && top - buttons[end]->position().y < kRowTolerance)
            ++end;
        std::stable_sort(
            buttons.begin() + std::ptrdiff_t(start), buttons.begin() + std::ptrdiff_t(end),
            [](const SceneObject* a, const SceneObject* b) { return a->position().x < b->position().x; });
        start = end;
    }
}

void FocusRing::refresh(std::vector<SceneObject*> buttons, bool withBoard, SceneObject* preferred) {
    screenOrder(buttons);
    stops_ = std::move(buttons);
    withBoard_ = withBoard;
    SceneObject* now = focused_.get();
    const bool stillThere = onBoard_ ? withBoard_ : isStop(stops_, now);
    // A new default (an overlay, a hint page came up) takes the focus to itself.
    const bool newDefault = preferred != lastPreferred_.get() && isStop(stops_, preferred);
    // A default that is not a stop yet (still fading in) is new when it becomes one.
    if (!preferred || isStop(stops_, preferred)) lastPreferred_ = Ref<SceneObject>(preferred);
    if (newDefault && hadFocus_ && now != preferred) {
        before_ = onBoard_ ? Ref<SceneObject>() : Ref<SceneObject>(now);
        onBoard_ = false;
        focused_ = Ref<SceneObject>(preferred);
        return;
    }
    if (stillThere && hadFocus_) return;
    // The stops changed under the focus: remember where it was, for when they change back.
    SceneObject* back = before_.get();
    if (hadFocus_) before_ = onBoard_ ? Ref<SceneObject>() : Ref<SceneObject>(now);
    hadFocus_ = true;
    onBoard_ = false;
    // Where there is a board, the focus goes back to aiming once the buttons it was on are gone.
    if (withBoard_) {
        focused_ = {};
        onBoard_ = true;
    } else if (isStop(stops_, back))
        focused_ = Ref<SceneObject>(back);
    else if (isStop(stops_, preferred))
        focused_ = Ref<SceneObject>(preferred);
    else if (!stops_.empty())
        focused_ = Ref<SceneObject>(stops_.front());
    else
        focused_ = {};
}

void FocusRing::move(int delta) {
    const int n = int(stops_.size()) + (withBoard_ ? 1 : 0);
    if (n == 0) return;
    // The board is the stop after the last button.
    int at = n - 1;
    if (!onBoard_) {
        auto it = std::find(stops_.begin(), stops_.end(), focused_.get());
        at = it == stops_.end() ? (delta > 0 ? -1 : 0) : int(it - stops_.begin());
    }
    at = ((at + delta) % n + n) % n;
    onBoard_ = withBoard_ && at == int(stops_.size());
    focused_ = onBoard_ ? Ref<SceneObject>() : Ref<SceneObject>(stops_[std::size_t(at)]);
    hadFocus_ = true;
}

void FocusRing::toBoard() {
    if (!withBoard_ || onBoard_) return;
    before_ = focused_;
    focused_ = {};
    onBoard_ = true;
    hadFocus_ = true;
}

SceneObject* FocusRing::focused() const {
    return onBoard_ ? nullptr : focused_.get();
}

void FocusRing::draw(Scene& scene, float seconds) {
    SceneObject* target = focused();
    SceneObject* ring = ring_.get();
    if (!visible || !target || !target->activeInHierarchy()) {
        if (ring) ring->setActive(false);
        return;
    }
    if (!ring) {
        // A dark edge under a bright band: the ring reads on the pale paper and on the dark shades alike.
        ring = scene.create("focusRing");
        ring->addComponent<LineRenderer>();
        scene.create("focusRingGlow", ring)->addComponent<LineRenderer>();
        ring_ = Ref<SceneObject>(ring);
    }
    ring->setActive(true);
    const Box b = boxOf(target);
    // Just in front of the button it rings.
    ring->setPosition({0, 0, target->position().z - 0.05f});
    // Kept inside the stage, so that a button in a corner is ringed all round.
    float left = b.x - b.w * 0.5f - kMargin, right = b.x + b.w * 0.5f + kMargin;
    float bottom = b.y - b.h * 0.5f - kMargin, top = b.y + b.h * 0.5f + kMargin;
    if (const Camera* camera = scene.camera()) {
        const float inset = kWidth * 0.5f + 3;
        left = std::max(left, inset);
        bottom = std::max(bottom, inset);
        right = std::min(right, camera->width - inset);
        top = std::min(top, camera->height - inset);
    }
    const float hw = std::max((right - left) * 0.5f, 1.0f), hh = std::max((top - bottom) * 0.5f, 1.0f);
    const float mx = (left + right) * 0.5f, my = (bottom + top) * 0.5f;
    const float r = std::min({kRadius, hw, hh});
    // The corners' centres, counter-clockwise from the top right, each swept a quarter turn.
    const float cx[4] = {mx + hw - r, mx - hw + r, mx - hw + r, mx + hw - r};
    const float cy[4] = {my + hh - r, my + hh - r, my - hh + r, my - hh + r};
    constexpr int kSteps = 5;
    constexpr float kQuarter = 1.5707964f;
    std::vector<Vec2> points;
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= kSteps; ++i) {
            const float a = kQuarter * float(c) + kQuarter * float(i) / float(kSteps);
            points.push_back({cx[c] + r * std::cos(a), cy[c] + r * std::sin(a)});
        }
    // Closed: the first two points again, so the last joint is mitred like the others.
    points.push_back(points[0]);
    points.push_back(points[1]);
    const float pulse = 0.8f + 0.2f * std::sin(seconds * 5.0f);
    auto paint = [&](SceneObject* o, float width, Color color) {
        auto* line = o ? o->getComponent<LineRenderer>() : nullptr;
        if (!line) return;
        line->width = width;
        line->image.clear();
        line->points = points;
        line->colors.assign(points.size(), color);
    };
    paint(ring, kWidth + 6, {0.35f, 0.16f, 0.02f, 0.85f * pulse});
    if (!ring->children().empty()) {
        SceneObject* glow = ring->children().front();
        glow->localPosition = {0, 0, -0.01f};
        paint(glow, kWidth, {1.0f, 0.9f, 0.3f, pulse});
    }
}

} // namespace bg

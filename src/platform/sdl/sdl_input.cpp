// sdl_input.cpp -- each pointer (the mouse button, every finger, the back key) changes state at most once per
// frame, because the game reads presses and releases as differences between two frames.
#include "platform/sdl/sdl_input.hpp"

namespace bg {

namespace {

float mouseX(int x, const ScreenMapping& s) {
    return static_cast<float>(x) * static_cast<float>(s.drawableWidth) / static_cast<float>(s.windowWidth);
}

// The bottom row of pixels is y 0, the top row drawableHeight - 1.
float mouseY(int y, const ScreenMapping& s) {
    float scale = static_cast<float>(s.drawableHeight) / static_cast<float>(s.windowHeight);
    return static_cast<float>(s.drawableHeight - 1) - static_cast<float>(y) * scale;
}

// SDL gives touch positions as 0..1 across the window, top to bottom.
float touchX(float nx, const ScreenMapping& s) { return nx * static_cast<float>(s.drawableWidth - 1); }
float touchY(float ny, const ScreenMapping& s) { return (1.0f - ny) * static_cast<float>(s.drawableHeight - 1); }

} // namespace

void InputTracker::beginFrame() {
    std::vector<TouchState> kept;
    kept.reserve(touches_.size());
    for (TouchState& t : touches_) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        t.phase = TouchPhase::Stationary;
        t.frameStartX = t.x;
        t.frameStartY = t.y;
        kept.push_back(t);
    }
    touches_ = std::move(kept);
    changedThisFrame_.clear();
    deferredThisFrame_.clear();
    std::deque<Event> replay;
    replay.swap(deferred_);
    for (const Event& e : replay) offer(e);
}

void InputTracker::handle(const SDL_Event& ev, const ScreenMapping& s) {
    Event e;
    switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches are read as touches; SDL's copies of them as mouse events are not a second pointer.
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return;
        e.device = Device::Mouse;
        e.kind = ev.type == SDL_MOUSEBUTTONDOWN ? Kind::Down : Kind::Up;
        e.x = mouseX(ev.button.x, s);
        e.y = mouseY(ev.button.y, s);
        offer(e);
        return;
    case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID) return;
        e.device = Device::Mouse;
        e.kind = Kind::Move;
        e.x = mouseX(ev.motion.x, s);
        e.y = mouseY(ev.motion.y, s);
        offer(e);
        return;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
        e.device = Device::Finger;
        e.finger = static_cast<std::int64_t>(ev.tfinger.fingerId);
        e.kind = ev.type == SDL_FINGERDOWN ? Kind::Down : ev.type == SDL_FINGERUP ? Kind::Up : Kind::Move;
        if (e.kind == Kind::Up && cancelMarks_.erase(e.finger) > 0) e.kind = Kind::Cancel;
        e.x = touchX(ev.tfinger.x, s);
        e.y = touchY(ev.tfinger.y, s);
        offer(e);
        return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (ev.key.repeat) return;
        if (ev.key.keysym.sym != SDLK_ESCAPE && ev.key.keysym.sym != SDLK_AC_BACK) return;
        e.device = Device::Back;
        e.kind = ev.type == SDL_KEYDOWN ? Kind::Down : Kind::Up;
        offer(e);
        return;
    case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseEverything();
        else if (ev.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        return;
    case SDL_APP_WILLENTERBACKGROUND:
        releaseEverything();
        return;
    case SDL_QUIT:
        quit_ = true;
        return;
    default:
        return;
    }
}

// Without focus no release would ever arrive, so everything held lets go (touches as cancelled).
void InputTracker::releaseEverything() {
    std::set<std::int64_t> fingers;
    for (const TouchState& t : touches_) fingers.insert(t.id);
    for (const Event& d : deferred_)
        if (d.device == Device::Finger) fingers.insert(d.finger);
    Event e;
    e.kind = Kind::Cancel;
    e.device = Device::Mouse;
    offer(e);
    e.device = Device::Back;
    offer(e);
    e.device = Device::Finger;
    for (std::int64_t id : fingers) {
        e.finger = id;
        offer(e);
    }
}

void InputTracker::offer(const Event& e) {
    Key k = keyOf(e);
    bool mustWait = deferredThisFrame_.count(k) > 0 || (changesDown(e) && changedThisFrame_.count(k) > 0);
    if (!mustWait) {
        if (changesDown(e)) changedThisFrame_.insert(k);
        apply(e);
        return;
    }
    deferredThisFrame_.insert(k);
    deferred_.push_back(e);
    // Only a long stall gets here; movements are the least harmful to lose.
    while (deferred_.size() > kMaxHeldBack) {
        auto it = deferred_.begin();
        while (it != deferred_.end() && it->kind != Kind::Move) ++it;
        if (it == deferred_.end()) it = deferred_.begin();
        deferred_.erase(it);
    }
}

const InputTracker::TouchState* InputTracker::findTouch(std::int64_t id) const {
    for (const TouchState& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

InputTracker::TouchState* InputTracker::findTouch(std::int64_t id) {
    for (TouchState& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

bool InputTracker::isDown(const Key& k) const {
    switch (k.device) {
    case Device::Mouse:
        return mouseDown_;
    case Device::Back:
        return backDown_;
    case Device::Finger: {
        const TouchState* t = findTouch(k.finger);
        return t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
    }
    }
    return false;
}

bool InputTracker::changesDown(const Event& e) const {
    switch (e.kind) {
    case Kind::Down:
        return !isDown(keyOf(e));
    case Kind::Up:
    case Kind::Cancel:
        return isDown(keyOf(e));
    case Kind::Move:
        return false;
    }
    return false;
}

void InputTracker::apply(const Event& e) {
    switch (e.device) {
    case Device::Mouse:
        if (e.kind != Kind::Cancel) {
            mouseX_ = e.x;
            mouseY_ = e.y;
        }
        if (e.kind == Kind::Down) mouseDown_ = true;
        else if (e.kind == Kind::Up || e.kind == Kind::Cancel) mouseDown_ = false;
        return;
    case Device::Back:
        if (e.kind == Kind::Down) backDown_ = true;
        else if (e.kind == Kind::Up || e.kind == Kind::Cancel) backDown_ = false;
        return;
    case Device::Finger:
        break;
    }
    bool down = isDown(keyOf(e));
    TouchState* t = down ? findTouch(e.finger) : nullptr;
    switch (e.kind) {
    case Kind::Down:
        if (!down) {
            // An ended touch with this id left at the start of this frame, so the id is free again.
            TouchState n;
            n.id = e.finger;
            n.phase = TouchPhase::Began;
            n.x = n.frameStartX = e.x;
            n.y = n.frameStartY = e.y;
            touches_.push_back(n);
            return;
        }
        [[fallthrough]]; // a second down of a held finger is only news about where it is
    case Kind::Move:
        if (!t) return;
        t->x = e.x;
        t->y = e.y;
        if (t->phase != TouchPhase::Began && (t->x != t->frameStartX || t->y != t->frameStartY))
            t->phase = TouchPhase::Moved;
        return;
    case Kind::Up:
        if (!t) return;
        t->x = e.x;
        t->y = e.y;
        t->phase = TouchPhase::Ended;
        return;
    case Kind::Cancel:
        if (t) t->phase = TouchPhase::Canceled;
        return;
    }
}

void InputTracker::fill(InputFrame& frame) const {
    frame.mouseDown = mouseDown_;
    frame.mouseX = mouseX_;
    frame.mouseY = mouseY_;
    frame.backDown = backDown_;
    frame.quit = quit_;
    frame.touches.clear();
    for (const TouchState& t : touches_) {
        Touch out;
        out.fingerId = t.id;
        out.phase = t.phase;
        out.x = t.x;
        out.y = t.y;
        out.deltaX = t.x - t.frameStartX;
        out.deltaY = t.y - t.frameStartY;
        frame.touches.push_back(out);
    }
}

} // namespace bg

// sdl_input.cpp -- each pointer (the mouse button, every finger, the back key) changes state at most once per
// frame, because the game reads presses and releases as differences between two frames.
#include "platform/sdl/sdl_input.hpp"

namespace bg {

namespace {

// Scales by the ratio of drawable to window width: with a 576-point window and 1152 drawable
// pixels, x 100 becomes 200. The window width must not be 0; pollInput replaces empty sizes with
// 1.
float mouseX(int x, const ScreenMapping& s) {
    return static_cast<float>(x) * static_cast<float>(s.drawableWidth) / static_cast<float>(s.windowWidth);
}

// The bottom row of pixels is y 0, the top row drawableHeight - 1.
float mouseY(int y, const ScreenMapping& s) {
    // Window y grows downwards, so the scaled value is taken from the top row. With 768 points
    // over 1536 pixels the scale is 2, and y 100 becomes 1535 - 200 = 1335.
    float scale = static_cast<float>(s.drawableHeight) / static_cast<float>(s.windowHeight);
    return static_cast<float>(s.drawableHeight - 1) - static_cast<float>(y) * scale;
}

// SDL gives touch positions as 0..1 across the window, top to bottom.
float touchX(float nx, const ScreenMapping& s) {
    // Scaled by the last pixel's index, not the width, so that 1.0 lands on the last column and
    // not one past it.
    return nx * static_cast<float>(s.drawableWidth - 1);
}
float touchY(float ny, const ScreenMapping& s) {
    return (1.0f - ny) * static_cast<float>(s.drawableHeight - 1);
}

// Position of the highest set bit, found by counting the shifts until 1 is left: 8 goes 4, 2, 1
// and gives 3. Both 0 and 1 give 0.
int bitNumber(GameKey k) {
    std::uint32_t v = static_cast<std::uint32_t>(k);
    int n = 0;
    while (v > 1) {
        v >>= 1;
        ++n;
    }
    return n;
}

// A pad's stick: nothing within the dead zone, then the rest of the travel spread over 0..1.
float stickValue(Sint16 raw) {
    constexpr float kDeadZone = 0.2f;
    float v = static_cast<float>(raw) / 32767.0f;
    // The lowest raw value, -32768, divides to slightly less than -1, so the range has to be
    // clamped.
    if (v > 1) v = 1;
    if (v < -1) v = -1;
    const float a = v < 0 ? -v : v;
    if (a <= kDeadZone) return 0;
    // Starts from 0 at the dead zone's edge, so the value doesn't jump when the stick leaves it: a
    // travel of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5.
    const float out = (a - kDeadZone) / (1 - kDeadZone);
    return v < 0 ? -out : out;
}

} // namespace

void InputTracker::keyEvent(std::int64_t source, bool down) {
    Event e;
    e.device = Device::Key;
    e.finger = source;
    e.kind = down ? Kind::Down : Kind::Up;
    offer(e);
}

// Keyboard and pad get separate source numbers for the same key, so releasing it on one doesn't
// let go of it on the other. Key value 8 is source 3 from the keyboard and 35 from a pad.
void InputTracker::gameKey(std::uint32_t bit, bool down, bool pad) {
    keyEvent(bitNumber(static_cast<GameKey>(bit)) + (pad ? kPadSource : 0), down);
}

// All pads share one set of sources, so this lets go of what any pad holds. The cancels go through
// offer and so stay behind a press still held back; for a key that isn't down they change nothing.
void InputTracker::releasePads() {
    Event e;
    e.kind = Kind::Cancel;
    e.device = Device::Key;
    for (int n = 0; n < kGameKeyCount; ++n) {
        e.finger = n + kPadSource;
        offer(e);
    }
    e.device = Device::PadBack;
    e.finger = 0;
    offer(e);
    // The axis is a plain value outside the event queue; without this the last deflection would
    // stay.
    aimAxis_ = 0;
}

void InputTracker::beginFrame() {
    wheel_ = 0;
    std::vector<TouchState> kept;
    kept.reserve(touches_.size());
    for (TouchState& t : touches_) {
        // Ended touches stay in the list for the frame that reports them and leave here, before
        // the replay, so that a held-back press with the same id can start a new touch.
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        t.phase = TouchPhase::Stationary;
        // The origin for this frame's delta and for telling a moved touch from a stationary one.
        t.frameStartX = t.x;
        t.frameStartY = t.y;
        kept.push_back(t);
    }
    touches_ = std::move(kept);
    // Both sets must be empty before the replay, or the held-back events would be made to wait
    // again.
    changedThisFrame_.clear();
    deferredThisFrame_.clear();
    std::deque<Event> replay;
    // Swapped out first because offer may push onto deferred_ during the loop. For a press,
    // release and press of the mouse in one frame, the first press shows at once, the release in
    // the next frame and the second press in the one after.
    replay.swap(deferred_);
    for (const Event& e : replay)
        offer(e);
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
        // The reverse case: touches SDL makes from the mouse are dropped, since the mouse is
        // already read as itself.
        if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
        e.device = Device::Finger;
        e.finger = static_cast<std::int64_t>(ev.tfinger.fingerId);
        e.kind = ev.type == SDL_FINGERDOWN ? Kind::Down : ev.type == SDL_FINGERUP ? Kind::Up : Kind::Move;
        // Only a release uses up the mark. The cancel is written into the event itself, so it
        // holds even if the event is put off and the marks are forgotten meanwhile.
        if (e.kind == Kind::Up && cancelMarks_.erase(e.finger) > 0) e.kind = Kind::Cancel;
        e.x = touchX(ev.tfinger.x, s);
        e.y = touchY(ev.tfinger.y, s);
        offer(e);
        return;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // A repeat isn't a new press; let through, it would press a key again that
        // releaseEverything had just let go.
        if (ev.key.repeat) return;
        const bool down = ev.type == SDL_KEYDOWN;
        const SDL_Keycode sym = ev.key.keysym.sym;
        const bool alt = (ev.key.keysym.mod & KMOD_ALT) != 0;
        const bool shift = (ev.key.keysym.mod & KMOD_SHIFT) != 0;
        auto key = [&](GameKey k) { gameKey(static_cast<std::uint32_t>(k), down, false); };
        switch (sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            e.device = Device::Back;
            e.kind = down ? Kind::Down : Kind::Up;
            offer(e);
            return;
        case SDLK_LEFT:
            key(GameKey::Left);
            return;
        case SDLK_RIGHT:
            key(GameKey::Right);
            return;
        case SDLK_UP:
            key(GameKey::Up);
            return;
        case SDLK_DOWN:
            key(GameKey::Down);
            return;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            key(GameKey::Fine);
            return;
        case SDLK_F11:
            key(GameKey::Fullscreen);
            return;
        case SDLK_SPACE:
            key(GameKey::Confirm);
            return;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            // Alt+Return is the desktop's fullscreen switch, not a press; its release lets go of either.
            if (!down) {
                // Alt may have been let go before Return, so the release can't tell which key the
                // press stood for. Releasing the one that isn't held does nothing.
                key(GameKey::Confirm);
                key(GameKey::Fullscreen);
            } else {
                key(alt ? GameKey::Fullscreen : GameKey::Confirm);
            }
            return;
        case SDLK_TAB:
            if (!down) {
                // As with Return: Shift may have changed since the press, so both are let go.
                key(GameKey::Next);
                key(GameKey::Previous);
            } else {
                key(shift ? GameKey::Previous : GameKey::Next);
            }
            return;
        default:
            return;
        }
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const bool down = ev.type == SDL_CONTROLLERBUTTONDOWN;
        auto pad = [&](GameKey k) { gameKey(static_cast<std::uint32_t>(k), down, true); };
        switch (ev.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            pad(GameKey::Left);
            return;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            pad(GameKey::Right);
            return;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            pad(GameKey::Up);
            return;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            pad(GameKey::Down);
            return;
        case SDL_CONTROLLER_BUTTON_A:
            pad(GameKey::Confirm);
            return;
        case SDL_CONTROLLER_BUTTON_Y:
            pad(GameKey::Next);
            return;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            pad(GameKey::Fine);
            return;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_START:
            // B goes back and Start pauses, as Escape does.
            e.device = Device::PadBack;
            e.kind = down ? Kind::Down : Kind::Up;
            offer(e);
            return;
        default:
            return;
        }
    }
    case SDL_CONTROLLERAXISMOTION:
        // Not queued: the last value in a frame wins, and it holds over later frames until the
        // stick reports again.
        if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) aimAxis_ = stickValue(ev.caxis.value);
        return;
    case SDL_MOUSEWHEEL: {
        if (ev.wheel.which == SDL_TOUCH_MOUSEID) return;
#if SDL_VERSION_ATLEAST(2, 0, 18)
        float y = ev.wheel.preciseY;
#else
        float y = static_cast<float>(ev.wheel.y);
#endif
        if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
        // A frame can bring several wheel events, so they add up; beginFrame sets the sum back to
        // 0.
        wheel_ += y;
        return;
    }
    case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            releaseEverything();
        else if (ev.window.event == SDL_WINDOWEVENT_CLOSE)
            quit_ = true;
        return;
    case SDL_APP_WILLENTERBACKGROUND:
        releaseEverything();
        return;
    case SDL_QUIT:
        // Nothing in the class clears this again, so every later fill reports it too.
        quit_ = true;
        return;
    default:
        return;
    }
}

// Without focus no release would ever arrive, so everything held lets go (touches as cancelled).
void InputTracker::releaseEverything() {
    // Ids are collected before anything is offered, because offer can change both lists. Held-back
    // events count as well: a finger whose press is still waiting isn't in touches_ yet, and
    // without a cancel behind it, it would begin next frame and never end.
    std::set<std::int64_t> fingers;
    for (const TouchState& t : touches_)
        fingers.insert(t.id);
    for (const Event& d : deferred_)
        if (d.device == Device::Finger) fingers.insert(d.finger);
    Event e;
    e.kind = Kind::Cancel;
    e.device = Device::Mouse;
    // Keys and buttons are cancelled whether held or not. One that already changed this frame has
    // its cancel held back to the next.
    offer(e);
    e.device = Device::Back;
    offer(e);
    e.device = Device::PadBack;
    offer(e);
    e.device = Device::Key;
    for (int n = 0; n < kGameKeyCount; ++n) {
        e.finger = n;
        offer(e);
        e.finger = n + kPadSource;
        offer(e);
    }
    aimAxis_ = 0;
    e.device = Device::Finger;
    for (std::int64_t id : fingers) {
        e.finger = id;
        offer(e);
    }
}

// The gate for every press, release and movement: the event is applied now or put off to the next
// frame. Once one event of a pointer waits, its later ones wait too, movements included, so that
// their order holds. For a tap within one frame, the press is applied and recorded, then the
// release finds the record and waits.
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
        while (it != deferred_.end() && it->kind != Kind::Move)
            ++it;
        if (it == deferred_.end()) it = deferred_.begin();
        // Takes out the oldest movement, or the oldest event of all when no movement is waiting.
        deferred_.erase(it);
    }
}

// Ids are unique in touches_: an ended touch has used up its finger's change for the frame, so a
// new press of that id waits until beginFrame has removed it.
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
    case Device::PadBack:
        return padBackDown_;
    case Device::Key:
        // The shift binds tighter than the &, so this tests the single bit of that source.
        return (keysDown_ >> k.finger & 1u) != 0;
    case Device::Finger: {
        const TouchState* t = findTouch(k.finger);
        // A touch that ended this frame is still listed but counts as up.
        return t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
    }
    }
    return false;
}

// A press of something already down, or a release of something already up, is no change: it
// doesn't use up the pointer's one change per frame.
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
        // A cancel made by releaseEverything carries no position, only the default 0, 0, so the
        // pointer stays where it was last seen.
        if (e.kind != Kind::Cancel) {
            mouseX_ = e.x;
            mouseY_ = e.y;
        }
        if (e.kind == Kind::Down)
            mouseDown_ = true;
        else if (e.kind == Kind::Up || e.kind == Kind::Cancel)
            mouseDown_ = false;
        return;
    case Device::Back:
        if (e.kind == Kind::Down)
            backDown_ = true;
        else if (e.kind == Kind::Up || e.kind == Kind::Cancel)
            backDown_ = false;
        return;
    case Device::PadBack:
        if (e.kind == Kind::Down)
            padBackDown_ = true;
        else if (e.kind == Kind::Up || e.kind == Kind::Cancel)
            padBackDown_ = false;
        return;
    case Device::Key: {
        // The 1 has to be 64 bits wide, because pad sources start at bit 32.
        const std::uint64_t bit = std::uint64_t(1) << e.finger;
        if (e.kind == Kind::Down)
            keysDown_ |= bit;
        else if (e.kind == Kind::Up || e.kind == Kind::Cancel)
            keysDown_ &= ~bit;
        return;
    }
    case Device::Finger:
        break;
    }
    bool down = isDown(keyOf(e));
    // Null unless the finger is down, so movements and releases of an unknown or ended touch are
    // ignored below.
    TouchState* t = down ? findTouch(e.finger) : nullptr;
    switch (e.kind) {
    case Kind::Down:
        if (!down) {
            // An ended touch with this id left at the start of this frame, so the id is free again.
            TouchState n;
            n.id = e.finger;
            n.phase = TouchPhase::Began;
            // The frame start is the point of contact, so a new touch begins with a delta of 0.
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
        // A touch that began this frame keeps that phase even if it moves, or the game would never
        // see it begin; the movement still shows in its delta.
        if (t->phase != TouchPhase::Began && (t->x != t->frameStartX || t->y != t->frameStartY))
            t->phase = TouchPhase::Moved;
        return;
    case Kind::Up:
        if (!t) return;
        // The release position counts too, so the last delta includes the final stretch.
        t->x = e.x;
        t->y = e.y;
        t->phase = TouchPhase::Ended;
        return;
    case Kind::Cancel:
        if (t) t->phase = TouchPhase::Canceled;
        return;
    }
}

// Called once the frame's events are handled; it changes nothing in the tracker.
void InputTracker::fill(InputFrame& frame) const {
    frame.mouseDown = mouseDown_;
    frame.mouseX = mouseX_;
    frame.mouseY = mouseY_;
    frame.backDown = backDown_ || padBackDown_;
    // Shifting down by 32 lays the pad's bits over the keyboard's, so source 35 joins source 3,
    // and the mask cuts off the rest. A key reads as held while either source holds it.
    frame.keys =
        static_cast<std::uint32_t>(keysDown_ | keysDown_ >> kPadSource) & ((1u << kGameKeyCount) - 1);
    frame.aimAxis = aimAxis_;
    frame.wheel = wheel_;
    frame.quit = quit_;
    frame.touches.clear();
    for (const TouchState& t : touches_) {
        Touch out;
        out.fingerId = t.id;
        out.phase = t.phase;
        out.x = t.x;
        out.y = t.y;
        // The whole way since the frame began, however many movements came: from x 100 by way of
        // 110 to 125 gives 25.
        out.deltaX = t.x - t.frameStartX;
        out.deltaY = t.y - t.frameStartY;
        frame.touches.push_back(out);
    }
}

} // namespace bg

// sdl_input_test.cpp -- the event bookkeeping behind pollInput, frame by frame, without a window.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/sdl/sdl_input.hpp"

namespace bg {
namespace {

// Drives InputTracker directly with lists of events, one list per frame, and compares what each
// frame reports. The small builders make single events, run() plays the lists through the tracker,
// and brief() or keysSeen() boils each frame down to a string or a number that a table can hold.
// The rule under most of the tables is that a pointer or key changes state at most once per frame,
// and what comes too soon is held back for later frames in its original order. A tracker keeps its
// state between frames, so tests that need a clean start make their own.
SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}
// The default position serves the tables that check only whether the button is held.
SDL_Event down(int x = 10, int y = 10) {
    return mouse(SDL_MOUSEBUTTONDOWN, x, y);
}
SDL_Event up(int x = 10, int y = 10) {
    return mouse(SDL_MOUSEBUTTONUP, x, y);
}
SDL_Event move(int x, int y) {
    return mouse(SDL_MOUSEMOTION, x, y);
}

// Positions are fractions of the window from the top left. With the same default for press and
// release, a tap made without coordinates does not move.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x = 0.5f, float y = 0.5f) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event fingerDown(SDL_FingerID id, float x = 0.5f, float y = 0.5f) {
    return finger(SDL_FINGERDOWN, id, x, y);
}
SDL_Event fingerUp(SDL_FingerID id, float x = 0.5f, float y = 0.5f) {
    return finger(SDL_FINGERUP, id, x, y);
}
SDL_Event fingerMove(SDL_FingerID id, float x, float y) {
    return finger(SDL_FINGERMOTION, id, x, y);
}

// Escape stands for the back key here and shows up as "K" in brief().
SDL_Event escape(bool pressed) {
    SDL_Event e{};
    e.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = SDLK_ESCAPE;
    return e;
}
SDL_Event focusLost() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}

// One frame's state in brief: "M" when the button is held, "K" when the back key is, then the touches as
// id and phase letter (Began, Moved, Stationary, Ended, Canceled), e.g. "M 7B 9S".
std::string brief(const InputFrame& f) {
    std::string s;
    if (f.mouseDown) s += "M";
    if (f.backDown) s += s.empty() ? "K" : " K";
    for (const Touch& t : f.touches) {
        if (!s.empty()) s += " ";
        // The phase is used as an index into the letters, so this relies on TouchPhase counting
        // from 0 in the order Began, Moved, Stationary, Ended, Canceled. Reordering the enum would
        // silently change the letters.
        s += std::to_string(t.fingerId) + "BMSEC"[static_cast<int>(t.phase)];
    }
    // A frame with nothing held still gives a visible mark, so the expected lists stay readable.
    return s.empty() ? "-" : s;
}

// Window size first, then drawable size. They are equal here, so one window point is one pixel.
const ScreenMapping kScreen{576, 768, 576, 768};

// Plays each inner list as one frame and returns one brief() string per frame. An empty list is a
// frame without new events, which gives held-back ones their turn. The tracker belongs to the
// caller, so a second call carries on where the first stopped, and frames are appended to `out`
// without clearing it.
std::vector<std::string> run(const std::vector<std::vector<SDL_Event>>& frames, InputTracker& tracker,
                             std::vector<InputFrame>* out = nullptr, const ScreenMapping& screen = kScreen) {
    std::vector<std::string> seen;
    for (const auto& events : frames) {
        // The order matches a real poll: open the frame, feed its events, then read the result
        // once.
        tracker.beginFrame();
        for (const SDL_Event& e : events)
            tracker.handle(e, screen);
        InputFrame f;
        tracker.fill(f);
        seen.push_back(brief(f));
        if (out) out->push_back(f);
    }
    return seen;
}

// frames and expected run in step: expected[i] is the brief() of frames[i], so both lists need the
// same length.
struct Case {
    const char* name;
    std::vector<std::vector<SDL_Event>> frames;
    std::vector<std::string> expected;
};

// A double click in one frame holds four changes of one button, so it takes four frames: "M", "-",
// "M", "-". Each finger, the mouse and the back key are counted separately, so two fingers can
// come down together. A loss of focus waits its turn behind held-back events instead of overtaking
// them, which is why a waiting finger still shows "3B" before "3C".
TEST(InputTracker, AtMostOnePressOrReleasePerPointerPerFrame) {
    const std::vector<Case> cases = {
        {"click in one frame", {{down(), up()}, {}, {}}, {"M", "-", "-"}},
        {"double click in one frame", {{down(), up(), down(), up()}, {}, {}, {}}, {"M", "-", "M", "-"}},
        {"release without a press", {{up()}, {down()}}, {"-", "M"}},
        {"press while held", {{down()}, {down()}, {up()}}, {"M", "M", "-"}},
        {"release then press", {{down()}, {up(), down()}, {}}, {"M", "-", "M"}},
        {"tap in one frame", {{fingerDown(7), fingerUp(7)}, {}, {}}, {"7B", "7E", "-"}},
        {"same finger twice in one frame",
         {{fingerDown(7), fingerUp(7), fingerDown(7)}, {}, {}, {fingerUp(7)}, {}},
         {"7B", "7E", "7B", "7E", "-"}},
        {"two fingers tap at once",
         {{fingerDown(7), fingerDown(9), fingerUp(7), fingerUp(9)}, {}, {}},
         {"7B 9B", "7E 9E", "-"}},
        {"a finger and the mouse are separate pointers",
         {{down(), fingerDown(4), up(), fingerUp(4)}, {}},
         {"M 4B", "4E"}},
        {"moving finger",
         {{fingerDown(2, 0.1f, 0.1f)}, {fingerMove(2, 0.2f, 0.1f)}, {}, {fingerMove(2, 0.2f, 0.1f)}},
         {"2B", "2M", "2S", "2S"}},
        {"moved before its first frame is still new",
         {{fingerDown(2, 0.1f, 0.1f), fingerMove(2, 0.3f, 0.1f)}},
         {"2B"}},
        {"back key pressed twice in one frame",
         {{escape(true), escape(false), escape(true)}, {}, {escape(false)}, {}},
         {"K", "-", "K", "-"}},
        {"focus lost while held", {{down(), fingerDown(5)}, {focusLost()}, {}}, {"M 5B", "5C", "-"}},
        {"focus lost behind a held-back press",
         {{down(), up(), down(), focusLost()}, {}, {}, {}},
         {"M", "-", "M", "-"}},
        {"focus lost with a finger waiting to come down",
         {{fingerDown(3), fingerUp(3), fingerDown(3), focusLost()}, {}, {}, {}},
         {"3B", "3E", "3B", "3C"}},
        {"focus lost releases the back key",
         {{escape(true)}, {focusLost()}, {escape(false)}},
         {"K", "-", "-"}},
    };
    for (const Case& c : cases) {
        InputTracker tracker;
        EXPECT_EQ(run(c.frames, tracker), c.expected) << c.name;
        // Nothing may be left waiting after the last listed frame. A case whose events spill over
        // therefore needs enough empty frames at its end to use them up.
        EXPECT_EQ(tracker.heldBack(), 0u) << c.name;
    }
}

// A browser's touchcancel reaches SDL as an ordinary release; the page marks the finger first.
TEST(InputTracker, AReleaseMarkedAsCancelledCancelsTheTouch) {
    InputTracker tracker;
    EXPECT_EQ(run({{fingerDown(7), fingerDown(9)}}, tracker), std::vector<std::string>{"7B 9B"});
    // The mark must be set before the release is handled. Finger 9 goes up in the same frame
    // without a mark and has to end normally.
    tracker.markCancelled(7);
    EXPECT_EQ(run({{fingerUp(7), fingerUp(9)}, {}}, tracker), (std::vector<std::string>{"7C 9E", "-"}))
        << "only the marked finger is cancelled";
    // A mark that no release used in its batch of events is forgotten: the next touch ends as usual.
    tracker.markCancelled(5);
    // Without this call the mark on finger 5 would outlive its batch and could turn a later,
    // ordinary release into a cancel.
    tracker.forgetCancelMarks();
    EXPECT_EQ(run({{fingerDown(5)}, {fingerUp(5)}, {}}, tracker),
              (std::vector<std::string>{"5B", "5E", "-"}));
}

TEST(InputTracker, PositionsAreDrawablePixelsFromTheBottomLeft) {
    InputTracker tracker;
    std::vector<InputFrame> f;
    // The second frame holds a press and a move, and the later position is reported: row 0 at the
    // top becomes 767 counted from the bottom.
    run({{move(0, 767)}, {down(100, 200), move(120, 0)}}, tracker, &f);
    EXPECT_FLOAT_EQ(f[0].mouseX, 0);
    EXPECT_FLOAT_EQ(f[0].mouseY, 0);
    EXPECT_FLOAT_EQ(f[1].mouseX, 120);
    EXPECT_FLOAT_EQ(f[1].mouseY, 767);

    // A high-density screen: window points are twice as coarse as the drawable's pixels.
    InputTracker hi;
    std::vector<InputFrame> g;
    ScreenMapping retina{576, 768, 1152, 1536};
    // Window points are scaled before y is flipped: 200 * 2 = 400 and 1535 - 400 = 1135. A finger
    // at fraction 1.0 lands on the last pixel, 1151, not one past it.
    run({{down(100, 200), fingerDown(1, 1.0f, 1.0f)}}, hi, &g, retina);
    EXPECT_FLOAT_EQ(g[0].mouseX, 200);
    EXPECT_FLOAT_EQ(g[0].mouseY, 1135);
    ASSERT_EQ(g[0].touches.size(), 1u);
    EXPECT_FLOAT_EQ(g[0].touches[0].x, 1151);
    EXPECT_FLOAT_EQ(g[0].touches[0].y, 0);
}

// Once an event is held back, the later events of that pointer must wait too. If the move to 30
// overtook the release at 20, the first frame would report the wrong place for the press.
TEST(InputTracker, HeldBackEventsKeepTheirOrderAndPositions) {
    InputTracker tracker;
    std::vector<InputFrame> f;
    // The release and the move after it belong to the next frame, in that order.
    auto seen = run({{down(10, 767), up(20, 767), move(30, 767)}, {}}, tracker, &f);
    EXPECT_EQ(seen, (std::vector<std::string>{"M", "-"}));
    EXPECT_FLOAT_EQ(f[0].mouseX, 10);
    EXPECT_FLOAT_EQ(f[1].mouseX, 30);

    // Touch deltas are per frame: the held-back release reports the move it makes in its own frame.
    InputTracker touch;
    std::vector<InputFrame> t;
    run({{fingerDown(1, 0.0f, 1.0f), fingerUp(1, 0.5f, 1.0f)}}, touch, &t);
    // Continues with the same tracker, and `t` grows by one, so t[1] is the frame in which the
    // held-back release is applied. The finger went from 0 to 0.5 * 575 = 287.5, and that whole
    // step counts as this frame's delta.
    run({{}}, touch, &t);
    ASSERT_EQ(t[1].touches.size(), 1u);
    EXPECT_EQ(t[1].touches[0].phase, TouchPhase::Ended);
    EXPECT_FLOAT_EQ(t[1].touches[0].x, 287.5f);
    EXPECT_FLOAT_EQ(t[1].touches[0].deltaX, 287.5f);
    EXPECT_FLOAT_EQ(t[0].touches[0].deltaX, 0);
}

// The storm is 3000 events in one frame. With one press or release a frame, six frames use up only
// nine of them, so without a limit 2991 would still be waiting.
TEST(InputTracker, AStalledFrameCannotGrowTheQueueWithoutBound) {
    InputTracker tracker;
    std::vector<SDL_Event> storm;
    for (int i = 0; i < 1000; ++i) {
        storm.push_back(down());
        storm.push_back(move(i % 500, 5));
        storm.push_back(up());
    }
    std::vector<std::vector<SDL_Event>> frames{storm};
    for (int i = 0; i < 5; ++i)
        frames.push_back({});
    auto seen = run(frames, tracker);
    // The limit may cost events, but what remains must still alternate, or the button could stick
    // or a click vanish.
    EXPECT_LE(tracker.heldBack(), InputTracker::kMaxHeldBack);
    // Presses and releases still alternate, one per frame.
    EXPECT_EQ(seen, (std::vector<std::string>{"M", "-", "M", "-", "M", "-"}));
}

// Quit is a request, not a pulse: the third frame has no event and must still report it.
TEST(InputTracker, QuitStaysSet) {
    InputTracker tracker;
    SDL_Event q{};
    q.type = SDL_QUIT;
    std::vector<InputFrame> f;
    run({{}, {q}, {}}, tracker, &f);
    EXPECT_FALSE(f[0].quit);
    EXPECT_TRUE(f[1].quit);
    EXPECT_TRUE(f[2].quit);
}

} // namespace
} // namespace bg

namespace bg {
namespace {

// The modifiers travel with the key event itself, so a test can send Alt+Return or Shift+Tab
// without pressing the modifier key first.
SDL_Event key(SDL_Keycode sym, bool pressed, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}
SDL_Event padButton(Uint8 button, bool pressed) {
    SDL_Event e{};
    e.type = pressed ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    return e;
}
// The axis covers the full Sint16 range, -32768 on the left to 32767 on the right.
SDL_Event stick(Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = value;
    return e;
}
SDL_Event wheel(float y, bool flipped = false) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = static_cast<Sint32>(y);
    // The cast above cuts a step of 0.25 to 0, so fine steps survive only in preciseY.
    e.wheel.preciseY = y;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return e;
}

std::uint32_t bit(GameKey k) {
    return static_cast<std::uint32_t>(k);
}

// Runs the frames on a tracker of its own and packs each frame into one number. The back key is a
// separate flag in InputFrame, so it is put in bit 31, which works as long as no GameKey uses that
// bit. Unlike run(), it replaces the contents of `out`.
std::vector<std::uint32_t> keysSeen(const std::vector<std::vector<SDL_Event>>& frames,
                                    std::vector<InputFrame>* out = nullptr) {
    InputTracker tracker;
    std::vector<InputFrame> fs;
    run(frames, tracker, &fs);
    std::vector<std::uint32_t> keys;
    for (const InputFrame& f : fs)
        keys.push_back(f.keys | (f.backDown ? 1u << 31 : 0u));
    if (out) *out = fs;
    return keys;
}

// A release must let go of the game key that its press produced, whatever the modifiers are by
// then: Shift+Tab gives Previous, and a plain Tab release has to end it. Keyboard and pad are held
// separately, so letting go of the d-pad keeps Left down while the arrow key is still pressed.
TEST(InputTracker, KeysAndPadButtonsBecomeTheGamesKeysOnePressAFrame) {
    // Must be the same bit that keysSeen() uses for the back key.
    const std::uint32_t back = 1u << 31;
    struct KeyCase {
        const char* name;
        std::vector<std::vector<SDL_Event>> frames;
        std::vector<std::uint32_t> expected;
    } cases[] = {
        {"arrows",
         {{key(SDLK_LEFT, true)}, {key(SDLK_RIGHT, true), key(SDLK_LEFT, false)}, {key(SDLK_RIGHT, false)}},
         {bit(GameKey::Left), bit(GameKey::Right), 0}},
        {"a tap within one frame lasts a frame",
         {{key(SDLK_SPACE, true), key(SDLK_SPACE, false)}, {}, {}},
         {bit(GameKey::Confirm), 0, 0}},
        {"return confirms, alt+return is fullscreen",
         {{key(SDLK_RETURN, true)},
          {key(SDLK_RETURN, false)},
          {key(SDLK_RETURN, true, KMOD_LALT)},
          {key(SDLK_RETURN, false, KMOD_LALT)}},
         {bit(GameKey::Confirm), 0, bit(GameKey::Fullscreen), 0}},
        {"f11", {{key(SDLK_F11, true), key(SDLK_F11, false)}, {}}, {bit(GameKey::Fullscreen), 0}},
        {"shift is the fine turn",
         {{key(SDLK_LSHIFT, true), key(SDLK_LEFT, true)}, {key(SDLK_LSHIFT, false)}},
         {bit(GameKey::Fine) | bit(GameKey::Left), bit(GameKey::Left)}},
        {"tab and shift+tab",
         {{key(SDLK_TAB, true), key(SDLK_TAB, false)},
          {key(SDLK_TAB, true, KMOD_LSHIFT)},
          {key(SDLK_TAB, false)}},
         {bit(GameKey::Next), bit(GameKey::Previous), 0}},
        {"pad: d-pad, A, Y, shoulder",
         {{padButton(SDL_CONTROLLER_BUTTON_DPAD_UP, true), padButton(SDL_CONTROLLER_BUTTON_A, true)},
          {padButton(SDL_CONTROLLER_BUTTON_DPAD_UP, false), padButton(SDL_CONTROLLER_BUTTON_A, false),
           padButton(SDL_CONTROLLER_BUTTON_Y, true), padButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true)},
          {padButton(SDL_CONTROLLER_BUTTON_Y, false), padButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false)}},
         {bit(GameKey::Up) | bit(GameKey::Confirm), bit(GameKey::Next) | bit(GameKey::Fine), 0}},
        {"pad: B and Start are the back key",
         {{padButton(SDL_CONTROLLER_BUTTON_B, true)},
          {padButton(SDL_CONTROLLER_BUTTON_B, false)},
          {padButton(SDL_CONTROLLER_BUTTON_START, true), padButton(SDL_CONTROLLER_BUTTON_START, false)},
          {}},
         {back, 0, back, 0}},
        {"a key and the pad hold the same game key apart",
         {{key(SDLK_LEFT, true)},
          {padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true)},
          {padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false)},
          {key(SDLK_LEFT, false)}},
         {bit(GameKey::Left), bit(GameKey::Left), bit(GameKey::Left), 0}},
        {"focus lost lets go",
         {{key(SDLK_LEFT, true), padButton(SDL_CONTROLLER_BUTTON_A, true)}, {focusLost()}},
         {bit(GameKey::Left) | bit(GameKey::Confirm), 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keysSeen(c.frames), c.expected) << c.name;
}

TEST(InputTracker, TheStickHasADeadZoneAndTheWheelCountsOneFrame) {
    std::vector<InputFrame> fs;
    // A stick at 3000 is about 0.09 of full travel and must read as zero. Half travel gives 0.375,
    // which fits a dead zone of 0.2 with the rest stretched to the full range: (0.5 - 0.2) / (1 -
    // 0.2). The left end must read -1 although its raw value is one larger in size than the right
    // end's.
    keysSeen({{stick(3000)}, {stick(32767)}, {stick(-16384)}, {stick(-32768)}}, &fs);
    EXPECT_EQ(fs[0].aimAxis, 0) << "within the dead zone";
    EXPECT_FLOAT_EQ(fs[1].aimAxis, 1);
    EXPECT_NEAR(fs[2].aimAxis, -0.375f, 1e-3);
    EXPECT_FLOAT_EQ(fs[3].aimAxis, -1);
    InputTracker tracker;
    tracker.beginFrame();
    tracker.handle(stick(32767), kScreen);
    // Called between handling the event and reading the frame, so the full deflection just
    // received would show as 1 if it were not dropped.
    tracker.releasePads();
    InputFrame unplugged;
    tracker.fill(unplugged);
    EXPECT_EQ(unplugged.aimAxis, 0) << "a pad unplugged lets go";

    // Steps within a frame add up, 1 + 2 = 3, and the total starts again at zero in the next
    // frame. In the last frame the flipped step is subtracted: 0.25 - 1 = -0.75.
    keysSeen({{wheel(1), wheel(2)}, {}, {wheel(0.25f), wheel(1, true)}}, &fs);
    EXPECT_FLOAT_EQ(fs[0].wheel, 3);
    EXPECT_FLOAT_EQ(fs[1].wheel, 0);
    EXPECT_FLOAT_EQ(fs[2].wheel, -0.75f) << "fine steps add up, a flipped wheel counts the other way";
}

} // namespace
} // namespace bg

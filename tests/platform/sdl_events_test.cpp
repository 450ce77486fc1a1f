// sdl_events_test.cpp -- events pushed into SDL's queue come out of pollInput as the game expects them.
#include "sdl_window_fixture.hpp"

namespace bg::test {
namespace {

// Pushes hand-built SDL events through the real queue and checks the InputFrame that the platform
// makes of them. A test pushes a batch with the helpers and then polls, so the events between two
// polls belong to one frame, in the order they were pushed. The platform carries the held button,
// the pointer position and the live touches from poll to poll, which is why polls with nothing
// pushed are checked as well. A failed ASSERT_EQ inside a helper leaves only that helper, not the
// test that called it.
void mouseButton(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// The zeroed event leaves `which` at 0, which differs from SDL_TOUCH_MOUSEID, so the move counts
// as coming from a real mouse.
void mouseMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

// Finger positions are fractions of the window, 0 to 1 from the top left, unlike the mouse's whole
// window points. All fingers share one touch device, so only the id tells them apart.
void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

void windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

void key(bool down, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

class SdlEventsTest : public SdlWindowTest {
  protected:
    // Starts from a fresh InputFrame, so whatever lasts between two polls was kept by the
    // platform. pollInput has to return true even on the polls after SDL_QUIT.
    InputFrame poll() {
        InputFrame f;
        EXPECT_TRUE(platform->pollInput(f));
        return f;
    }
};

// Applying both events at once would leave the button up at the end of the frame, and the game
// would never see the click. The release therefore has to wait for the second poll.
TEST_F(SdlEventsTest, ClickWithinOneFrameIsAPressNowAndAReleaseNextFrame) {
    mouseButton(true, 100, 200);
    mouseButton(false, 100, 200);
    InputFrame a = poll();
    EXPECT_TRUE(a.mouseDown);
    // Origin bottom-left: window row 200 of 768 is pixel row 567 counted upwards.
    EXPECT_FLOAT_EQ(a.mouseX, 100);
    EXPECT_FLOAT_EQ(a.mouseY, 567);
    InputFrame b = poll();
    EXPECT_FALSE(b.mouseDown);
    EXPECT_FLOAT_EQ(b.mouseY, 567);
    EXPECT_FALSE(poll().mouseDown);
}

TEST_F(SdlEventsTest, MovesWhileHeldAndThePositionIsKept) {
    mouseMove(10, 767);
    InputFrame a = poll();
    EXPECT_FALSE(a.mouseDown);
    EXPECT_FLOAT_EQ(a.mouseX, 10);
    EXPECT_FLOAT_EQ(a.mouseY, 0); // the bottom row
    mouseButton(true, 300, 0);
    // Press and move fit in one frame because only a press or release has to wait. The last
    // position wins: 767 - 20 = 747.
    mouseMove(310, 20);
    InputFrame b = poll();
    EXPECT_TRUE(b.mouseDown);
    EXPECT_FLOAT_EQ(b.mouseX, 310);
    EXPECT_FLOAT_EQ(b.mouseY, 747);
    InputFrame c = poll(); // no news: still held, still there
    EXPECT_TRUE(c.mouseDown);
    EXPECT_FLOAT_EQ(c.mouseX, 310);
    EXPECT_FLOAT_EQ(c.mouseY, 747);
}

TEST_F(SdlEventsTest, LosingFocusReleasesTheButtonAndCancelsTouches) {
    mouseButton(true, 50, 50);
    finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
    InputFrame a = poll();
    ASSERT_TRUE(a.mouseDown);
    ASSERT_EQ(a.touches.size(), 1u);
    // The touch is not simply dropped: it is listed for one more frame as Canceled, so the game
    // can tell a broken-off touch from a finished one.
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    InputFrame b = poll();
    EXPECT_FALSE(b.mouseDown);
    ASSERT_EQ(b.touches.size(), 1u);
    EXPECT_EQ(b.touches[0].phase, TouchPhase::Canceled);
    InputFrame c = poll();
    EXPECT_TRUE(c.touches.empty());
    // A press and the loss of focus in one frame: the press shows, the release follows.
    mouseButton(true, 50, 50);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(poll().mouseDown);
    EXPECT_FALSE(poll().mouseDown);
}

TEST_F(SdlEventsTest, FingersBecomeTouchesWithPhasesAndDeltas) {
    // 576 x 768 pixels: a normalised x of 0.25 is 0.25 * 575, y counts up from the bottom.
    finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f);
    InputFrame a = poll();
    ASSERT_EQ(a.touches.size(), 1u);
    EXPECT_EQ(a.touches[0].fingerId, 7);
    EXPECT_EQ(a.touches[0].phase, TouchPhase::Began);
    EXPECT_NEAR(a.touches[0].x, 143.75f, 0.01f);
    EXPECT_NEAR(a.touches[0].y, 575.25f, 0.01f);
    EXPECT_FALSE(a.mouseDown); // no mouse made up from the touch

    finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
    InputFrame b = poll();
    ASSERT_EQ(b.touches.size(), 1u);
    EXPECT_EQ(b.touches[0].phase, TouchPhase::Moved);
    // Deltas are taken from the previous frame's position. In x that is 0.5 * 575 - 143.75 =
    // 143.75, and in y 383.5 - 575.25 = -191.75, negative because the finger went down the screen.
    EXPECT_NEAR(b.touches[0].deltaX, 143.75f, 0.01f);
    EXPECT_NEAR(b.touches[0].deltaY, -191.75f, 0.01f);

    finger(SDL_FINGERDOWN, 9, 0.9f, 0.9f);
    InputFrame c = poll();
    ASSERT_EQ(c.touches.size(), 2u);
    EXPECT_EQ(c.touches[0].fingerId, 7); // the oldest first
    EXPECT_EQ(c.touches[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(c.touches[0].deltaX, 0);
    EXPECT_EQ(c.touches[1].fingerId, 9);
    EXPECT_EQ(c.touches[1].phase, TouchPhase::Began);

    // The lift carries its own position, 0.1 lower than the last motion, and the Ended touch must
    // report that one: (1 - 0.6) * 767 = 306.8.
    finger(SDL_FINGERUP, 7, 0.5f, 0.6f);
    InputFrame d = poll();
    ASSERT_EQ(d.touches.size(), 2u);
    EXPECT_EQ(d.touches[0].phase, TouchPhase::Ended);
    EXPECT_NEAR(d.touches[0].y, 0.4f * 767, 0.01f);
    InputFrame e = poll();
    ASSERT_EQ(e.touches.size(), 1u);
    EXPECT_EQ(e.touches[0].fingerId, 9);

    // A tap within one frame: began now, ended next frame, then gone.
    finger(SDL_FINGERDOWN, 11, 0.1f, 0.1f);
    finger(SDL_FINGERUP, 11, 0.1f, 0.1f);
    InputFrame f = poll();
    ASSERT_EQ(f.touches.size(), 2u);
    EXPECT_EQ(f.touches[1].phase, TouchPhase::Began);
    InputFrame g = poll();
    ASSERT_EQ(g.touches.size(), 2u);
    EXPECT_EQ(g.touches[1].phase, TouchPhase::Ended);
    EXPECT_EQ(poll().touches.size(), 1u);
}

// SDL can send a touch a second time as a mouse event marked SDL_TOUCH_MOUSEID. Neither its button
// nor its position may get through, so the frame is compared with one polled beforehand.
TEST_F(SdlEventsTest, TouchesCopiedAsMouseEventsAreIgnored) {
    InputFrame before = poll();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 5;
    e.button.y = 5;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    InputFrame f = poll();
    EXPECT_FALSE(f.mouseDown);
    EXPECT_FLOAT_EQ(f.mouseX, before.mouseX);
    EXPECT_FLOAT_EQ(f.mouseY, before.mouseY);
}

TEST_F(SdlEventsTest, EscapeIsTheBackKeyAndClosingTheWindowQuits) {
    key(true, SDLK_ESCAPE);
    key(false, SDLK_ESCAPE);
    EXPECT_TRUE(poll().backDown);
    EXPECT_FALSE(poll().backDown);
    key(true, SDLK_AC_BACK);
    EXPECT_TRUE(poll().backDown);
    EXPECT_TRUE(poll().backDown); // held
    key(false, SDLK_AC_BACK);
    // An ordinary key pressed in the same batch as the release must not count as the back key.
    key(true, SDLK_a);
    EXPECT_FALSE(poll().backDown);

    EXPECT_FALSE(poll().quit);
    SDL_Event q{};
    q.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&q), 1);
    EXPECT_TRUE(poll().quit);
    EXPECT_TRUE(poll().quit); // the request stays
}

TEST_F(SdlEventsTest, RealSecondsAdvanceAndWaitFrameKeepsTheRate) {
    double t0 = platform->realSeconds();
    EXPECT_GE(t0, 0);
    // Five frames of 20 ms make 0.1 s, and the bound below allows 1 ms of slack. Only a lower
    // bound is checked, so a slow machine cannot fail the test.
    for (int i = 0; i < 5; ++i)
        platform->waitFrame(50);
    double t1 = platform->realSeconds();
    // Five frames at 50 Hz are due 0.1 s after the first call; the clock never runs backwards.
    EXPECT_GE(t1 - t0, 0.099);
}

} // namespace
} // namespace bg::test

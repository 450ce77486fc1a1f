// sdl_frame_test.cpp -- the window draws only what a frame needs: nothing when the picture is unchanged, nothing
// under an opaque picture, and it is made once, with the flags its renderer needs.
#include "sdl_window_fixture.hpp"

#include <set>

// After everything else: Xlib defines macros (None, Bool, Status) that clash with other headers.
#include <X11/Xlib.h>

namespace bg::test {
namespace {

TEST_F(SdlWindowTest, AnUnchangedPictureIsNotDrawnAgainUntilTheWindowAsks) {
    DrawList l = stage();
    add(l, sprite("red", 200, 300));
    add(l, sprite("green", 500, 600));
    platform->render(l);
    EXPECT_TRUE(platform->lastFrame().presented);
    EXPECT_GT(platform->lastFrame().pixels, 0);
    platform->render(l);
    EXPECT_FALSE(platform->lastFrame().presented);
    EXPECT_EQ(platform->lastFrame().pixels, 0);

    // Anything that changes the picture draws it: a move, a fade, a new object, a changed text.
    DrawList moved = l;
    std::get<DrawSprite>(moved.items[1].what).x += 1;
    DrawList faded = l;
    std::get<DrawSprite>(faded.items[0].what).color.a = 0.5f;
    DrawList grown = l;
    add(grown, sprite("blue", 100, 100));
    DrawList texted = l;
    DrawText t;
    t.text = "Level 1";
    add(texted, t);
    for (const DrawList* next : {&moved, &l, &faded, &grown, &texted, &l}) {
        platform->render(*next);
        EXPECT_TRUE(platform->lastFrame().presented);
    }
    // Uncovered or resized: the window's picture may be gone, so the same list is drawn again.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&e);
    InputFrame input;
    platform->pollInput(input);
    platform->render(l);
    EXPECT_TRUE(platform->lastFrame().presented);
    platform->render(l);
    EXPECT_FALSE(platform->lastFrame().presented);
    // And a screenshot between frames is still the picture on screen.
    Frame f;
    ASSERT_TRUE(platform->readFrame(f.rgba, f.width, f.height));
    f.view = letterbox(f.width, f.height, 768, 1024);
    EXPECT_TRUE(near(f.at(500, 600), kGreen));
    EXPECT_TRUE(near(f.at(200, 300), kRed));
}

TEST_F(SdlWindowTest, WhatAnOpaquePictureCoversIsNotDrawn) {
    struct Case {
        const char* what;
        DrawSprite under, over;
        int hidden;
    };
    DrawSprite half = sprite("white", 384, 512, 300);
    half.color.a = 0.5f;
    DrawSprite turned = sprite("white", 384, 512, 300);
    turned.rotation = 30;
    const Case cases[] = {
        {"inside", sprite("red", 380, 500, 100), sprite("white", 384, 512, 300), 1},
        {"sticking out", sprite("red", 500, 500, 100), sprite("white", 384, 512, 300), 0},
        {"under a translucent one", sprite("red", 380, 500, 100), half, 0},
        {"under a turned one", sprite("red", 380, 500, 100), turned, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList l = stage();
        add(l, c.under);
        add(l, c.over);
        const Frame f = draw(l);
        EXPECT_EQ(platform->lastFrame().hidden, c.hidden);
        if (c.over.color.a == 1 && c.over.rotation == 0) {
            EXPECT_TRUE(near(f.at(384, 512), kWhite, 0));
        }
        if (std::string(c.what) == "sticking out") {
            EXPECT_TRUE(near(f.at(540, 500), kRed));
        }
    }
}

// A picture that covers the whole stage hides everything behind it, the clear colour too, and leaves the bars
// black; the frame then paints the stage about once.
TEST_F(SdlWindowTest, AStageCoveringBackgroundIsPaintedOnceWithBlackBars) {
    DrawList l = stage(768); // bars above and below in the 576 x 768 window
    add(l, sprite("red", 384, 384, 100));
    DrawSprite back = sprite("blue", 384, 384, 0);
    back.width = 768;
    back.height = 768;
    add(l, back);
    add(l, sprite("green", 200, 200, 100));
    const Frame f = draw(l);
    const SdlPlatform::FrameStats& s = platform->lastFrame();
    EXPECT_EQ(s.hidden, 1);
    EXPECT_EQ(s.items, 2);
    // The stage is 576 x 576: the background, the green square (75 x 75) and the two bars.
    EXPECT_NEAR(s.pixels, 576.0 * 768.0 + 75.0 * 75.0, 576.0 * 4);
    EXPECT_TRUE(near(f.at(384, 384), kBlue, 0));
    EXPECT_TRUE(near(f.at(200, 200), kGreen, 0));
    EXPECT_TRUE(near(f.pixel(0, 0), {0, 0, 0}, 0));
    EXPECT_TRUE(near(f.pixel(575, 767), {0, 0, 0}, 0));
    // The stage's edge pixels are the background's, not left over from before.
    EXPECT_TRUE(near(f.pixel(0, 96), kBlue, 0));
    EXPECT_TRUE(near(f.pixel(575, 671), kBlue, 0));
}

// The window is made once: SDL makes it again when the renderer needs a flag it was not made with, and that
// second window flashes on the screen at start.
TEST(SdlWindowOnce, TheWindowIsMappedOnceAndKeptByTheRenderer) {
    Display* x = XOpenDisplay(nullptr);
    ASSERT_NE(x, nullptr);
    XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask);
    XSync(x, True);
    TestAssets assets;
    ASSERT_TRUE(assets.solid("red", {255, 0, 0}));
    {
        SdlPlatform platform(assets.dir());
        ASSERT_TRUE(platform.ok()) << platform.error();
        InputFrame f;
        for (int i = 0; i < 5; ++i) {
            platform.pollInput(f);
            DrawList l;
            platform.render(l);
        }
        XSync(x, False);
        // SDL's GL set-up makes and drops a small window that is never shown; only shown ones count.
        int created = 0, mapped = 0, destroyed = 0;
        std::set<Window> shown;
        while (XPending(x)) {
            XEvent e;
            XNextEvent(x, &e);
            if (e.type == CreateNotify && !e.xcreatewindow.override_redirect) ++created;
            if (e.type == MapNotify && !e.xmap.override_redirect) {
                ++mapped;
                shown.insert(e.xmap.window);
            }
            if (e.type == DestroyNotify && shown.count(e.xdestroywindow.window)) ++destroyed;
        }
        EXPECT_EQ(mapped, 1);
        EXPECT_EQ(destroyed, 0);
        EXPECT_GE(created, 1);
        EXPECT_EQ(platform.screenWidth(), 576);
        EXPECT_EQ(platform.screenHeight(), 768);
    }
    XCloseDisplay(x);
}

} // namespace
} // namespace bg::test

// sdl_frame_test.cpp -- the window draws only what a frame needs: nothing when the picture is unchanged,
// nothing under an opaque picture, and it is made once, with the flags its renderer needs.
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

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
    // What moves far off the stage (a paused level's playfield is kept out of view) shows nothing new either.
    DrawList away = l;
    add(away, sprite("blue", -9000, 10000));
    platform->render(away);
    EXPECT_FALSE(platform->lastFrame().presented);
    std::get<DrawSprite>(away.items.back().what).y += 3;
    platform->render(away);
    EXPECT_FALSE(platform->lastFrame().presented);
    platform->render(l);
    EXPECT_FALSE(platform->lastFrame().presented);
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
    // The stage is 576 x 576: the background, the green square (75 x 75) and the two bars (a first frame goes
    // straight to the window).
    EXPECT_NEAR(s.pixels, 576.0 * 768.0 + 75.0 * 75.0, 576.0 * 4);
    EXPECT_TRUE(near(f.at(384, 384), kBlue, 0));
    EXPECT_TRUE(near(f.at(200, 200), kGreen, 0));
    EXPECT_TRUE(near(f.pixel(0, 0), {0, 0, 0}, 0));
    EXPECT_TRUE(near(f.pixel(575, 767), {0, 0, 0}, 0));
    // The stage's edge pixels are the background's, not left over from before.
    EXPECT_TRUE(near(f.pixel(0, 96), kBlue, 0));
    EXPECT_TRUE(near(f.pixel(575, 671), kBlue, 0));
}

// A frame in which a few things changed redraws only around them into the kept frame: the picture is the
// same, pixel for pixel, as drawing every item again, through moves, turns, fades, texts and lines that come
// and go, and it costs far less than a whole frame.
TEST_F(SdlWindowTest, RedrawingOnlyWhatChangedGivesTheSamePicture) {
    ASSERT_TRUE(assets.sprite("soft", 32, 32, [](int x, int y) {
        return (x - 16) * (x - 16) + (y - 16) * (y - 16) < 200 ? kRed : Rgb{0, 128, 0};
    }));
    auto scene = [](int t) {
        DrawList l = stage(1024);
        DrawSprite back = sprite("blue", 384, 512, 0);
        back.width = 768;
        back.height = 1024;
        l.items.push_back({0, back});
        for (int k = 0; k < 12; ++k) {
            DrawSprite s = sprite(k % 2 ? "soft" : "leftright", 60.0f + 55.0f * float(k),
                                  200.0f + 40.0f * float(k % 5), 70);
            if (k == 3) s.x += float(t) * 7.3f;                 // moves
            if (k == 5) s.rotation = float(t) * 11.0f;          // turns
            if (k == 7) s.color.a = 0.2f + 0.1f * float(t % 7); // fades
            if (k == 9 && t % 3 == 1) continue;                 // comes and goes
            l.items.push_back({0, s});
        }
        if (t % 2) {
            DrawLine line;
            line.points = {{100, 700}, {300 + 10.0f * float(t), 800}, {500, 650}};
            line.colors = {{1, 1, 1, 1}};
            line.width = 12;
            l.items.push_back({0, line});
        }
        DrawText text;
        text.text = "Score " + std::to_string(t * 10);
        text.x = 384;
        text.y = 900;
        text.size = 40;
        l.items.push_back({0, text});
        return l;
    };
    double partialPixels = 0, wholePixels = 0;
    int partialFrames = 0;
    std::vector<Frame> kept;
    for (int t = 0; t < 12; ++t) {
        platform->render(scene(t));
        // The first frame goes to the window, the second makes the kept frame whole, then only parts change.
        if (t > 1) {
            EXPECT_GT(platform->lastFrame().regions, 0) << "frame " << t;
            partialPixels += platform->lastFrame().pixels;
            ++partialFrames;
        }
        kept.emplace_back();
        ASSERT_TRUE(platform->readFrame(kept.back().rgba, kept.back().width, kept.back().height));
    }
    platform->setFrameCache(false);
    for (int t = 0; t < 12; ++t) {
        platform->render(scene(t));
        EXPECT_EQ(platform->lastFrame().regions, 0);
        wholePixels = platform->lastFrame().pixels;
        Frame whole;
        ASSERT_TRUE(platform->readFrame(whole.rgba, whole.width, whole.height));
        ASSERT_EQ(whole.rgba.size(), kept[std::size_t(t)].rgba.size());
        std::size_t differ = 0;
        for (std::size_t p = 0; p < whole.rgba.size(); ++p)
            differ += whole.rgba[p] != kept[std::size_t(t)].rgba[p];
        EXPECT_EQ(differ, 0u) << "frame " << t;
    }
    // The changed regions and one copy of the kept frame, against a whole frame.
    EXPECT_LT(partialPixels / partialFrames, 0.8 * (wholePixels + 576.0 * 768.0));
}

// Pictures come from the density set nearest the window's pixels per stage unit, JPEG or PNG, and again from
// the nearest set after a resize that crosses a step; a picture missing from a set comes from the sprites.
TEST(SdlDensity, PicturesComeFromTheSetNearestTheWindowsDensity) {
    TestAssets assets;
    ASSERT_TRUE(assets.solid("pic", {0, 0, 255}));
    ASSERT_TRUE(assets.solid("plain", {255, 255, 255}));
    for (const char* folder : {"1x", "1.5x", "2x"})
        std::filesystem::create_directories(assets.path() / "sprites" / folder);
    auto write = [&](const std::string& file, Rgb c, bool jpeg) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 24, SDL_PIXELFORMAT_RGB24);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, Uint8(c.r), Uint8(c.g), Uint8(c.b)));
        const std::string path = (assets.path() / "sprites" / file).string();
        ASSERT_EQ(jpeg ? IMG_SaveJPG(s, path.c_str(), 95) : IMG_SavePNG(s, path.c_str()), 0);
        SDL_FreeSurface(s);
    };
    write("1x/pic.png", {255, 0, 0}, false);
    write("1.5x/pic.jpg", {0, 255, 0}, true);
    write("2x/pic.png", {255, 255, 0}, false);

    SdlPlatform platform(assets.dir());
    ASSERT_TRUE(platform.ok()) << platform.error();
    DrawList l;
    l.stageWidth = 768;
    l.stageHeight = 768;
    for (auto [name, x] : {std::pair{"pic", 200.0f}, std::pair{"plain", 560.0f}}) {
        DrawSprite s;
        s.image = name;
        s.x = x;
        s.y = 384;
        s.width = s.height = 200;
        l.items.push_back({0, s});
    }
    auto colourAt = [&](float x, float y) {
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(platform.readFrame(rgba, w, h));
        const StageViewport v = letterbox(w, h, 768, 768);
        const int px = int(v.offsetX + x * v.scale), py = int(h - (v.offsetY + y * v.scale));
        const std::uint8_t* p = rgba.data() + (std::size_t(py) * std::size_t(w) + std::size_t(px)) * 4;
        return Rgb{p[0], p[1], p[2]};
    };
    InputFrame f;
    platform.pollInput(f);
    platform.render(l);
    // 576 x 768: 0.75 pixels a unit, nearest 1x.
    EXPECT_EQ(platform.pictureDensity(), "1x");
    EXPECT_TRUE(near(colourAt(200, 384), {255, 0, 0}, 2));
    EXPECT_TRUE(near(colourAt(560, 384), {255, 255, 255}, 2));

    // 980 x 980: 1.28 a unit, nearest 1.5x, whose picture is a JPEG.
    SDL_SetWindowSize(platform.window(), 980, 980);
    for (int i = 0; i < 50 && platform.screenWidth() != 980; ++i) {
        platform.pollInput(f);
        SDL_Delay(10);
    }
    ASSERT_EQ(platform.screenWidth(), 980);
    for (int i = 0; i < 10; ++i) {
        platform.pollInput(f);
        SDL_Delay(10);
    }
    platform.render(l);
    EXPECT_EQ(platform.pictureDensity(), "1.5x");
    EXPECT_TRUE(near(colourAt(200, 384), {0, 255, 0}, 8));
    EXPECT_TRUE(near(colourAt(560, 384), {255, 255, 255}, 2));
    EXPECT_TRUE(platform.lastFrame().presented);
    // The frames after it, drawn into the kept frame at the new size, and one of them only in part.
    for (int k = 1; k <= 3; ++k) {
        std::get<DrawSprite>(l.items[1].what).y = 384.0f + float(k);
        platform.render(l);
        const Rgb c = colourAt(200, 384);
        EXPECT_TRUE(near(c, {0, 255, 0}, 8)) << k << ": " << c.r << "," << c.g << "," << c.b;
        EXPECT_TRUE(near(colourAt(560, 384), {255, 255, 255}, 2)) << k;
    }
    EXPECT_GT(platform.lastFrame().regions, 0);

    // Back to a small window: 1x again.
    SDL_SetWindowSize(platform.window(), 400, 400);
    for (int i = 0; i < 50 && platform.screenWidth() != 400; ++i) {
        platform.pollInput(f);
        SDL_Delay(10);
    }
    ASSERT_EQ(platform.screenWidth(), 400);
    // Let the server's configure and expose of the smaller window arrive.
    for (int i = 0; i < 10; ++i) {
        platform.pollInput(f);
        SDL_Delay(10);
    }
    platform.render(l);
    EXPECT_EQ(platform.pictureDensity(), "1x");
    const Rgb back = colourAt(200, 384);
    EXPECT_TRUE(near(back, {255, 0, 0}, 2)) << back.r << "," << back.g << "," << back.b;
}

// The GL renderer names that mean the processor rasterises.
TEST(SdlDrawingWay, SoftwareGlRenderersAreKnownByName) {
    const std::pair<const char*, bool> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Google SwiftShader", true},
        {"GDI Generic", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"Apple M1", false},
        {"", false},
    };
    for (const auto& [name, software] : cases)
        EXPECT_EQ(softwareGlRenderer(name), software) << name;
    DrawingWay way = DrawingWay::Gpu;
    EXPECT_TRUE(parseDrawingWay("software", way));
    EXPECT_EQ(way, DrawingWay::Software);
    EXPECT_TRUE(parseDrawingWay("gpu", way));
    EXPECT_EQ(way, DrawingWay::Gpu);
    EXPECT_TRUE(parseDrawingWay("auto", way));
    EXPECT_EQ(way, DrawingWay::Automatic);
    EXPECT_FALSE(parseDrawingWay("opengl", way));
}

// The libraries of a GL driver mapped into this process.
std::vector<std::string> glDriverLibraries() {
    std::vector<std::string> out;
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps) return out;
    char line[4096];
    while (std::fgets(line, sizeof line, maps)) {
        const std::string l = line;
        for (const char* lib : {"libLLVM", "_dri.so", "libGLX_mesa", "libEGL_mesa"})
            if (l.find(lib) != std::string::npos) {
                out.push_back(l.substr(l.find('/') == std::string::npos ? 0 : l.find('/')));
                break;
            }
    }
    std::fclose(maps);
    return out;
}

// On the virtual X screen there is no GPU (no direct rendering): the window draws with SDL's software
// renderer, made without a GL flag, and no GL driver is ever loaded; the picture is right.
TEST(SdlDrawingWay, WithoutAGpuTheWindowDrawsInSoftwareAndLoadsNoGlDriver) {
    if (!glDriverLibraries().empty())
        GTEST_SKIP() << "a GL driver was loaded before this test, in this process";
    unsetenv("BG_RENDERER");
    TestAssets assets;
    ASSERT_TRUE(assets.solid("red", {255, 0, 0}));
    SdlPlatform platform(assets.dir());
    ASSERT_TRUE(platform.ok()) << platform.error();
    EXPECT_TRUE(platform.softwareDrawing());
    EXPECT_EQ(platform.rendererName(), "software");
    EXPECT_EQ(SDL_GetWindowFlags(platform.window()) & SDL_WINDOW_OPENGL, 0u);
    InputFrame f;
    platform.pollInput(f);
    DrawList l;
    l.stageWidth = 768;
    l.stageHeight = 1024;
    l.clear = Color{0, 0, 1, 1};
    DrawSprite s;
    s.image = "red";
    s.x = 384;
    s.y = 512;
    s.width = s.height = 300;
    l.items.push_back({0, s});
    platform.render(l);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(platform.readFrame(rgba, w, h));
    const std::uint8_t* mid = rgba.data() + (std::size_t(h / 2) * std::size_t(w) + std::size_t(w / 2)) * 4;
    EXPECT_TRUE(near(Rgb{mid[0], mid[1], mid[2]}, {255, 0, 0}, 2));
    const std::uint8_t* corner = rgba.data() + 4 * 4;
    EXPECT_TRUE(near(Rgb{corner[0], corner[1], corner[2]}, {0, 0, 255}, 2));
    const std::vector<std::string> loaded = glDriverLibraries();
    EXPECT_TRUE(loaded.empty()) << loaded.front();
}

// The window is made once, whichever way it draws: SDL makes it again when the renderer needs a flag it was
// not made with, and that second window flashes on the screen at start. The way is the one asked for, by the
// program or by BG_RENDERER.
TEST(SdlWindowOnce, TheWindowIsMappedOnceAndKeptByTheRenderer) {
    struct Case {
        DrawingWay way;
        const char* env; // BG_RENDERER, or null for none
        const char* renderer;
        bool glWindow;
    };
    const Case cases[] = {
        {DrawingWay::Automatic, nullptr, "software", false},
        {DrawingWay::Software, nullptr, "software", false},
        {DrawingWay::Gpu, nullptr, "opengl", true},
        {DrawingWay::Automatic, "gpu", "opengl", true},
        {DrawingWay::Automatic, "software", "software", false},
        {DrawingWay::Software, "gpu", "software", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.renderer) + (c.env ? std::string(" BG_RENDERER=") + c.env : ""));
        if (c.env)
            setenv("BG_RENDERER", c.env, 1);
        else
            unsetenv("BG_RENDERER");
        Display* x = XOpenDisplay(nullptr);
        ASSERT_NE(x, nullptr);
        XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask);
        XSync(x, True);
        TestAssets assets;
        ASSERT_TRUE(assets.solid("red", {255, 0, 0}));
        {
            SdlPlatform platform(assets.dir(), c.way);
            ASSERT_TRUE(platform.ok()) << platform.error();
            EXPECT_EQ(platform.rendererName(), c.renderer);
            EXPECT_EQ((SDL_GetWindowFlags(platform.window()) & SDL_WINDOW_OPENGL) != 0, c.glWindow);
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
    unsetenv("BG_RENDERER");
}

} // namespace
} // namespace bg::test

// sdl_render_test.cpp -- the window draws the stage letterboxed, and sprites where, how turned and how
// tinted.
#include <SDL_image.h>

#include "sdl_window_fixture.hpp"

namespace bg::test {
namespace {

TEST_F(SdlWindowTest, OpensAtTheGamesWindowSize) {
    EXPECT_EQ(platform->screenWidth(), 576);
    EXPECT_EQ(platform->screenHeight(), 768);
    InputFrame f;
    ASSERT_TRUE(platform->pollInput(f));
    EXPECT_EQ(f.screenWidth, 576);
    EXPECT_EQ(f.screenHeight, 768);
}

// A 576 x 768 window: a 3:4 stage fills it, a square one gets bars above and below, a tall one at the sides.
TEST_F(SdlWindowTest, LetterboxBarsAreBlackAroundTheStage) {
    struct Case {
        float stageHeight;
        int left, right, top, bottom; // the stage's first and last pixel columns and rows (rows from the top)
    };
    const Case cases[] = {
        {1024, 0, 575, 0, 767},
        {768, 0, 575, 96, 671},  // scale 0.75: 576 rows, 96 rows of bar each side
        {1280, 57, 517, 0, 767}, // scale 0.6: 460.8 columns
    };
    const Rgb black{0, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE("stage height " + std::to_string(c.stageHeight));
        Frame f = draw(stage(c.stageHeight));
        ASSERT_EQ(f.width, 576);
        ASSERT_EQ(f.height, 768);
        EXPECT_TRUE(near(f.pixel(c.left, c.top), kClearRgb, 2)) << f.pixel(c.left, c.top);
        EXPECT_TRUE(near(f.pixel(c.right, c.bottom), kClearRgb, 2)) << f.pixel(c.right, c.bottom);
        EXPECT_TRUE(near(f.pixel(288, 384), kClearRgb, 2));
        if (c.top > 0) {
            EXPECT_EQ(f.pixel(288, c.top - 1).g, 0);
            EXPECT_TRUE(near(f.pixel(10, 5), black, 0));
            EXPECT_TRUE(near(f.pixel(288, c.bottom + 1), black, 0));
        }
        if (c.left > 0) {
            EXPECT_TRUE(near(f.pixel(c.left - 1, 384), black, 0));
            EXPECT_TRUE(near(f.pixel(c.right + 2, 384), black, 0));
            EXPECT_TRUE(near(f.pixel(3, 700), black, 0));
        }
    }
}

TEST_F(SdlWindowTest, SpritesLandAtTheirCentresNearOnTop) {
    DrawList l = stage();
    add(l, sprite("red", 200, 300));
    add(l, sprite("blue", 250, 300)); // later in the list, so nearer: covers the red one's right half
    add(l, sprite("green", 384, 900));
    Frame f = draw(l);
    EXPECT_TRUE(near(f.at(170, 300), kRed)) << f.at(170, 300);
    EXPECT_TRUE(near(f.at(230, 300), kBlue)) << f.at(230, 300);
    EXPECT_TRUE(near(f.at(290, 300), kBlue)) << f.at(290, 300);
    EXPECT_TRUE(near(f.at(200, 370), kClearRgb)) << f.at(200, 370);
    // Stage y grows upwards: y 900 is near the top of the window.
    EXPECT_TRUE(near(f.at(384, 900), kGreen)) << f.at(384, 900);
    EXPECT_LT(f.py(900), 150);
    EXPECT_TRUE(near(f.at(384, 124), kClearRgb)) << f.at(384, 124);
}

TEST_F(SdlWindowTest, SizeFollowsScaleAndNegativeScaleMirrors) {
    struct Case {
        float scaleX, scaleY;
        float probeX, probeY; // offsets from the centre, stage units
        Rgb expected;
    };
    const Case cases[] = {
        {1, 1, -40, 0, kRed},      {1, 1, 40, 0, kBlue},   {-1, 1, -40, 0, kBlue},
        {-1, 1, 40, 0, kRed},      {2, 1, -90, 0, kRed},   {2, 1, 90, 0, kBlue},
        {2, 1, 110, 0, kClearRgb}, {1, 0.5f, 0, 20, kRed}, {1, 0.5f, 0, 30, kClearRgb},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "scale " << c.scaleX << "," << c.scaleY << " probe " << c.probeX << "," << c.probeY);
        DrawList l = stage();
        DrawSprite s = sprite("leftright", 384, 512);
        s.scaleX = c.scaleX;
        s.scaleY = c.scaleY;
        add(l, s);
        Frame f = draw(l);
        Rgb got = f.at(384 + c.probeX - (c.probeX == 0 ? 20 : 0), 512 + c.probeY);
        EXPECT_TRUE(near(got, c.expected)) << got;
    }
}

TEST_F(SdlWindowTest, RotationIsCounterClockwiseOnTheStage) {
    // Where the green (top) half of the sprite ends up after each turn.
    struct Case {
        float rotation;
        float greenX, greenY;
    };
    const Case cases[] = {{0, 0, 50}, {90, -50, 0}, {180, 0, -50}, {-90, 50, 0}, {270, 50, 0}, {45, -35, 35}};
    for (const Case& c : cases) {
        SCOPED_TRACE("rotation " + std::to_string(c.rotation));
        DrawList l = stage();
        DrawSprite s = sprite("updown", 384, 512, 200);
        s.rotation = c.rotation;
        add(l, s);
        Frame f = draw(l);
        EXPECT_TRUE(near(f.at(384 + c.greenX, 512 + c.greenY), kGreen))
            << f.at(384 + c.greenX, 512 + c.greenY);
        EXPECT_TRUE(near(f.at(384 - c.greenX, 512 - c.greenY), kBlue))
            << f.at(384 - c.greenX, 512 - c.greenY);
    }
    // A vertical mirror puts the green half at the bottom.
    {
        DrawList l = stage();
        DrawSprite s = sprite("updown", 384, 512, 200);
        s.scaleY = -1;
        add(l, s);
        Frame f = draw(l);
        EXPECT_TRUE(near(f.at(384, 462), kGreen)) << f.at(384, 462);
        EXPECT_TRUE(near(f.at(384, 562), kBlue)) << f.at(384, 562);
    }
    // A 45-degree turn pulls the corners in: the unturned corner region is background.
    DrawList l = stage();
    DrawSprite s = sprite("updown", 384, 512, 200);
    s.rotation = 45;
    add(l, s);
    Frame f = draw(l);
    EXPECT_TRUE(near(f.at(384 + 90, 512 + 90), kClearRgb)) << f.at(474, 602);
}

TEST_F(SdlWindowTest, TintAndAlphaBlendOverWhatIsBehind) {
    struct Case {
        Color tint;
        Rgb expected;
    };
    const Case cases[] = {
        {{1, 1, 1, 1}, {255, 255, 255}},
        {{0.25f, 0.5f, 1, 1}, {64, 128, 255}},
        // Half alpha over the clear colour (51, 102, 153): (255, 128, 0) / 2 + (51, 102, 153) / 2.
        {{1, 0.5f, 0, 0.5f}, {153, 115, 76}},
        {{1, 1, 1, 0}, kClearRgb},
    };
    for (const Case& c : cases) {
        DrawList l = stage();
        DrawSprite s = sprite("white", 384, 512);
        s.color = c.tint;
        add(l, s);
        Frame f = draw(l);
        EXPECT_TRUE(near(f.at(384, 512), c.expected, 6)) << f.at(384, 512) << " for tint " << c.tint.r << ","
                                                         << c.tint.g << "," << c.tint.b << "," << c.tint.a;
    }
    // Half-alpha red over an opaque blue sprite gives purple.
    DrawList l = stage();
    add(l, sprite("blue", 384, 512));
    DrawSprite top = sprite("red", 384, 512);
    top.color.a = 0.5f;
    add(l, top);
    Frame f = draw(l);
    EXPECT_TRUE(near(f.at(384, 512), {128, 0, 128}, 6)) << f.at(384, 512);
}

TEST_F(SdlWindowTest, MissingAndForbiddenSpritesAreLoggedOnceAndDrawNothing) {
    DrawList l = stage();
    add(l, sprite("no_such_sprite", 384, 512));
    add(l, sprite("../sprites/red", 200, 200));
    add(l, sprite("red", 600, 800));
    for (int i = 0; i < 3; ++i) {
        Frame f = draw(l);
        EXPECT_TRUE(near(f.at(384, 512), kClearRgb));
        EXPECT_TRUE(near(f.at(200, 200), kClearRgb));
        EXPECT_TRUE(near(f.at(600, 800), kRed));
    }
    int missing = 0, forbidden = 0;
    for (const LogLine& line : logLines()) {
        if (line.error && line.text.find("no_such_sprite.png") != std::string::npos) ++missing;
        if (line.error && line.text.find("../sprites/red") != std::string::npos) ++forbidden;
    }
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(forbidden, 1);
}

TEST_F(SdlWindowTest, ScreenshotIsTheLastFrameEvenBetweenFrames) {
    std::string png = (assets.path() / "shot.png").string();
    EXPECT_FALSE(platform->saveScreenshot(png)); // nothing drawn yet

    DrawList l = stage(768);
    add(l, sprite("red", 200, 300));
    add(l, sprite("green", 500, 600));
    Frame f = draw(l);
    InputFrame input;
    platform->pollInput(input); // between frames
    platform->waitFrame(60);
    ASSERT_TRUE(platform->saveScreenshot(png));

    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 576);
    EXPECT_EQ(rgba->h, 768);
    auto pixel = [&](int x, int y) {
        const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return Rgb{p[0], p[1], p[2]};
    };
    for (auto [sx, sy] : {std::pair{200.f, 300.f}, {500.f, 600.f}, {20.f, 20.f}}) {
        int x = f.px(sx), y = f.py(sy);
        EXPECT_TRUE(near(pixel(x, y), f.pixel(x, y), 0)) << sx << "," << sy;
    }
    EXPECT_TRUE(near(pixel(f.px(200), f.py(300)), kRed));
    EXPECT_TRUE(near(pixel(f.px(500), f.py(600)), kGreen));
    EXPECT_TRUE(near(pixel(5, 5), {0, 0, 0}, 0)); // the bar is in the picture too
    SDL_FreeSurface(rgba);
}

} // namespace
} // namespace bg::test

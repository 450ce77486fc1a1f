// sdl_window_fixture.hpp -- opens the real window on test sprites and reads rendered frames back as pixels.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/log.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "sdl_test_assets.hpp"

namespace bg::test {

// A frame read back from the renderer; pixel rows counted from the top.
struct Frame {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    StageViewport view;
    float stageWidth = 768, stageHeight = 1024;

    Rgb pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
        const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
        return {p[0], p[1], p[2]};
    }
    int px(float stageX) const { return static_cast<int>(view.offsetX + stageX * view.scale); }
    int py(float stageY) const { return static_cast<int>(height - (view.offsetY + stageY * view.scale)); }
    Rgb at(float stageX, float stageY) const { return pixel(px(stageX), py(stageY)); }
};

inline bool near(Rgb a, Rgb b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& o, const Rgb& c) {
    return o << "(" << c.r << "," << c.g << "," << c.b << ")";
}

class SdlWindowTest : public ::testing::Test {
  protected:
    static constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};
    static constexpr Color kClear{0.2f, 0.4f, 0.6f, 1};
    static constexpr Rgb kClearRgb{51, 102, 153};

    void SetUp() override {
        ASSERT_TRUE(assets.solid("red", kRed));
        ASSERT_TRUE(assets.solid("green", kGreen));
        ASSERT_TRUE(assets.solid("blue", kBlue));
        ASSERT_TRUE(assets.solid("white", kWhite));
        // Top half green, bottom half blue: shows which way a sprite turned.
        ASSERT_TRUE(assets.sprite("updown", 32, 32, [](int, int y) { return y < 16 ? kGreen : kBlue; }));
        // Left half red, right half blue: shows a mirror.
        ASSERT_TRUE(assets.sprite("leftright", 32, 32, [](int x, int) { return x < 16 ? kRed : kBlue; }));
        // Twice as wide as high, white then black: one copy is two line widths long.
        ASSERT_TRUE(assets.sprite("stripe", 16, 8, [](int x, int) { return x < 8 ? kWhite : Rgb{0, 0, 0}; }));
        fontsCopied = assets.fonts();
        clearLog();
        platform = std::make_unique<SdlPlatform>(assets.dir());
        ASSERT_TRUE(platform->ok()) << platform->error();
        // Let the window settle (map, expose, focus) before a test looks at events or pixels.
        InputFrame f;
        for (int i = 0; i < 3; ++i)
            platform->pollInput(f);
    }
    void TearDown() override { platform.reset(); }

    static DrawList stage(float h = 1024) {
        DrawList l;
        l.stageWidth = 768;
        l.stageHeight = h;
        l.clear = kClear;
        return l;
    }
    static DrawSprite sprite(const std::string& image, float x, float y, float size = 100) {
        DrawSprite s;
        s.image = image;
        s.x = x;
        s.y = y;
        s.width = s.height = size;
        return s;
    }
    static void add(DrawList& l, DrawSprite s) { l.items.push_back({0, std::move(s)}); }
    static void add(DrawList& l, DrawText t) { l.items.push_back({0, std::move(t)}); }
    static void add(DrawList& l, DrawLine d) { l.items.push_back({0, std::move(d)}); }

    Frame draw(const DrawList& l) {
        platform->render(l);
        Frame f;
        EXPECT_TRUE(platform->readFrame(f.rgba, f.width, f.height));
        f.view = letterbox(f.width, f.height, l.stageWidth, l.stageHeight);
        f.stageWidth = l.stageWidth;
        f.stageHeight = l.stageHeight;
        return f;
    }

    TestAssets assets;
    bool fontsCopied = false;
    std::unique_ptr<SdlPlatform> platform;
};

} // namespace bg::test

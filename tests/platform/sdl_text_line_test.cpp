// sdl_text_line_test.cpp -- text lands where its alignment says at its line height; lines follow their path.
#include <climits>
#include <functional>

#include "sdl_window_fixture.hpp"

namespace bg::test {
namespace {

// The bounding box, in stage units, of the pixels that pass a test; optionally only within a band of stage y.
struct Box {
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    int count = 0;
    float midX() const { return (left + right) * 0.5f; }
    float midY() const { return (bottom + top) * 0.5f; }
    float width() const { return right - left; }
    float height() const { return top - bottom; }
};

Box find(const Frame& f, const std::function<bool(Rgb)>& test, float minY = -1e9f, float maxY = 1e9f) {
    Box b;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            if (!test(f.pixel(x, y))) continue;
            // Pixel centres in stage units.
            float sx = (static_cast<float>(x) + 0.5f - f.view.offsetX) / f.view.scale;
            float sy = (static_cast<float>(f.height - y) - 0.5f - f.view.offsetY) / f.view.scale;
            if (sy < minY || sy > maxY) continue;
            b.left = std::min(b.left, sx);
            b.right = std::max(b.right, sx);
            b.bottom = std::min(b.bottom, sy);
            b.top = std::max(b.top, sy);
            ++b.count;
        }
    return b;
}

bool bright(Rgb c) {
    return c.r > 150 && c.g > 150 && c.b > 200;
}

DrawText text(const std::string& s, float x, float y, TextAlign align, float size = 80) {
    DrawText t;
    t.text = s;
    t.x = x;
    t.y = y;
    t.size = size;
    t.align = align;
    t.shadow = false;
    return t;
}

class SdlTextTest : public SdlWindowTest {
  protected:
    void SetUp() override {
        SdlWindowTest::SetUp();
        if (!fontsCopied) GTEST_SKIP() << "DejaVu Sans is not installed";
    }
};

TEST_F(SdlTextTest, AlignmentPlacesTheLineAndSizeIsTheLineHeight) {
    const float size = 80;
    struct Case {
        TextAlign align;
        float x;
    };
    for (Case c : {Case{TextAlign::Left, 200}, Case{TextAlign::Center, 384}, Case{TextAlign::Right, 600}}) {
        SCOPED_TRACE("anchor x " + std::to_string(c.x));
        DrawList l = stage();
        add(l, text("HHHH", c.x, 500, c.align, size));
        Box b = find(draw(l), bright);
        ASSERT_GT(b.count, 100);
        EXPECT_GT(b.width(), size * 1.5f); // four capitals are wider than the line is high
        switch (c.align) {
        case TextAlign::Left:
            EXPECT_GE(b.left, c.x);
            EXPECT_LE(b.left, c.x + 0.2f * size);
            break;
        case TextAlign::Center:
            EXPECT_NEAR(b.midX(), c.x, 0.05f * size + 2);
            break;
        case TextAlign::Right:
            EXPECT_LE(b.right, c.x + 2);
            EXPECT_GE(b.right, c.x - 0.2f * size);
            break;
        }
        // y is the middle of the line, which is about the middle of a capital.
        EXPECT_NEAR(b.midY(), 500, 0.1f * size);
        // A capital of DejaVu Sans is 0.73 of its font size, and its line height 1.16 of it.
        EXPECT_NEAR(b.height() / size, 0.73f / 1.164f, 0.06f);
    }
}

TEST_F(SdlTextTest, LinesBreakAtNewlinesOneLineHeightApart) {
    const float size = 60, y = 700;
    DrawList l = stage();
    add(l, text("H\nHH\n\nH", 300, y, TextAlign::Left, size));
    Frame f = draw(l);
    Box first = find(f, bright, y - 0.5f * size, y + 0.5f * size);
    Box second = find(f, bright, y - 1.5f * size, y - 0.5f * size);
    Box empty = find(f, bright, y - 2.5f * size, y - 1.5f * size);
    Box fourth = find(f, bright, y - 3.5f * size, y - 2.5f * size);
    ASSERT_GT(first.count, 20);
    ASSERT_GT(second.count, 20);
    ASSERT_GT(fourth.count, 20);
    EXPECT_EQ(empty.count, 0);
    EXPECT_NEAR(first.midY() - second.midY(), size, 0.06f * size);
    EXPECT_NEAR(first.midY() - fourth.midY(), 3 * size, 0.06f * size);
    EXPECT_GT(second.width(), first.width() * 1.6f); // "HH" against "H", both from the left edge
    EXPECT_NEAR(second.left, first.left, 1.5f);
}

TEST_F(SdlTextTest, ColourBoldAndShadow) {
    // Colour: red text has no green in it.
    {
        DrawList l = stage();
        DrawText t = text("HHH", 384, 500, TextAlign::Center);
        t.color = {1, 0, 0, 1};
        add(l, t);
        Frame f = draw(l);
        EXPECT_GT(find(f, [](Rgb c) { return c.r > 220 && c.g < 40 && c.b < 40; }).count, 100);
        EXPECT_EQ(find(f, [](Rgb c) { return c.g > 150; }).count, 0);
    }
    // Bold is the heavier face: wider and with more ink.
    Box regular, bold;
    for (bool b : {false, true}) {
        DrawList l = stage();
        DrawText t = text("HHHH", 384, 500, TextAlign::Center);
        t.bold = b;
        add(l, t);
        (b ? bold : regular) = find(draw(l), bright);
    }
    EXPECT_GT(bold.width(), regular.width() + 4);
    EXPECT_GT(bold.count, regular.count * 1.2);

    // The shadow is a darker copy down and to the right; without it nothing is darker than the background.
    for (bool shadow : {true, false}) {
        SCOPED_TRACE(shadow ? "with shadow" : "without shadow");
        DrawList l = stage();
        l.clear = {0.8f, 0.8f, 0.8f, 1};
        DrawText t = text("HH", 384, 500, TextAlign::Center, 100);
        t.shadow = shadow;
        add(l, t);
        Frame f = draw(l);
        Box ink = find(f, [](Rgb c) { return c.r > 245 && c.g > 245 && c.b > 245; });
        Box dark = find(f, [](Rgb c) { return c.r < 180; });
        ASSERT_GT(ink.count, 100);
        if (!shadow) {
            EXPECT_EQ(dark.count, 0);
            continue;
        }
        ASSERT_GT(dark.count, 50);
        EXPECT_GT(dark.right, ink.right + 2);
        EXPECT_LT(dark.bottom, ink.bottom - 2); // lower on the stage
        EXPECT_LT(dark.right - ink.right, 0.15f * 100);
    }
}

TEST_F(SdlWindowTest, TextWithoutFontsIsLoggedAndSkipped) {
    platform.reset();
    TestAssets bare;
    clearLog();
    platform = std::make_unique<SdlPlatform>(bare.dir());
    ASSERT_TRUE(platform->ok()) << platform->error();
    DrawList l = stage();
    add(l, text("HHHH", 384, 500, TextAlign::Center));
    for (int i = 0; i < 2; ++i) {
        Frame f = draw(l);
        EXPECT_EQ(find(f, bright).count, 0);
    }
    int logged = 0;
    for (const LogLine& line : logLines())
        if (line.error && line.text.find("DejaVuSans.ttf") != std::string::npos) ++logged;
    EXPECT_EQ(logged, 1);
}

DrawLine line(std::vector<Vec2> points, std::vector<Color> colors, float width, std::string image = "") {
    DrawLine d;
    d.points = std::move(points);
    d.colors = std::move(colors);
    d.width = width;
    d.image = std::move(image);
    return d;
}

TEST_F(SdlWindowTest, PlainLineBlendsItsColoursAlongItsPath) {
    DrawList l = stage();
    add(l, line({{100, 300}, {668, 300}}, {{1, 0, 0, 1}, {0, 0, 1, 1}}, 30));
    Frame f = draw(l);
    EXPECT_TRUE(near(f.at(110, 300), {255, 0, 0}, 12)) << f.at(110, 300);
    EXPECT_TRUE(near(f.at(658, 300), {0, 0, 255}, 12)) << f.at(658, 300);
    EXPECT_TRUE(near(f.at(384, 300), {128, 0, 128}, 12)) << f.at(384, 300);
    EXPECT_TRUE(near(f.at(384, 310), {128, 0, 128}, 12)) << f.at(384, 310); // inside the width
    EXPECT_TRUE(near(f.at(384, 322), kClearRgb)) << f.at(384, 322);         // beyond it
    EXPECT_TRUE(near(f.at(80, 300), kClearRgb)) << f.at(80, 300);           // before the start
}

TEST_F(SdlWindowTest, PolylineJointsAreFilled) {
    DrawList l = stage();
    add(l, line({{100, 500}, {400, 500}, {400, 800}}, {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}, 40));
    Frame f = draw(l);
    for (auto [x, y] :
         {std::pair{250.f, 500.f}, {400.f, 650.f}, {400.f, 500.f}, {416.f, 484.f}, {390.f, 790.f}})
        EXPECT_TRUE(near(f.at(x, y), kWhite, 10)) << x << "," << y << " " << f.at(x, y);
    // The inside of the corner and beyond the ends stay background.
    for (auto [x, y] : {std::pair{370.f, 530.f}, {85.f, 500.f}, {400.f, 815.f}, {440.f, 460.f}})
        EXPECT_TRUE(near(f.at(x, y), kClearRgb)) << x << "," << y << " " << f.at(x, y);
}

TEST_F(SdlWindowTest, TexturedLineRepeatsItsTextureAlongItsLength) {
    // "stripe" is twice as wide as high, so at width 20 one copy covers 40 units: 20 white, then 20 black.
    auto white = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    auto black = [](Rgb c) { return c.r < 60 && c.g < 60 && c.b < 60; };
    DrawList l = stage();
    Color w{1, 1, 1, 1};
    add(l, line({{100, 200}, {660, 200}}, {w, w}, 20, "stripe"));
    // Bent: the pattern carries on round the corner, measured along the path.
    add(l, line({{100, 600}, {300, 600}, {300, 800}}, {w, w, w}, 20, "stripe"));
    Frame f = draw(l);
    for (int k = 0; k < 14; ++k) {
        float x = 100.f + 40.f * static_cast<float>(k);
        EXPECT_TRUE(white(f.at(x + 10, 200))) << "copy " << k << " " << f.at(x + 10, 200);
        EXPECT_TRUE(black(f.at(x + 30, 200))) << "copy " << k << " " << f.at(x + 30, 200);
    }
    EXPECT_TRUE(near(f.at(384, 215), kClearRgb)) << f.at(384, 215);
    for (float s : {50.f, 90.f, 130.f}) {
        EXPECT_TRUE(white(f.at(300, 600 + s))) << s << " " << f.at(300, 600 + s);
        EXPECT_TRUE(black(f.at(300, 620 + s))) << s << " " << f.at(300, 620 + s);
    }
}

} // namespace
} // namespace bg::test

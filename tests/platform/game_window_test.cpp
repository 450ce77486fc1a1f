// The game in the real window on a virtual screen: a level's board drawn where the rules put it, in the
// colours of the built sprites; a screenshot of each world's board is kept in the build tree.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <string>

#include "engine/sprite_collection.hpp"
#include "game_window.hpp"
#include "play/main_project.hpp"

using namespace bg;
using namespace bg::test;

namespace {

// A built sprite, read back at its 2x resolution.
class Png {
  public:
    explicit Png(const std::string& path) {
        surface_ = IMG_Load(path.c_str());
        if (surface_) {
            SDL_Surface* c = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(surface_);
            surface_ = c;
        }
    }
    ~Png() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    bool ok() const { return surface_ != nullptr; }
    // The pixel at stage offset (dx, dy) from the sprite's centre, y up, and whether it is opaque.
    Rgb atOffset(float dx, float dy) const { return at(offsetX(dx), offsetY(dy)); }
    bool opaqueAtOffset(float dx, float dy) const { return pixel(offsetX(dx), offsetY(dy))[3] == 255; }
    Rgb at(int x, int y) const {
        const std::uint8_t* p = pixel(x, y);
        return {p[0], p[1], p[2]};
    }
    int height() const { return surface_->h; }

  private:
    int offsetX(float dx) const { return int(surface_->w / 2 + dx * 2); }
    int offsetY(float dy) const { return int(surface_->h / 2 - dy * 2); }
    const std::uint8_t* pixel(int x, int y) const {
        return static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    }
    SDL_Surface* surface_ = nullptr;
};

} // namespace

TEST(GameWindow, BallsAndBackgroundAreDrawnWhereTheRulesPutThem) {
    GameWindow win;
    ASSERT_TRUE(win.openLevel(1));
    win.frames(8);
    MainProject* mp = win.game();
    ASSERT_NE(mp, nullptr);
    ASSERT_GE(mp->balls.size(), 6u);
    int checked = 0;
    for (std::size_t i = 0; i < mp->balls.size(); i += 5) {
        const SpriteRef& b = mp->balls[i];
        Png png(assetDir() + "/sprites/" + b->refName() + ".png");
        ASSERT_TRUE(png.ok()) << b->refName();
        // Off the symbol, on the ball's own colour; the window scales, so compare smooth parts only.
        for (auto [dx, dy] : {std::pair{18.0f, -18.0f}, std::pair{-22.0f, -8.0f}}) {
            const Rgb want = png.atOffset(dx, dy);
            ASSERT_TRUE(png.opaqueAtOffset(dx, dy)) << "the sample point lies on the ball";
            const Rgb got = win.at(b->x() + dx, b->y() + dy);
            EXPECT_TRUE(near(got, want, 40))
                << b->name() << " " << b->refName() << ": " << str(got) << " vs " << str(want);
            ++checked;
        }
    }
    EXPECT_GE(checked, 4);
    // Between the balls and the launcher: the world's background.
    Png background(assetDir() + "/sprites/bg_world1.png");
    ASSERT_TRUE(background.ok());
    const float y = 560;
    const Rgb want = background.at(768, background.height() - int(y * 2));
    EXPECT_TRUE(near(win.at(384, y), want, 40)) << str(win.at(384, y)) << " vs " << str(want);
    win.shot("level1");
}

TEST(GameWindow, EachWorldShowsItsOwnBackground) {
    int world = 0;
    for (int level : {1, 10, 19, 28, 37, 46}) {
        ++world;
        GameWindow win;
        ASSERT_TRUE(win.openLevel(level));
        win.frames(8);
        ASSERT_NE(win.game(), nullptr) << "level " << level;
        Png background(assetDir() + "/sprites/bg_world" + std::to_string(world) + ".png");
        ASSERT_TRUE(background.ok());
        // Half way down, or under the lowest ball of a board that hangs further down (the launcher's
        // ball sits far below and is left out).
        float y = 540;
        for (const SpriteRef& b : win.game()->balls)
            if (b && b->y() > 250) y = std::min(y, b->y() - 60);
        const Rgb want = background.at(60, background.height() - int(y * 2));
        EXPECT_TRUE(near(win.at(30, y), want, 40))
            << "world " << world << ": " << str(win.at(30, y)) << " vs " << str(want);
        win.shot("world" + std::to_string(world));
    }
}

// The game in the real window on a virtual screen: a level's board drawn where the rules put it, in the
// colours of the built sprites; a screenshot of each world's board is kept in the build tree.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "base/log.hpp"
#include "engine/engine.hpp"
#include "engine/sprite_collection.hpp"
#include "game_window.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "play/main_project.hpp"
#include "presentation/input_util.hpp"
#include "scenes/scene_table.hpp"

using namespace bg;

namespace {

struct Rgba {
    int r, g, b, a;
};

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
    // The pixel at stage offset (dx, dy) from the sprite's centre, y up.
    Rgba atOffset(float dx, float dy) const {
        const int x = int(surface_->w / 2 + dx * 2), y = int(surface_->h / 2 - dy * 2);
        return at(x, y);
    }
    Rgba at(int x, int y) const {
        const auto* p = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    int height() const { return surface_->h; }

  private:
    SDL_Surface* surface_ = nullptr;
};

struct GameWindow {
    SdlPlatform platform{assetDir()};
    std::unique_ptr<Engine> engine;
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;

    bool open(int level) {
        if (!platform.ok()) return false;
        engine = std::make_unique<Engine>(platform);
        registerScenes(*engine);
        SelectLevelStatics::levelSelected = level;
        MainProject::setLevelFileOverride("");
        engine->loadScene(1);
        engine->applyPendingLoad();
        // The board as it plays, after the level's hint pages.
        if (MainProject* mp = MainProject::find(engine->scene())) mp->treatHintsAsDismissed();
        return true;
    }
    void frames(int n) { test::playFrames(platform, *engine, n, rgba, w, h); }
    // The screenshot's pixel at a stage point, through the same letterbox the window draws with.
    Rgba atStage(float x, float y) const {
        const DrawList list = engine->drawList();
        const StageViewport v = letterbox(w, h, list.stageWidth, list.stageHeight);
        const int px = int(v.offsetX + x * v.scale), py = int(h - (v.offsetY + y * v.scale));
        const auto* p = rgba.data() + (std::size_t(py) * std::size_t(w) + std::size_t(px)) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    MainProject* game() { return MainProject::find(engine->scene()); }
};

bool close(Rgba a, Rgba b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}
std::string str(Rgba c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

} // namespace

TEST(GameWindow, BallsAndBackgroundAreDrawnWhereTheRulesPutThem) {
    InputUtil::resetForTests();
    GameWindow win;
    ASSERT_TRUE(win.open(1));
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
            const Rgba want = png.atOffset(dx, dy);
            ASSERT_EQ(want.a, 255) << "the sample point lies on the ball";
            const Rgba got = win.atStage(b->x() + dx, b->y() + dy);
            EXPECT_TRUE(close(got, want, 40))
                << b->name() << " " << b->refName() << ": " << str(got) << " vs " << str(want);
            ++checked;
        }
    }
    EXPECT_GE(checked, 4);
    // Between the balls and the launcher: the world's background.
    Png background(assetDir() + "/sprites/bg_world1.png");
    ASSERT_TRUE(background.ok());
    const float y = 560;
    const Rgba want = background.at(768, background.height() - int(y * 2));
    EXPECT_TRUE(close(win.atStage(384, y), want, 40)) << str(win.atStage(384, y)) << " vs " << str(want);

    std::filesystem::create_directories("screenshots");
    EXPECT_TRUE(win.platform.saveScreenshot("screenshots/level1.png"));
}

TEST(GameWindow, EachWorldShowsItsOwnBackground) {
    std::filesystem::create_directories("screenshots");
    int world = 0;
    for (int level : {1, 10, 19, 28, 37, 46}) {
        ++world;
        InputUtil::resetForTests();
        GameWindow win;
        ASSERT_TRUE(win.open(level));
        win.frames(8);
        ASSERT_NE(win.game(), nullptr) << "level " << level;
        Png background(assetDir() + "/sprites/bg_world" + std::to_string(world) + ".png");
        ASSERT_TRUE(background.ok());
        // Half way down, or under the lowest ball of a board that hangs further down (the launcher's
        // ball sits far below and is left out).
        float y = 540;
        for (const SpriteRef& b : win.game()->balls)
            if (b && b->y() > 250) y = std::min(y, b->y() - 60);
        const Rgba want = background.at(60, background.height() - int(y * 2));
        EXPECT_TRUE(close(win.atStage(30, y), want, 40))
            << "world " << world << ": " << str(win.atStage(30, y)) << " vs " << str(want);
        EXPECT_TRUE(win.platform.saveScreenshot("screenshots/world" + std::to_string(world) + ".png"));
    }
}

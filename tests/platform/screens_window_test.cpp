// Every screen around the levels in the real window on a virtual screen, with a screenshot of each kept
// under screenshots/: boot, menu, quit dialog, level selection (pages 1 and 6), level complete, high
// scores, help and the end. The pointer is given to the engine as the platform would report it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "base/log.hpp"
#include "engine/engine.hpp"
#include "engine/sprite_collection.hpp"
#include "game_window.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "play/statics.hpp"
#include "prefs/secured_player_prefs.hpp"
#include "presentation/audio_manager.hpp"
#include "presentation/input_util.hpp"
#include "scenes/scene_table.hpp"
#include "screens/screen_controller.hpp"

using namespace bg;

namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
    int sum() const { return r + g + b; }
};

struct ScreensWindow {
    SdlPlatform platform{assetDir()};
    std::unique_ptr<Engine> engine;
    std::filesystem::path data;
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    bool mouseDown = false;
    float mouseX = 0, mouseY = 0;

    ScreensWindow() {
        data = std::filesystem::temp_directory_path() / ("bg-screens-window-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        SecuredPlayerPrefs::resetInstance();
        SecuredPlayerPrefs::setDataFolder(data.string());
        SecuredPlayerPrefs::SetSecretKey(SecuredPlayerPrefs::gameKeyPhrase());
        std::filesystem::create_directories("screenshots");
    }
    ~ScreensWindow() {
        engine.reset();
        SecuredPlayerPrefs::resetInstance();
        std::filesystem::remove_all(data);
    }
    // A save with progress to show: 12 levels open, a few of them won.
    void progress() {
        SecuredPlayerPrefs::SetInt("levelsLoaded", 12);
        const int stars[] = {3, 2, 3, 1, 2, 3, 3, 2, 1, 3, 2};
        for (int n = 1; n <= 11; ++n) {
            SecuredPlayerPrefs::SetInt("LevelStars" + std::to_string(n), stars[n - 1]);
            SecuredPlayerPrefs::SetInt("LevelScore" + std::to_string(n), 900 + 137 * n);
        }
        SecuredPlayerPrefs::Save();
    }
    bool open(int scene) {
        if (!platform.ok()) return false;
        InputUtil::resetForTests();
        engine = std::make_unique<Engine>(platform);
        registerScenes(*engine);
        engine->loadScene(scene);
        engine->applyPendingLoad();
        return true;
    }
    // Frames as fast as they go, or `paced` at the game's rate (a swipe is timed on the real clock).
    void frames(int n, bool paced = false) {
        const test::HeldPointer held{mouseDown, mouseX, mouseY};
        test::playFrames(platform, *engine, n, rgba, w, h, &held, paced);
    }
    // Moves the pointer to a stage point (screen pixels, y up, as the platform reports them).
    void pointer(float x, float y) {
        const DrawList list = engine->drawList();
        const StageViewport v =
            letterbox(platform.screenWidth(), platform.screenHeight(), list.stageWidth, list.stageHeight);
        mouseX = v.offsetX + x * v.scale;
        mouseY = v.offsetY + y * v.scale;
    }
    void tap(float x, float y) {
        pointer(x, y);
        mouseDown = true;
        frames(2);
        mouseDown = false;
        frames(2);
    }
    void tapObject(const std::string& name) {
        SceneObject* o = engine->scene().find(name);
        ASSERT_NE(o, nullptr) << name;
        tap(o->position().x, o->position().y);
    }
    Rgb at(float x, float y) const {
        const DrawList list = engine->drawList();
        const StageViewport v = letterbox(w, h, list.stageWidth, list.stageHeight);
        const int px = int(v.offsetX + x * v.scale), py = int(h - (v.offsetY + y * v.scale));
        if (px < 0 || py < 0 || px >= w || py >= h) return {};
        const auto* p = rgba.data() + (std::size_t(py) * std::size_t(w) + std::size_t(px)) * 4;
        return {p[0], p[1], p[2]};
    }
    void shot(const std::string& name) {
        EXPECT_TRUE(platform.saveScreenshot("screenshots/" + name + ".png")) << name;
    }
    int scene() { return engine->scene().buildIndex(); }
    bool call(const std::string& handler, const std::string& arg = {}) {
        ScreenController* c = ScreenController::find(engine->scene());
        return c && c->callHandler(handler, arg);
    }
};

std::string str(Rgb c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

} // namespace

TEST(ScreensWindow, BootMenuAndTheQuitDialog) {
    ScreensWindow win;
    ASSERT_TRUE(win.open(0));
    // The boot scene as built, before its first frame sends the game on.
    win.platform.render(win.engine->drawList());
    win.platform.readFrame(win.rgba, win.w, win.h);
    win.shot("boot");
    win.frames(1);
    EXPECT_EQ(win.scene(), 7) << "boot opens the main menu";
    win.frames(45);
    win.shot("menu");
    // The play button is green wood, where the menu put it.
    SceneObject* play = win.engine->scene().find("playBtn");
    ASSERT_NE(play, nullptr);
    const Rgb green = win.at(play->position().x - 90, play->position().y + 10);
    EXPECT_GT(green.g, green.r + 30) << str(green);
    EXPECT_GT(green.g, green.b + 30) << str(green);

    const Rgb corner = win.at(40, win.engine->scene().camera()->height - 300);
    win.tapObject("closeBtn");
    win.frames(20);
    win.shot("quit_dialog");
    // The shade darkens the menu around the dialog; the dialog's paper is light.
    const Rgb shaded = win.at(40, win.engine->scene().camera()->height - 300);
    EXPECT_LT(shaded.sum(), corner.sum() * 3 / 4) << str(corner) << " -> " << str(shaded);
    SceneObject* dialog = win.engine->scene().find("AreYouSureDialog");
    ASSERT_NE(dialog, nullptr);
    const Rgb paper = win.at(dialog->position().x + 200, dialog->position().y - 140);
    EXPECT_GT(paper.sum(), 600) << str(paper);

    // "No" clears the dialog, and the menu's buttons answer again.
    win.tapObject("no");
    win.frames(15);
    const Rgb cleared = win.at(40, win.engine->scene().camera()->height - 300);
    EXPECT_NEAR(cleared.sum(), corner.sum(), 30) << str(corner) << " -> " << str(cleared);
    win.tapObject("levelsBtn");
    win.frames(2);
    EXPECT_EQ(win.scene(), 2);
}

TEST(ScreensWindow, LevelSelectionPagesOneAndSix) {
    ScreensWindow win;
    win.progress();
    ASSERT_TRUE(win.open(2));
    win.frames(20);
    win.shot("levels_page1");
    // Level 5 is open and shows its stars; level 12 is open, level 13 on the next page is not.
    SceneObject* lock13 = win.engine->scene().find("lock13");
    ASSERT_NE(lock13, nullptr);
    EXPECT_EQ(win.engine->scene().find("lock5"), nullptr);
    SceneObject* star = win.engine->scene().find("levelStar5_1");
    ASSERT_NE(star, nullptr);
    const Rgb gold = win.at(star->position().x, star->position().y);
    EXPECT_GT(gold.r, 180) << str(gold);
    EXPECT_GT(gold.r, gold.b + 80) << str(gold);
    const Rgb meadow = win.at(30, 300);

    // A swipe to the left shows page 2, one to the right page 1 again.
    win.pointer(600, 500);
    win.mouseDown = true;
    win.frames(4, true);
    win.pointer(380, 505);
    win.frames(4, true);
    win.mouseDown = false;
    win.frames(45);
    EXPECT_FLOAT_EQ(win.engine->scene().find("levelsHolder")->position().x, -481.2f);
    win.pointer(300, 500);
    win.mouseDown = true;
    win.frames(4, true);
    win.pointer(560, 495);
    win.frames(4, true);
    win.mouseDown = false;
    win.frames(45);
    win.shot("levels_page2_then_back");
    // And the previous page of page 1 is page 6, through the wrap.
    win.call("onPreviousSet");
    win.frames(45);
    win.shot("levels_page6");
    SceneObject* holder = win.engine->scene().find("levelsHolder");
    ASSERT_NE(holder, nullptr);
    EXPECT_FLOAT_EQ(holder->position().x, -4180.0f);
    const Rgb night = win.at(30, 300);
    EXPECT_GT(night.b, night.g) << "the night sky " << str(night) << " after the meadow " << str(meadow);
    EXPECT_GT(meadow.g, meadow.b) << str(meadow);
}

TEST(ScreensWindow, LevelCompleteWithThreeStars) {
    ScreensWindow win;
    SelectLevelStatics::levelSelected = 4;
    LevelCompleteStatics::gotStars = 3;
    LevelCompleteStatics::gotScores = 2450;
    ASSERT_TRUE(win.open(3));
    win.frames(30 * 6);
    win.shot("level_complete");
    for (int i = 1; i <= 3; ++i) {
        SceneObject* star = win.engine->scene().find("star" + std::to_string(i));
        ASSERT_NE(star, nullptr);
        const Rgb c = win.at(star->position().x, star->position().y + 5);
        EXPECT_GT(c.r, 200) << "star " << i << " " << str(c);
        EXPECT_GT(c.g, 120) << "star " << i << " " << str(c);
        EXPECT_LT(c.b, 120) << "star " << i << " " << str(c);
    }
    SceneObject* next = win.engine->scene().find("next");
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->activeInHierarchy()) << "the buttons are shown once the count is over";
}

TEST(ScreensWindow, HighScoresHelpAndTheEnd) {
    ScreensWindow win;
    win.progress();
    ASSERT_TRUE(win.open(4));
    win.frames(20);
    win.shot("high_scores");
    // Dragging up shows the lower rows.
    SceneObject* page = win.engine->scene().find("Background");
    ASSERT_NE(page, nullptr);
    const float y0 = page->position().y;
    win.pointer(384, 300);
    win.mouseDown = true;
    win.frames(2);
    for (int i = 1; i <= 10; ++i) {
        win.pointer(384, 300 + 60.0f * float(i));
        win.frames(1);
    }
    win.mouseDown = false;
    win.frames(10);
    EXPECT_GT(page->position().y, y0 + 500);
    win.shot("high_scores_dragged");

    win.call("onMainMenu");
    win.frames(2);
    ASSERT_EQ(win.scene(), 7);
    win.call("onHelp");
    win.frames(20);
    ASSERT_EQ(win.scene(), 6);
    win.shot("help");
    // The special balls further down the page.
    win.pointer(384, 200);
    win.mouseDown = true;
    win.frames(2);
    for (int i = 1; i <= 15; ++i) {
        win.pointer(384, 200 + 50.0f * float(i));
        win.frames(1);
    }
    win.mouseDown = false;
    win.frames(5);
    win.shot("help_special_balls");

    win.engine->loadScene(5);
    win.frames(40);
    win.shot("end");
    SceneObject* panel = win.engine->scene().find("endPanel");
    ASSERT_NE(panel, nullptr);
    const Rgb paper = win.at(panel->position().x - 200, panel->position().y - 120);
    EXPECT_GT(paper.sum(), 600) << str(paper);
}

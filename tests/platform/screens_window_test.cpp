// Every screen around the levels in the real window on a virtual screen, with a screenshot of each kept
// under screenshots/: boot, menu, quit dialog, level selection (pages 1 and 6), level complete, high
// scores, help and the end. The pointer is given to the engine as the platform would report it.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "game_window.hpp"
#include "play/statics.hpp"
#include "prefs/secured_player_prefs.hpp"
#include "presentation/scene_numbers.hpp"
#include "screens/screen_controller.hpp"

using namespace bg;
using namespace bg::test;

namespace {

struct ScreensWindow : GameWindow {
    ScreensWindow() : GameWindow(Pointer::Test, "screens") {}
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
    bool callScreen(const std::string& handler, const std::string& arg = {}) {
        ScreenController* c = ScreenController::find(engine->scene());
        return c && c->callHandler(handler, arg);
    }
};

} // namespace

TEST(ScreensWindow, BootMenuAndTheQuitDialog) {
    ScreensWindow win;
    ASSERT_TRUE(win.open(scenes::Boot));
    // The boot scene as built, before its first frame sends the game on.
    win.platform.render(win.engine->drawList());
    win.platform.readFrame(win.rgba, win.w, win.h);
    win.shot("boot");
    win.frames(1);
    EXPECT_EQ(win.scene(), scenes::MainMenu) << "boot opens the main menu";
    win.frames(45);
    win.shot("menu");
    // The play button is green wood, where the menu put it.
    SceneObject* play = win.engine->scene().find("playBtn");
    ASSERT_NE(play, nullptr);
    const Rgb green = win.at(play->position().x - 90, play->position().y + 10);
    EXPECT_GT(green.g, green.r + 30) << str(green);
    EXPECT_GT(green.g, green.b + 30) << str(green);

    const Rgb corner = win.at(40, win.engine->scene().camera()->height - 300);
    win.tap("closeBtn");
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
    win.tap("no");
    win.frames(15);
    const Rgb cleared = win.at(40, win.engine->scene().camera()->height - 300);
    EXPECT_NEAR(cleared.sum(), corner.sum(), 30) << str(corner) << " -> " << str(cleared);
    win.tap("levelsBtn");
    win.frames(2);
    EXPECT_EQ(win.scene(), scenes::LevelSelection);
}

TEST(ScreensWindow, LevelSelectionPagesOneAndSix) {
    ScreensWindow win;
    win.progress();
    ASSERT_TRUE(win.open(scenes::LevelSelection));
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
    win.held.down = true;
    win.frames(4, true);
    win.pointer(380, 505);
    win.frames(4, true);
    win.held.down = false;
    win.frames(45);
    EXPECT_FLOAT_EQ(win.engine->scene().find("levelsHolder")->position().x, -481.2f);
    win.pointer(300, 500);
    win.held.down = true;
    win.frames(4, true);
    win.pointer(560, 495);
    win.frames(4, true);
    win.held.down = false;
    win.frames(45);
    win.shot("levels_page2_then_back");
    // And the previous page of page 1 is page 6, through the wrap.
    win.callScreen("onPreviousSet");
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
    ASSERT_TRUE(win.open(scenes::LevelComplete));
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
    ASSERT_TRUE(win.open(scenes::HighScores));
    win.frames(20);
    win.shot("high_scores");
    // Dragging up shows the lower rows.
    SceneObject* page = win.engine->scene().find("Background");
    ASSERT_NE(page, nullptr);
    const float y0 = page->position().y;
    win.pointer(384, 300);
    win.held.down = true;
    win.frames(2);
    for (int i = 1; i <= 10; ++i) {
        win.pointer(384, 300 + 60.0f * float(i));
        win.frames(1);
    }
    win.held.down = false;
    win.frames(10);
    EXPECT_GT(page->position().y, y0 + 500);
    win.shot("high_scores_dragged");

    win.callScreen("onMainMenu");
    win.frames(2);
    ASSERT_EQ(win.scene(), scenes::MainMenu);
    win.callScreen("onHelp");
    win.frames(20);
    ASSERT_EQ(win.scene(), scenes::Help);
    win.shot("help");
    // The special balls further down the page.
    win.pointer(384, 200);
    win.held.down = true;
    win.frames(2);
    for (int i = 1; i <= 15; ++i) {
        win.pointer(384, 200 + 50.0f * float(i));
        win.frames(1);
    }
    win.held.down = false;
    win.frames(5);
    win.shot("help_special_balls");

    win.engine->loadScene(scenes::End);
    win.frames(40);
    win.shot("end");
    SceneObject* panel = win.engine->scene().find("endPanel");
    ASSERT_NE(panel, nullptr);
    const Rgb paper = win.at(panel->position().x - 200, panel->position().y - 120);
    EXPECT_GT(paper.sum(), 600) << str(paper);
}

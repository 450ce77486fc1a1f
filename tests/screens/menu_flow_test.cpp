// The scenes and the moves between them: boot, the main menu's buttons, the quit dialog on every screen, the
// back key, and the loader that refuses a second load while one is pending.
#include <gtest/gtest.h>

#include "engine/audio_source.hpp"
#include "engine/visuals.hpp"
#include "presentation/audio_manager.hpp"
#include "presentation/auto_fade.hpp"
#include "presentation/scene_numbers.hpp"
#include "screens/select_level.hpp"
#include "screens/sound_settings.hpp"
#include "screens_fixture.hpp"

using namespace bg;
using namespace bg::test;

TEST(MenuFlow, BootShowsTheMainMenuAtThirtyFramesASecond) {
    ScreensEngine g;
    g.engine.targetFrameRate = 60;
    g.load(scenes::Boot);
    EXPECT_EQ(g.scene(), scenes::MainMenu);
    EXPECT_EQ(g.engine.targetFrameRate, 30);
    g.frames(2);
    ASSERT_NE(AudioManager::Instance(), nullptr) << "the menu's music";
    EXPECT_EQ(AudioManager::Instance()->source()->clip, "music_menu.ogg");
}

TEST(MenuFlow, StartGameAlwaysPlaysLevelOne) {
    // None of these is level 1, so a 1 in the result must come from the play button.
    for (int before : {6, 12, 54}) {
        auto r = runScenarioText(R"({"level": )" + std::to_string(before) +
                                 R"(, "start_scene": 7, "actions": [{"frames": 2}, {"press": "playBtn"}]})");
        EXPECT_EQ(r["scene"], 1) << before;
        EXPECT_EQ(r["levelSelected"], 1) << before;
    }
}

TEST(MenuFlow, TheMenuButtonsLeadToTheirScreens) {
    const struct {
        const char* button;
        int scene;
    } cases[] = {{"levelsBtn", 2}, {"highScoresBtn", 4}, {"helpBtn", 6}};
    for (const auto& c : cases) {
        auto r = runScenarioText(
            std::string(R"({"level": 3, "start_scene": 7, "actions": [{"wait": 1}, {"press": ")") + c.button +
            R"("}, {"frames": 2}]})");
        EXPECT_EQ(r["scene"], c.scene) << c.button;
        EXPECT_EQ(r["levelSelected"], 3) << c.button;
    }
}

TEST(MenuFlow, TheTitleAndTheButtonsPopInOneAfterTheOtherAndSettleWithinTwoThirdsOfASecond) {
    ScreensEngine g;
    g.load(scenes::MainMenu);
    const char* order[] = {"titleLogo", "playBtn", "levelsBtn", "createBtn", "highScoresBtn", "helpBtn"};
    // The first frame: everything is there, smaller, the later buttons no further on than the earlier ones.
    float before = 2;
    for (const char* name : order) {
        const float k = g.find(name)->localScale.x;
        EXPECT_GE(k, 0.5f) << name;
        EXPECT_LT(k, 0.9f) << name;
        if (std::string(name) != "titleLogo") EXPECT_LE(k, before) << name;
        if (std::string(name) != "titleLogo") before = k;
    }
    // Two frames later the first button has grown past the last, which still waits its turn.
    g.frames(3);
    EXPECT_GT(g.find("playBtn")->localScale.x, g.find("helpBtn")->localScale.x + 0.05f);
    g.seconds(0.55);
    for (const char* name : order)
        EXPECT_NEAR(g.find(name)->localScale.x, 1.0f, 0.04f) << name << " settled (the play button breathes)";
}

TEST(MenuFlow, AButtonTappedWhileItPopsInLeadsToItsScreen) {
    // The menu's first frame: the buttons have only begun to grow, some still wait their turn.
    const struct {
        const char* button;
        int scene;
    } cases[] = {{"playBtn", 1}, {"levelsBtn", 2}, {"createBtn", 8}, {"highScoresBtn", 4}, {"helpBtn", 6}};
    for (const auto& c : cases) {
        ScreensEngine g;
        g.load(scenes::MainMenu);
        ASSERT_LT(g.find(c.button)->localScale.x, 0.9f) << c.button << " is still popping in";
        g.tapObject(c.button);
        g.seconds(0.6);
        EXPECT_EQ(g.scene(), c.scene) << c.button;
    }
}

TEST(MenuFlow, AButtonPressedWhileItPopsInShowsThePressAndComesBackToItsSize) {
    for (const char* name : {"levelsBtn", "helpBtn", "playBtn"}) {
        ScreensEngine g;
        g.load(scenes::MainMenu);
        SceneObject* b = g.find(name);
        ASSERT_LT(b->localScale.x, 0.9f) << name;
        const Vec3 at = b->position();
        g.down(at.x, at.y);
        g.frame();
        EXPECT_NEAR(b->localScale.x, 0.9f, 0.001f) << name << ": held, it shows the press at its full size";
        g.seconds(1.5); // held on past the end of the pop-in
        EXPECT_NEAR(b->localScale.x, 0.9f, 0.001f) << name << ": the pop-in does not undo the press";
        // Let go beside the button: no tap, and the button is back at its size (the play button breathing).
        g.move(at.x + 300, 40);
        g.frame();
        g.up();
        g.frame();
        EXPECT_EQ(g.scene(), scenes::MainMenu) << name;
        EXPECT_NEAR(b->localScale.x, 1.0f, 0.04f) << name;
        g.seconds(1);
        EXPECT_NEAR(b->localScale.x, 1.0f, 0.04f) << name;
    }
}

TEST(MenuFlow, NoOnTheDialogLeavesTheScreenUsable) {
    // While the dialog shows, the menu's own buttons do not answer.
    auto open =
        runScenarioText(R"({"level": 1, "start_scene": 7, "actions": [{"wait": 1}, {"press": "closeBtn"},
        {"wait": 0.5}, {"press": "levelsBtn"}, {"press": "playBtn"}, {"frames": 2}],
        "inspect": ["AreYouSureBackground", "AreYouSureBackgroundMessage", "AreYouSureShade"]})");
    EXPECT_EQ(open["scene"], 7);
    EXPECT_EQ(open["objects"]["AreYouSureBackground"]["alpha"], 1.0);
    EXPECT_EQ(open["objects"]["AreYouSureBackgroundMessage"]["active"], true);
    EXPECT_GT(open["objects"]["AreYouSureShade"]["alpha"].get<double>(), 0.5);
    auto no =
        runScenarioText(R"({"level": 1, "start_scene": 7, "actions": [{"wait": 1}, {"press": "closeBtn"},
        {"wait": 0.5}, {"press": "no"}, {"wait": 0.5}, {"press": "levelsBtn"}, {"frames": 2}]})");
    EXPECT_EQ(no["scene"], 2) << "after no, the buttons answer again";
    EXPECT_EQ(no["quit"], false);
}

TEST(MenuFlow, YesOnTheDialogClosesTheGameOnEveryScreen) {
    for (int scene : {7, 2, 3, 4, 5, 6}) {
        auto r = runScenarioText(
            R"({"level": 4, "start_scene": )" + std::to_string(scene) +
            R"(, "actions": [{"wait": 0.5}, {"press": "closeBtn"}, {"wait": 0.5}, {"press": "yes"}]})");
        EXPECT_EQ(r["quit"], true) << "scene " << scene;
        EXPECT_EQ(r["scene"], scene) << "the game closes where it is";
    }
}

TEST(MenuFlow, TheBackKeyByScreen) {
    const struct {
        int scene;
        int after;
        bool dialog;
    } cases[] = {
        {7, 7, true},  // the menu asks whether to leave
        {2, 7, false}, // level selection, high scores and help go back to the menu
        {4, 7, false}, {6, 7, false}, {3, 3, false}, // level complete and the end screen do nothing
        {5, 5, false},
    };
    for (const auto& c : cases) {
        auto r = runScenarioText(R"({"level": 4, "start_scene": )" + std::to_string(c.scene) +
                                 R"(, "actions": [{"wait": 0.5}, {"key": "back"}, {"wait": 0.5}],
                                     "inspect": ["AreYouSureBackground"]})");
        EXPECT_EQ(r["scene"], c.after) << "back on scene " << c.scene;
        EXPECT_EQ(r["objects"]["AreYouSureBackground"]["alpha"] == 1.0, c.dialog)
            << "back on scene " << c.scene;
        EXPECT_EQ(r["quit"], false);
    }
}

TEST(MenuFlow, TheBackKeyClosesTheDialogWhereItIsOpen) {
    auto r =
        runScenarioText(R"({"level": 4, "start_scene": 2, "actions": [{"wait": 0.5}, {"press": "closeBtn"},
        {"wait": 0.5}, {"key": "back"}, {"wait": 0.5}], "inspect": ["AreYouSureBackground"]})");
    EXPECT_EQ(r["scene"], 2) << "nothing under the dialog moves";
    EXPECT_EQ(r["objects"]["AreYouSureBackground"]["active"], false);
}

TEST(MenuFlow, TheBackKeyHeldForTenFramesActsOnce) {
    ScreensEngine g;
    g.load(scenes::LevelSelection);
    g.frames(3);
    g.hold(0, true, 10);
    EXPECT_EQ(g.scene(), scenes::MainMenu) << "level selection went back to the menu";
    SceneObject* dialog = g.find("AreYouSureBackground");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->activeInHierarchy()) << "the same press does not also open the menu's dialog";
    g.frames(2);
    g.hold(0, true, 3);
    EXPECT_TRUE(dialog->activeInHierarchy()) << "a new press does";
}

TEST(MenuFlow, TheLoaderRefusesASecondLoadWhileOneIsPending) {
    ScreensEngine g;
    g.load(scenes::MainMenu);
    g.frames(2);
    EXPECT_TRUE(AutoFade::LoadLevel(scenes::LevelSelection, 0.2f, 0.2f, {0, 0, 0, 1}));
    EXPECT_TRUE(AutoFade::isLoading());
    EXPECT_FALSE(AutoFade::LoadLevel(scenes::HighScores, 0.2f, 0.2f, {0, 0, 0, 1}));
    EXPECT_TRUE(g.call("onHelp")) << "known handlers are taken, and do nothing";
    g.frame();
    EXPECT_EQ(g.scene(), scenes::LevelSelection);
    EXPECT_FALSE(AutoFade::isLoading());
    // The new scene comes out of black.
    SceneObject* curtain = g.find(AutoFade::kCurtainName);
    ASSERT_NE(curtain, nullptr);
    g.seconds(0.3);
    EXPECT_EQ(g.find(AutoFade::kCurtainName), nullptr) << "gone after its 0.2 s fade-in";
    EXPECT_FALSE(g.call("noSuchHandler"));
}

TEST(MenuFlow, ADragHeldFromTheSceneBeforeIsIgnored) {
    ScreensEngine g;
    g.load(scenes::LevelSelection);
    // The mouse goes down in one visit of level selection and comes up 300 units to the right in the next:
    // measured from this visit's nothing, it would pass for a swipe to the previous page.
    g.input.mouseX = 300;
    g.input.mouseY = 10;
    g.input.mouseDown = true;
    g.frame();
    g.engine.loadScene(scenes::LevelSelection);
    g.frames(3);
    g.input.mouseX = 600;
    g.frame();
    g.input.mouseDown = false;
    g.frame();
    g.seconds(1.5);
    auto* select = g.controller<SelectLevel>();
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->page, 1) << "a release without this scene's own press is no swipe";
    EXPECT_FLOAT_EQ(g.find("levelsHolder")->position().x, 384.0f);
}

TEST(MenuFlow, TheSoundAndMusicSwitchesAreSavedAtOnce) {
    ScreensEngine g;
    g.load(scenes::MainMenu);
    g.seconds(1);
    g.tapObject("soundBtn");
    g.tapObject("musicBtn");
    EXPECT_EQ(SoundGain::effects(), 0.0f);
    EXPECT_EQ(SoundGain::music(), 0.0f);
    EXPECT_EQ(g.find("soundBtn")->getComponent<SpriteRenderer>()->definition(), "btn_sound_off");
    EXPECT_EQ(g.find("musicBtn")->getComponent<SpriteRenderer>()->definition(), "btn_music_off");
    // Reloading the store from its file finds both: they were written when pressed.
    SecuredPlayerPrefs::SetSecretKey(SecuredPlayerPrefs::gameKeyPhrase());
    EXPECT_EQ(SecuredPlayerPrefs::GetInt(SoundSettings::kSoundKey, 7), 0);
    EXPECT_EQ(SecuredPlayerPrefs::GetInt(SoundSettings::kMusicKey, 7), 0);
    g.tapObject("musicBtn");
    EXPECT_EQ(SoundGain::music(), 1.0f);
    EXPECT_EQ(SoundGain::effects(), 0.0f);

    // The next start of the game begins with the switches as they were left.
    TempFolder data("switches");
    runScenarioText(R"({"level": 1, "start_scene": 7, "actions": [{"wait": 0.5}, {"press": "soundBtn"}]})",
                    data.path.string());
    SoundGain::set(1, 1);
    auto next =
        runScenarioText(R"({"level": 1, "start_scene": 2, "actions": [{"frames": 2}]})", data.path.string());
    EXPECT_EQ(next["prefs"]["soundOn"], 0);
    EXPECT_EQ(SoundGain::effects(), 0.0f) << "applied before the first frame";
    EXPECT_EQ(SoundGain::music(), 1.0f);
    SoundGain::set(1, 1);
}

TEST(MenuFlow, TheMenuMusicPlaysOnFromScreenToScreen) {
    auto menu = runScenarioText(R"({"level": 1, "start_scene": 7, "actions": [{"wait": 3}]})");
    ASSERT_FALSE(menu["music"].is_null());
    EXPECT_EQ(menu["music"]["track"], "music_menu.ogg");
    const double before = menu["music"]["volume"].get<double>();
    EXPECT_GT(before, 0.3);
    // Level selection and high scores place their own music object: the one playing goes on, still rising.
    auto on =
        runScenarioText(R"({"level": 1, "start_scene": 7, "actions": [{"wait": 3}, {"press": "levelsBtn"},
        {"wait": 0.5}, {"press": "menuBtn"}, {"wait": 0.5}, {"press": "highScoresBtn"}, {"wait": 0.5}]})");
    EXPECT_EQ(on["scene"], 4);
    ASSERT_FALSE(on["music"].is_null());
    EXPECT_EQ(on["music"]["track"], "music_menu.ogg");
    EXPECT_GT(on["music"]["volume"].get<double>(), before + 0.2) << "no new fade from silence";
}

// What a player feels, in the real window on a virtual screen: a burst's pops and points, a big group's
// cheer, the win's banner and "New best!", the aim line on every world's sky, the lose shade over the whole
// stage, a hint page's counter, the ends of the two tall pages on a tablet's and a tall phone's stage.
// Screenshots are kept under screenshots/feel/; the checks read telling pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/random.hpp"
#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "game_window.hpp"
#include "play/main_project.hpp"
#include "prefs/secured_player_prefs.hpp"
#include "presentation/scene_numbers.hpp"
#include "tree_paths.hpp"

using namespace bg;
using namespace bg::test;

namespace {

// Rows 1 and 2 hold eight "ball1" in the middle; a shot straight up lands beside them and bursts nine. Under
// them hang three "ball4" that fall; the rest hang from the top and stay.
const char* kBurstBoard = R"(<l><config levleType="puzzle1"/>
  <ball type="ball2" xPos="1" yPos="1"/><ball type="ball2" xPos="2" yPos="1"/>
  <ball type="ball1" xPos="3" yPos="1"/><ball type="ball1" xPos="4" yPos="1"/><ball type="ball1" xPos="5" yPos="1"/>
  <ball type="ball1" xPos="6" yPos="1"/><ball type="ball1" xPos="7" yPos="1"/>
  <ball type="ball2" xPos="8" yPos="1"/><ball type="ball2" xPos="9" yPos="1"/>
  <ball type="ball3" xPos="1" yPos="2"/><ball type="ball1" xPos="3" yPos="2"/><ball type="ball1" xPos="4" yPos="2"/>
  <ball type="ball1" xPos="5" yPos="2"/><ball type="ball4" xPos="6" yPos="2"/><ball type="ball3" xPos="8" yPos="2"/>
  <ball type="ball4" xPos="3" yPos="3"/><ball type="ball4" xPos="7" yPos="3"/>
  <inventarBall type="ball1" ammount="infinite"/>
</l>)";

// A ring level without rings: its first settled shot wins, and the balls left pop for the win.
const char* kWinBoard = R"(<l><config levleType="puzzle2"/>
  <ball type="ball1" xPos="2" yPos="1"/><ball type="ball2" xPos="3" yPos="1"/><ball type="ball3" xPos="4" yPos="1"/>
  <ball type="ball4" xPos="6" yPos="1"/><ball type="ball5" xPos="7" yPos="1"/><ball type="ball6" xPos="8" yPos="1"/>
  <ball type="ball2" xPos="3" yPos="2"/><ball type="ball5" xPos="6" yPos="2"/>
  <inventarBall type="ball3" ammount="infinite"/>
</l>)";

struct Window : GameWindow {
    Window() : GameWindow(Pointer::Test, "feel") {
        shotFolder = "screenshots/feel";
        seedRandom(5);
    }
    bool openScene(int scene, float stageHeight = 0) {
        if (!open(scene, stageHeight)) return false;
        frames(2);
        return true;
    }
    // Fills the queue with `n` balls of the stock's first kind and starts.
    void queueAndStart(int n) {
        call("onInventar");
        frames(20);
        for (int i = 0; i < n; ++i)
            call("inventarBallSelect", "1");
        frames(15);
        call("startGame");
        frames(40);
    }
    // A press above the launcher, a drag to (x, y), held.
    void aimAt(float x, float y) {
        pointer(384, 260);
        held.down = true;
        frames(2);
        for (int k = 1; k <= 6; ++k) {
            pointer(384 + (x - 384) * float(k) / 6, 260 + (y - 260) * float(k) / 6);
            frames(1);
        }
        frames(3);
    }
    void release() {
        held.down = false;
        frames(1);
    }
    int countNamed(const std::string& name) {
        int n = 0;
        for (SceneObject* o : engine->scene().findAll(name))
            if (!o->destroyed()) ++n;
        return n;
    }
};

} // namespace

TEST(FeelWindow, ABurstPopsShowsItsPointsAndABigGroupIsCheered) {
    Window win;
    ASSERT_TRUE(win.playLevel(8, kBurstBoard, true));
    win.queueAndStart(3);
    MainProject* mp = win.game();
    ASSERT_TRUE(mp->readyToAim());
    const std::size_t before = mp->balls.size();
    win.aimAt(384, 900);
    win.release();
    for (int i = 0; i < 60 && mp->balls.size() >= before; ++i)
        win.frames(1);
    ASSERT_LT(mp->balls.size(), before) << "the shot burst the group";
    win.frames(2);
    EXPECT_GE(win.countNamed("burstPop"), 10) << "every leaving ball pops";
    ASSERT_EQ(win.countNamed("scorePop"), 2) << "one \"+N\" for the burst, one for the fall";
    std::vector<std::string> points;
    for (SceneObject* o : win.engine->scene().findAll("scorePop"))
        if (!o->destroyed()) points.push_back(o->getComponent<TextMesh>()->text);
    EXPECT_EQ(points, (std::vector<std::string>{"+90", "+30"}));
    EXPECT_EQ(win.countNamed("cheerWord"), 1) << "nine at once is a big group";
    win.shot("burst_1_pop");
    win.frames(8);
    win.shot("burst_2_points");
    win.frames(60);
    EXPECT_EQ(win.countNamed("burstPop") + win.countNamed("scorePop") + win.countNamed("cheerWord"), 0)
        << "the pops and points are gone after a moment";
}

TEST(FeelWindow, TheWinCelebratesAndTheLevelCompleteSaysNewBest) {
    Window win;
    SecuredPlayerPrefs::SetInt("LevelStars13", 2);
    SecuredPlayerPrefs::SetInt("LevelScore13", 1500);
    ASSERT_TRUE(win.playLevel(13, kWinBoard, true));
    win.queueAndStart(2);
    MainProject* mp = win.game();
    ASSERT_TRUE(mp->readyToAim());
    win.aimAt(384, 900);
    win.release();
    for (int i = 0; i < 60 && !mp->levelWon; ++i)
        win.frames(1);
    ASSERT_TRUE(mp->levelWon);
    win.frames(24);
    EXPECT_TRUE(win.find("winBanner")->activeInHierarchy());
    EXPECT_EQ(win.find("winBannerWords")->getComponent<TextMesh>()->text, "Rings filled!");
    EXPECT_GE(win.countNamed("burstPop"), 1) << "the balls left pop for the win";
    win.shot("win_celebration");
    for (int i = 0; i < 120 && win.scene() != scenes::LevelComplete; ++i)
        win.frames(1);
    ASSERT_EQ(win.scene(), scenes::LevelComplete);
    win.frames(150);
    EXPECT_TRUE(win.find("newBest")->activeInHierarchy()) << "three stars beat the saved two";
    EXPECT_EQ(win.find("wellDone")->getComponent<TextMesh>()->text, "Perfect: three stars!");
    win.shot("level_complete_new_best");
}

TEST(FeelWindow, TheAimLineReadsOnEveryWorldsSky) {
    const std::string board = bg::testDataFolder() + "/scenarios/arcade_long.xml";
    std::ifstream in(board);
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (int world = 1; world <= 6; ++world) {
        Window win;
        ASSERT_TRUE(win.playLevel(9 * (world - 1) + 2, xml.c_str(), true));
        MainProject* mp = win.game();
        ASSERT_TRUE(mp->readyToAim()) << world;
        win.frames(1);
        const std::vector<std::uint8_t> sky = win.rgba;
        win.aimAt(560, 700);
        ASSERT_TRUE(mp->pathLine) << world;
        // Along the line, against the sky the same pixels showed before the aim, both the
        // dots' white (brighter) and their rims (darker) show, whatever the world's sky.
        const auto* line = mp->pathLine->getComponent<LineRenderer>();
        // (The line runs from the launcher to where the shot lands; its last stretch fades out.)
        const Vec2 a = line->points.front(), b = line->points.back();
        int light = 0, dark = 0;
        const std::vector<std::uint8_t> aimed = win.rgba;
        for (float t = 0.15f; t < 0.6f; t += 0.002f) {
            win.rgba = sky;
            const Rgb before = win.at(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
            win.rgba = aimed;
            const Rgb c = win.at(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
            if (c.sum() > before.sum() + 120) ++light;
            if (c.sum() < before.sum() * 0.75f) ++dark;
        }
        std::printf("world %d: %d brighter, %d darker samples\n", world, light, dark);
        EXPECT_GT(light, 10) << "world " << world;
        EXPECT_GT(dark, 5) << "world " << world << ": the dots have no rim";
        win.shot("aim_world" + std::to_string(world));
        win.release();
    }
}

TEST(FeelWindow, TheLoseShadeDimsTheWholeStage) {
    Window win;
    const std::string board = bg::testDataFolder() + "/scenarios/arcade_long.xml";
    std::ifstream in(board);
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(win.playLevel(2, xml.c_str(), true));
    win.frames(5);
    const Rgb score = win.at(150, 60), top = win.at(384, 900);
    win.call("onLevelFailed");
    win.frames(40);
    const Rgb scoreDim = win.at(150, 60), topDim = win.at(384, 900);
    EXPECT_LT(scoreDim.sum(), score.sum() * 0.7) << "the score's band is dimmed too";
    EXPECT_LT(topDim.sum(), top.sum() * 0.7);
    win.shot("lose_overlay");
}

TEST(FeelWindow, AHintPageCountsItself) {
    Window win;
    ASSERT_TRUE(win.playLevel(1, nullptr, false));
    win.frames(70);
    ASSERT_TRUE(win.find("hint1")->activeInHierarchy());
    EXPECT_EQ(win.find("hintCounter")->getComponent<TextMesh>()->text, "1 / 5");
    EXPECT_TRUE(win.find("hintSkip")->activeInHierarchy());
    win.shot("hint_page_counter");
}

TEST(FeelWindow, TheEndsOfHelpAndHighScoresOnBothStageHeights) {
    for (float H : {1024.0f, 1708.0f})
        for (int scene : {scenes::HighScores, scenes::Help}) {
            Window win;
            for (int n = 1; n <= 54; ++n) {
                SecuredPlayerPrefs::SetInt("LevelStars" + std::to_string(n), 1 + n % 3);
                SecuredPlayerPrefs::SetInt("LevelScore" + std::to_string(n), 500 + 37 * n);
            }
            ASSERT_TRUE(win.openScene(scene, H));
            win.pointer(384, 300);
            win.held.down = true;
            win.frames(2);
            for (float y = 320; y <= 300 + 3000; y += 40) {
                win.pointer(384, y);
                win.frames(1);
            }
            win.held.down = false;
            win.frames(3);
            win.shot(std::string(scene == scenes::HighScores ? "high_scores" : "help") + "_bottom_" +
                     std::to_string(int(H)));
        }
}

TEST(FeelWindow, ALockedLevelsTapSaysWhichWinOpensIt) {
    Window win;
    SecuredPlayerPrefs::SetInt("levelsLoaded", 3);
    ASSERT_TRUE(win.openScene(scenes::LevelSelection));
    win.frames(20);
    SceneObject* tile = win.find("level6");
    ASSERT_NE(tile, nullptr);
    win.pointer(tile->position().x, tile->position().y);
    win.held.down = true;
    win.frames(2);
    win.held.down = false;
    win.frames(4);
    EXPECT_TRUE(win.find("lockedNote")->activeInHierarchy());
    EXPECT_NE(win.find("lock6")->localRotation, 0.0f);
    win.shot("locked_level_tap");
}

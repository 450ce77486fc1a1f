// Real keys on the virtual screen (X key events through xdotool): the menu's focus ring shows and moves, the
// arrows turn the aim line in a level, Space shoots. Screenshots are kept in screenshots/.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/random.hpp"
#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "game_window.hpp"
#include "play/main_project.hpp"
#include "presentation/focus_ring.hpp"
#include "presentation/scene_numbers.hpp"
#include "screens/screen_controller.hpp"
#include "tree_paths.hpp"

using namespace bg;

namespace {

std::string run(const std::string& command) {
    return test::runCommand(command);
}

// Its open() hides the base class's, so the base one must be called by its qualified name; a plain
// open(scene) would match this signature and recurse without end.
struct KeysFixture : test::GameWindow {
    // The focus ring's flag, the chosen level and the level file are static state that outlives a
    // window, so they are set before the scene is built and no test inherits them from the one
    // before. Focus comes last because key() names no window: its events go to whichever one holds
    // the focus.
    bool open(int scene, const std::string& levelFile = "") {
        FocusRing::visible = false;
        seedRandom(3);
        SelectLevelStatics::levelSelected = 7;
        MainProject::setLevelFileOverride(levelFile);
        if (!GameWindow::open(scene)) return false;
        if (MainProject* mp = game()) mp->treatHintsAsDismissed();
        frames(3);
        return focus();
    }
    // Takes a whole xdotool subcommand, such as "key Down", and runs frames afterwards so that the
    // engine polls the event and the last frame read back shows its effect.
    void key(const std::string& what) {
        run("xdotool " + what);
        frames(4);
    }
    // The ring's bright band: warm yellow pixels at the points of its outline.
    int ringPixels(SceneObject* button) {
        // A missing, hidden or childless ring counts as zero, the same as a ring with no yellow
        // pixels.
        SceneObject* ring = engine->scene().find("focusRing");
        if (!ring || !ring->activeInHierarchy() || ring->children().empty()) return 0;
        const auto* line = ring->children().front()->getComponent<LineRenderer>();
        int yellow = 0;
        for (const Vec2& p : line->points) {
            // Only the ring around this button counts.
            const Vec3 c = button->position();
            // One outline point too far from the button rejects the whole ring, so a ring around
            // another button never gives a partial count.
            if (std::abs(p.x - c.x) > 400 || std::abs(p.y - c.y) > 200) return 0;
            const test::Rgb q = at(p.x, p.y);
            // The cap on blue keeps white out: (255, 210, 90) counts, (255, 255, 255) does not.
            if (q.r > 200 && q.g > 160 && q.b < 150) ++yellow;
        }
        return yellow;
    }
};

} // namespace

TEST(KeysWindow, TheMenusFocusRingShowsAndMovesWithTheArrows) {
    // The shell prints a path only when the tool exists, so empty output means skip.
    if (run("command -v xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
    KeysFixture f;
    ASSERT_TRUE(f.open(scenes::MainMenu));
    f.frames(20); // the buttons pop in
    Scene& s = f.engine->scene();
    ScreenController* menu = ScreenController::find(s);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(f.ringPixels(s.find("playBtn")), 0) << "no ring before a key";
    f.key("key Down");
    EXPECT_EQ(menu->focus.focused(), s.find("playBtn"));
    EXPECT_GT(f.ringPixels(s.find("playBtn")), 8) << "the ring around play";
    f.key("key Down");
    EXPECT_EQ(menu->focus.focused(), s.find("levelsBtn"));
    EXPECT_GT(f.ringPixels(s.find("levelsBtn")), 8) << "the ring moved to the levels";
    f.shot("focus_ring_menu");
    f.key("key Return");
    f.frames(10);
    EXPECT_EQ(f.scene(), scenes::LevelSelection) << "Return pressed the levels";
}

TEST(KeysWindow, TheArrowsTurnTheAimLineAndSpaceShoots) {
    if (run("command -v xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
    KeysFixture f;
    ASSERT_TRUE(f.open(scenes::Game, testDataFolder() + "/scenarios/arcade_long.xml"));
    MainProject* mp = f.game();
    ASSERT_NE(mp, nullptr);
    for (int i = 0; i < 60 && !mp->readyToAim(); ++i)
        f.frames(1);
    ASSERT_TRUE(mp->readyToAim());
    // Press and release are sent apart so that the key stays down across eight frames; key() would
    // send both before a frame ran.
    run("xdotool keydown Left");
    f.frames(8);
    run("xdotool keyup Left");
    f.frames(3);
    EXPECT_TRUE(mp->keyAiming);
    EXPECT_GT(mp->keyAimAngle, 100.0f) << "held for a few frames at the steady rate";
    ASSERT_TRUE(mp->pathLine) << "the aim line as for a drag";
    f.shot("key_aim_line");
    const std::size_t ballsBefore = mp->balls.size();
    f.key("key space");
    EXPECT_FALSE(mp->lastPath.empty()) << "Space shot";
    // Waits for the shot and its tween to end, at most 90 frames, so the ball count is compared on
    // a settled board.
    for (int i = 0; i < 90 && (mp->shooting || mp->ballTween); ++i)
        f.frames(1);
    EXPECT_NE(mp->balls.size(), ballsBefore + 0);
}

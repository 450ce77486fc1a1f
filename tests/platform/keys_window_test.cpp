// Real keys on the virtual screen (X key events through xdotool): the menu's focus ring shows and moves, the
// arrows turn the aim line in a level, Space shoots. Screenshots are kept in screenshots/.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.hpp"
#include "engine/scene.hpp"
#include "engine/sprite_collection.hpp"
#include "engine/visuals.hpp"
#include "game_window.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "play/main_project.hpp"
#include "presentation/focus_ring.hpp"
#include "presentation/input_util.hpp"
#include "scenes/scene_table.hpp"
#include "screens/screen_controller.hpp"
#include "tree_paths.hpp"

using namespace bg;

namespace {

std::string run(const std::string& command) {
    return test::runCommand(command);
}

struct KeysFixture {
    SdlPlatform platform{assetDir()};
    std::unique_ptr<Engine> engine;
    std::string window;
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;

    bool open(int scene, const std::string& levelFile = "") {
        if (!platform.ok()) return false;
        InputUtil::resetForTests();
        FocusRing::visible = false;
        seedRandom(3);
        engine = std::make_unique<Engine>(platform);
        registerScenes(*engine);
        SelectLevelStatics::levelSelected = 7;
        MainProject::setLevelFileOverride(levelFile);
        engine->loadScene(scene);
        engine->applyPendingLoad();
        if (MainProject* mp = MainProject::find(engine->scene())) mp->treatHintsAsDismissed();
        frames(3);
        window = run("xdotool search --onlyvisible --name 'Bubble Grove' | sort -n | tail -1");
        if (window.empty()) return false;
        run("xdotool windowfocus --sync " + window);
        frames(3);
        return true;
    }
    ~KeysFixture() { MainProject::setLevelFileOverride(""); }
    void frames(int n) { test::playFrames(platform, *engine, n, rgba, w, h); }
    void key(const std::string& what) {
        run("xdotool " + what);
        frames(4);
    }
    // The ring's bright band: warm yellow pixels at the points of its outline.
    int ringPixels(SceneObject* button) {
        SceneObject* ring = engine->scene().find("focusRing");
        if (!ring || !ring->activeInHierarchy() || ring->children().empty()) return 0;
        const auto* line = ring->children().front()->getComponent<LineRenderer>();
        const DrawList list = engine->drawList();
        const StageViewport v = letterbox(w, h, list.stageWidth, list.stageHeight);
        int yellow = 0;
        for (const Vec2& p : line->points) {
            // Only the ring around this button counts.
            const Vec3 c = button->position();
            if (std::abs(p.x - c.x) > 400 || std::abs(p.y - c.y) > 200) return 0;
            const int px = int(v.offsetX + p.x * v.scale), py = int(h - (v.offsetY + p.y * v.scale));
            if (px < 0 || py < 0 || px >= w || py >= h) continue;
            const auto* q = rgba.data() + (std::size_t(py) * std::size_t(w) + std::size_t(px)) * 4;
            if (q[0] > 200 && q[1] > 160 && q[2] < 150) ++yellow;
        }
        return yellow;
    }
};

} // namespace

TEST(KeysWindow, TheMenusFocusRingShowsAndMovesWithTheArrows) {
    if (run("command -v xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
    KeysFixture f;
    ASSERT_TRUE(f.open(7));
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
    std::filesystem::create_directories("screenshots");
    EXPECT_TRUE(f.platform.saveScreenshot("screenshots/focus_ring_menu.png"));
    f.key("key Return");
    f.frames(10);
    EXPECT_EQ(f.engine->scene().buildIndex(), 2) << "Return pressed the levels";
}

TEST(KeysWindow, TheArrowsTurnTheAimLineAndSpaceShoots) {
    if (run("command -v xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
    KeysFixture f;
    ASSERT_TRUE(f.open(1, testDataFolder() + "/scenarios/arcade_long.xml"));
    MainProject* mp = MainProject::find(f.engine->scene());
    ASSERT_NE(mp, nullptr);
    for (int i = 0; i < 60 && !mp->readyToAim(); ++i)
        f.frames(1);
    ASSERT_TRUE(mp->readyToAim());
    run("xdotool keydown Left");
    f.frames(8);
    run("xdotool keyup Left");
    f.frames(3);
    EXPECT_TRUE(mp->keyAiming);
    EXPECT_GT(mp->keyAimAngle, 100.0f) << "held for a few frames at the steady rate";
    ASSERT_TRUE(mp->pathLine) << "the aim line as for a drag";
    std::filesystem::create_directories("screenshots");
    EXPECT_TRUE(f.platform.saveScreenshot("screenshots/key_aim_line.png"));
    const std::size_t ballsBefore = mp->balls.size();
    f.key("key space");
    EXPECT_FALSE(mp->lastPath.empty()) << "Space shot";
    for (int i = 0; i < 90 && (mp->shooting || mp->ballTween); ++i)
        f.frames(1);
    EXPECT_NE(mp->balls.size(), ballsBefore + 0);
}

// A real mouse on the virtual screen (synthetic X events through xdotool): a drag above the launcher
// draws the aim line, the release shoots, and the board changes. Screenshots are kept in screenshots/.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.hpp"
#include "engine/sprite_collection.hpp"
#include "engine/visuals.hpp"
#include "game_window.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "play/main_project.hpp"
#include "presentation/input_util.hpp"
#include "scenes/scene_table.hpp"
#include "tree_paths.hpp"

using namespace bg;

namespace {

std::string run(const std::string& command) {
    return test::runCommand(command);
}

struct DragFixture {
    SdlPlatform platform{assetDir()};
    std::unique_ptr<Engine> engine;
    std::string window;
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;

    bool open(const std::string& levelFile) {
        if (!platform.ok()) return false;
        InputUtil::resetForTests();
        seedRandom(3);
        engine = std::make_unique<Engine>(platform);
        registerScenes(*engine);
        SelectLevelStatics::levelSelected = 7;
        MainProject::setLevelFileOverride(levelFile);
        engine->loadScene(1);
        engine->applyPendingLoad();
        // Level 7 opens with hint pages; play as after them.
        if (MainProject* mp = MainProject::find(engine->scene())) mp->treatHintsAsDismissed();
        frames(3);
        // The newest window of that name: a window an earlier test closed may still be listed.
        window = run("xdotool search --onlyvisible --name 'Bubble Grove' | sort -n | tail -1");
        if (window.empty()) return false;
        // Give the new window the focus and let its first events arrive before the test presses anything.
        run("xdotool windowfocus --sync " + window);
        frames(3);
        // A first click below the launcher (where a press starts nothing) settles which window has the
        // pointer.
        pointer(260, 30, "click 1");
        frames(3);
        return true;
    }
    ~DragFixture() { MainProject::setLevelFileOverride(""); }
    void frames(int n) { test::playFrames(platform, *engine, n, rgba, w, h); }
    StageViewport view() const {
        const DrawList list = engine->drawList();
        return letterbox(w, h, list.stageWidth, list.stageHeight);
    }
    // Moves the real pointer to a stage point, in window pixels (top-left origin).
    void pointer(float x, float y, const char* then = "") {
        const StageViewport v = view();
        const int px = int(v.offsetX + x * v.scale), py = int(h - (v.offsetY + y * v.scale));
        run("xdotool mousemove --window " + window + " " + std::to_string(px) + " " + std::to_string(py) +
            " " + then);
    }
    int brightness(float x, float y) const {
        const StageViewport v = view();
        const int px = int(v.offsetX + x * v.scale), py = int(h - (v.offsetY + y * v.scale));
        if (px < 0 || py < 0 || px >= w || py >= h) return 0;
        const auto* p = rgba.data() + (std::size_t(py) * std::size_t(w) + std::size_t(px)) * 4;
        return p[0] + p[1] + p[2];
    }
    MainProject* game() { return MainProject::find(engine->scene()); }
};

} // namespace

TEST(MouseDrag, DrawsTheAimLineShootsAndChangesTheBoard) {
    if (run("command -v xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
    DragFixture f;
    ASSERT_TRUE(f.open(bg::testDataFolder() + "/scenarios/arcade_long.xml"));
    MainProject* mp = f.game();
    ASSERT_NE(mp, nullptr);
    ASSERT_TRUE(mp->readyToAim());
    const auto before = f.rgba;
    const std::size_t ballsBefore = mp->balls.size();

    // Aim low at the right wall: the line rebounds up and to the left.
    f.pointer(500, 160, "mousedown 1");
    f.frames(3);
    f.pointer(720, 260);
    f.frames(6);
    ASSERT_TRUE(mp->targeting) << "the press above the launcher starts a drag";
    ASSERT_TRUE(mp->pathLine) << "the aim line is drawn";
    auto* line = mp->pathLine->getComponent<LineRenderer>();
    ASSERT_GE(line->points.size(), 3u) << "launcher, the wall, and on";
    // Along the first stretch, from the launcher to the wall, the white line brightens the picture.
    const Vec2 a = line->points[0], b = line->points[1];
    int brighter = 0, samples = 0;
    for (float t = 0.15f; t < 0.85f; t += 0.02f, ++samples) {
        const float x = a.x + (b.x - a.x) * t, y = a.y + (b.y - a.y) * t;
        const StageViewport v = f.view();
        const int px = int(v.offsetX + x * v.scale), py = int(f.h - (v.offsetY + y * v.scale));
        const auto* old = before.data() + (std::size_t(py) * std::size_t(f.w) + std::size_t(px)) * 4;
        if (f.brightness(x, y) > old[0] + old[1] + old[2] + 60) ++brighter;
    }
    EXPECT_GT(brighter, samples / 4) << brighter << " of " << samples;
    std::filesystem::create_directories("screenshots");
    EXPECT_TRUE(f.platform.saveScreenshot("screenshots/aim_line_rebound.png"));

    run("xdotool mouseup --window " + f.window + " 1");
    f.frames(2);
    EXPECT_TRUE(mp->shooting) << "the release shoots";
    for (int i = 0; i < 90 && (mp->shooting || mp->ballTween); ++i)
        f.frames(1);
    EXPECT_FALSE(mp->lastPath.empty()) << "the release shot";
    EXPECT_FALSE(mp->targeting);
    EXPECT_NE(mp->balls.size(), ballsBefore + 0) << "the landed ball joined the board or a group burst";
}

TEST(MouseDrag, ABurstSeenMidFlight) {
    if (run("command -v xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
    DragFixture f;
    ASSERT_TRUE(f.open(bg::testDataFolder() + "/scenarios/pair.xml"));
    MainProject* mp = f.game();
    ASSERT_NE(mp, nullptr);
    f.pointer(384, 600, "mousedown 1");
    f.frames(2);
    f.pointer(390, 700);
    f.frames(2);
    EXPECT_TRUE(mp->targeting) << "mouse " << f.engine->input().mouseDown << " at "
                               << f.engine->input().mouseX << "," << f.engine->input().mouseY << " ready "
                               << mp->readyToAim();
    run("xdotool mouseup --window " + f.window + " 1");
    f.frames(2);
    int frames = 0;
    while (mp->ballTween && frames++ < 90)
        f.frames(1);
    f.frames(6); // 0.2 s into the burst: the balls hop and fade
    EXPECT_FALSE(mp->lastPath.empty()) << "the release shot (window " << f.window << ")";
    EXPECT_FALSE(mp->lastDestroyed.empty()) << "one kind on the board: the shot bursts its group";
    std::filesystem::create_directories("screenshots");
    EXPECT_TRUE(f.platform.saveScreenshot("screenshots/burst.png"));
}

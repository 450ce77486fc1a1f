// A real mouse on the virtual screen (synthetic X events through xdotool): a drag above the launcher
// draws the aim line, the release shoots, and the board changes. Screenshots are kept in screenshots/.
#include <gtest/gtest.h>

#include <string>

#include "engine/random.hpp"
#include "engine/visuals.hpp"
#include "game_window.hpp"
#include "play/main_project.hpp"
#include "tree_paths.hpp"

using namespace bg;

namespace {

std::string run(const std::string& command) {
    return test::runCommand(command);
}

struct DragFixture : test::GameWindow {
    bool open(const std::string& levelFile) {
        seedRandom(3);
        // Level 7 opens with hint pages; play as after them.
        if (!openLevel(7, levelFile)) return false;
        frames(3);
        if (!focus()) return false;
        // A first click below the launcher (where a press starts nothing) settles which window has the
        // pointer.
        mouse(260, 30, "click 1");
        frames(3);
        return true;
    }
    // Moves the real pointer to a stage point, in window pixels (top-left origin).
    void mouse(float x, float y, const char* then = "") {
        const StageViewport v = view();
        const int px = int(v.offsetX + x * v.scale), py = int(h - (v.offsetY + y * v.scale));
        run("xdotool mousemove --window " + window + " " + std::to_string(px) + " " + std::to_string(py) +
            " " + then);
    }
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
    f.mouse(500, 160, "mousedown 1");
    f.frames(3);
    f.mouse(720, 260);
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
        if (f.at(x, y).sum() > old[0] + old[1] + old[2] + 60) ++brighter;
    }
    EXPECT_GT(brighter, samples / 4) << brighter << " of " << samples;
    f.shot("aim_line_rebound");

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
    f.mouse(384, 600, "mousedown 1");
    f.frames(2);
    f.mouse(390, 700);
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
    f.shot("burst");
}

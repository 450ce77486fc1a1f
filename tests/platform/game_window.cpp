// game_window.cpp -- the game in the real window, as the window tests open and drive it.
#include "game_window.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/scene.hpp"
#include "engine/sprite_collection.hpp"
#include "play/main_project.hpp"
#include "prefs/secured_player_prefs.hpp"
#include "presentation/input_util.hpp"
#include "presentation/scene_numbers.hpp"
#include "scenes/scene_table.hpp"

namespace bg::test {

// The tolerance holds for each channel alone, not for their sum: with tol 10, (100,100,100) is
// near (110,90,100) but not (111,100,100).
bool near(Rgb a, Rgb b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

std::string str(Rgb c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Gives back standard output only. A command that can't be started and one that prints nothing
// both give an empty string, which is what focus() tests for.
std::string runCommand(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    // Trailing newlines and spaces go, so that the result can be put straight into another command
    // line.
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

GameWindow::GameWindow(Pointer pointer, const std::string& save) : pointer_(pointer), save_(!save.empty()) {
    // A folder of this window's own: a test may keep two windows open at once.
    static int opened = 0;
    // The process id keeps test programs running side by side apart, the counter the windows
    // within one.
    folder_ = std::filesystem::temp_directory_path() /
              ("bg-window-" + (save.empty() ? std::string("game") : save) + "-" + std::to_string(::getpid()) +
               "-" + std::to_string(++opened));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    if (save_) {
        // The store is shared by the whole process, so what an earlier window left is dropped
        // before this window's folder and key are set.
        SecuredPlayerPrefs::resetInstance();
        SecuredPlayerPrefs::setDataFolder(folder_.string());
        SecuredPlayerPrefs::SetSecretKey(SecuredPlayerPrefs::gameKeyPhrase());
    }
}

GameWindow::~GameWindow() {
    // The game goes before its store and its files.
    engine.reset();
    // The override is static and would outlast this window, naming a level file in the folder
    // removed below.
    MainProject::setLevelFileOverride("");
    if (save_) SecuredPlayerPrefs::resetInstance();
    // With an error code remove_all reports failure instead of throwing, which in a destructor
    // would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

bool GameWindow::open(int scene, float stageHeight) {
    if (!platform.ok()) return false;
    InputUtil::resetForTests();
    engine = std::make_unique<Engine>(platform);
    engine->stageHeightOverride = stageHeight;
    registerScenes(*engine);
    engine->loadScene(scene);
    // Applied at once, without waiting for a frame, because openLevel() looks for the game as soon
    // as this returns.
    engine->applyPendingLoad();
    return true;
}

bool GameWindow::openLevel(int level, const std::string& levelFile, bool afterPages) {
    SelectLevelStatics::levelSelected = level;
    MainProject::setLevelFileOverride(levelFile);
    if (!open(scenes::Game)) return false;
    if (afterPages)
        if (MainProject* mp = game()) mp->treatHintsAsDismissed();
    return true;
}

std::string GameWindow::writeLevel(const std::string& xml) {
    static int written = 0;
    const std::string path = (folder_ / ("level" + std::to_string(++written) + ".xml")).string();
    // The unnamed stream closes at the end of this statement, so the file is complete before its
    // path is handed out.
    std::ofstream(path) << xml;
    return path;
}

bool GameWindow::playLevel(int level, const char* xml, bool afterPages) {
    if (!openLevel(level, xml ? writeLevel(xml) : "", afterPages)) return false;
    frames(2);
    return game() != nullptr;
}

// Needs a running game. A refused handler fails the test and skips the frame, but only this
// function returns; the calling test goes on.
void GameWindow::call(const std::string& handler, const std::string& arg) {
    ASSERT_TRUE(game()->callHandler(handler, arg)) << handler;
    frames(1);
}

// Each frame advances the game by a fixed 1/30 s, paced or not, so 60 frames are two game seconds.
// The pixels are read back once, after the last frame, and at() sees that picture until the next
// call.
void GameWindow::frames(int n, bool paced) {
    for (int i = 0; i < n; ++i) {
        if (paced) platform.waitFrame(30);
        InputFrame in;
        platform.pollInput(in);
        // The real input is still polled first; then the test's own pointer replaces the mouse.
        if (pointer_ == Pointer::Test) {
            in.mouseDown = held.down;
            in.mouseX = held.x;
            in.mouseY = held.y;
        }
        engine->frame(1.0 / 30.0, in);
        platform.render(engine->drawList());
    }
    platform.readFrame(rgba, w, h);
}

StageViewport GameWindow::view() const {
    const DrawList list = engine->drawList();
    return letterbox(w, h, list.stageWidth, list.stageHeight);
}

// Measured on the screen's size, for placing the pointer, where view() uses the size of the
// picture read back.
StageViewport GameWindow::screenView() {
    const DrawList list = engine->drawList();
    return letterbox(platform.screenWidth(), platform.screenHeight(), list.stageWidth, list.stageHeight);
}

Rgb GameWindow::at(float x, float y) const {
    const StageViewport v = view();
    // Stage y grows upwards and picture rows downwards, hence the flip: with h 1024, scale 1 and
    // no offset, y 1000 is row 24.
    const int px = int(v.offsetX + x * v.scale), py = int(h - (v.offsetY + y * v.scale));
    if (px < 0 || py < 0 || px >= w || py >= h) return {};
    const auto* p = rgba.data() + (std::size_t(py) * std::size_t(w) + std::size_t(px)) * 4;
    return {p[0], p[1], p[2]};
}

// Only notes the place; the next frames() call delivers it to the engine.
void GameWindow::pointer(float x, float y) {
    const StageViewport v = screenView();
    held.x = v.offsetX + x * v.scale;
    held.y = v.offsetY + y * v.scale;
}

void GameWindow::tap(float x, float y) {
    pointer(x, y);
    held.down = true;
    // Frames must run between press and release, or the engine would never see the button down.
    frames(2);
    held.down = false;
    frames(2);
}

void GameWindow::tap(const std::string& name) {
    SceneObject* o = find(name);
    ASSERT_NE(o, nullptr) << name;
    tap(o->position().x, o->position().y);
}

MainProject* GameWindow::game() {
    return engine ? MainProject::find(engine->scene()) : nullptr;
}

SceneObject* GameWindow::find(const std::string& name) {
    return engine->scene().find(name);
}

void GameWindow::shot(const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(shotFolder) / (name + ".png");
    std::filesystem::create_directories(path.parent_path());
    // A failed save marks the test as failed but lets it continue.
    EXPECT_TRUE(platform.saveScreenshot(path.string())) << path;
}

bool GameWindow::focus() {
    // The newest window of that name: a window an earlier test closed may still be listed.
    window = runCommand("xdotool search --onlyvisible --name 'Bubble Grove' | sort -n | tail -1");
    if (window.empty()) return false;
    // Give the new window the focus and let its first events arrive before the test presses anything.
    runCommand("xdotool windowfocus --sync " + window);
    frames(3);
    return true;
}

} // namespace bg::test

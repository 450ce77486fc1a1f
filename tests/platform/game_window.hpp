// game_window.hpp -- what the tests that play the real game in the real window share: one way of opening it
// (a fresh engine on a scene of the game, or a level as the player meets it), the frame loop that polls the
// window, runs the engine, draws and reads the last frame back, a pointer the test holds, the last frame's
// pixels at stage points, a save of the test's own, the window found and focused for xdotool, screenshots,
// and a shell command's output.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/sprite_collection.hpp"
#include "platform/sdl/sdl_platform.hpp"

namespace bg {
class MainProject;
class SceneObject;
} // namespace bg

namespace bg::test {

// A pointer the test holds in window pixels (y up, as the platform reports it), laid over the window's own.
struct HeldPointer {
    bool down = false;
    float x = 0, y = 0;
};

// A pixel of the last frame.
struct Rgb {
    int r = 0, g = 0, b = 0;
    int sum() const { return r + g + b; }
};
// Each channel within `tol` of the other's.
bool near(Rgb a, Rgb b, int tol);
// "(r,g,b)", for a failure's message.
std::string str(Rgb c);

// The output of a shell command (xdotool's answers), without its trailing line break.
std::string runCommand(const std::string& command);

// The game in the real window, on the build's data folder.
class GameWindow {
  public:
    // Window: the game reads the window's own pointer (a real one, moved from outside by xdotool). Test: the
    // pointer the test holds in `held`, laid over the window's.
    enum class Pointer { Window, Test };
    // With a `save` name the store is keyed as the game keys it, its save in a folder of this window's own,
    // from the start (a test may fill it before it opens a scene); without, the store is left as it is.
    explicit GameWindow(Pointer pointer = Pointer::Window, const std::string& save = "");
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    SdlPlatform platform{assetDir()};
    std::unique_ptr<Engine> engine;
    // The last frame read back, its size in pixels.
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    HeldPointer held;
    // Where screenshots go (made when one is taken).
    std::string shotFolder = "screenshots";
    // The window's X id, once focus() found it.
    std::string window;

    // A fresh engine on `scene` (a stage of `stageHeight` when given), built, before its first frame; false
    // when the window did not open.
    bool open(int scene, float stageHeight = 0);
    // Level `level` in the game scene, read from `levelFile` (its own file when empty); as after its hint
    // pages when `afterPages`.
    bool openLevel(int level, const std::string& levelFile = "", bool afterPages = true);
    // A level file of this window's own with `xml` in it, removed with the window; its path.
    std::string writeLevel(const std::string& xml);
    // Level `level` from `xml` (its own file when null), as after its hint pages when `afterPages`, two
    // frames in; false without the game scene.
    bool playLevel(int level, const char* xml, bool afterPages);
    // A handler of the game scene's controller, called as a button calls it, and a frame.
    void call(const std::string& handler, const std::string& arg = "");

    // `n` frames (at the game's rate when `paced`), then the last one read back.
    void frames(int n, bool paced = false);
    // The stage in the last frame read back, and in the window as the platform reports the pointer.
    StageViewport view() const;
    StageViewport screenView();
    // The last frame's pixel at a stage point (black outside the frame).
    Rgb at(float x, float y) const;
    // The held pointer to a stage point; a tap there (down two frames, up two), or at a named object's
    // centre.
    void pointer(float x, float y);
    void tap(float x, float y);
    void tap(const std::string& name);

    MainProject* game();
    SceneObject* find(const std::string& name);
    int scene() const { return engine->scene().buildIndex(); }
    // The window as it stands, saved as `shotFolder`/`name`.png.
    void shot(const std::string& name);
    // The newest visible window of the game found by xdotool and given the focus, its first events let in;
    // false without one.
    bool focus();

  private:
    Pointer pointer_;
    std::filesystem::path folder_;
    bool save_ = false;
};

} // namespace bg::test

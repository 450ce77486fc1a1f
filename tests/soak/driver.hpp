// driver.hpp -- the game on the headless platform, frame by frame, with the pointer, the back key and the
// handlers as a player (or the scenario runner) uses them.
#pragma once
#include <string>

#include "engine/engine.hpp"
#include "platform/headless/headless_platform.hpp"

namespace bg {
class MainProject;
}

namespace bg::soak {

class Driver {
  public:
    explicit Driver(float stageHeight = 1024);

    HeadlessPlatform platform;
    Engine engine;
    // Held between frames: a pointer that is down stays down.
    InputFrame input;

    // Loads the game scene on level `level` (the file it reads is set by the caller).
    void startLevel(int level, bool asReplay);
    // One frame with the input as it stands; touch phases then age as a finger's do.
    void frame();

    // The pointer, mouse or first touch, in stage units (the headless screen is the stage).
    void down(float x, float y, bool touch);
    void move(float x, float y, bool touch);
    void up(bool touch);
    bool pointerDown() const { return input.mouseDown || !input.touches.empty(); }

    // A handler of the scene's controller by name; false when it has none of that name.
    bool call(const std::string& name, const std::string& arg = "");
    MainProject* game();
    float stageHeight() const { return height_; }

  private:
    float height_;
};

} // namespace bg::soak

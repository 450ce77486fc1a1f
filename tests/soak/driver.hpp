// driver.hpp -- the game on the headless driver for the soak: a level started as a player or a replay
// starts it, the handlers of the scene's controller by name.
#pragma once
#include <string>

#include "platform/headless/headless_driver.hpp"

namespace bg {
class MainProject;
}

namespace bg::soak {

class Driver : public HeadlessDriver {
  public:
    explicit Driver(float stageHeight = 1024);

    // Loads the game scene on level `level` (the file it reads is set by the caller).
    void startLevel(int level, bool asReplay);

    // A handler of the scene's controller by name; false when it has none of that name.
    bool call(const std::string& name, const std::string& arg = "");
    MainProject* game();
    float stageHeight() const { return height_; }

  private:
    float height_;
};

} // namespace bg::soak

// first_scene.hpp -- the boot scene's controller: sets the frame rate and opens the main menu.
#pragma once
#include "engine/component.hpp"

namespace bg {

class FirstScene : public Component {
  public:
    void start() override;
};

} // namespace bg

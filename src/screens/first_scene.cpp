#include "screens/first_scene.hpp"

#include "engine/engine.hpp"
#include "presentation/scene_numbers.hpp"

namespace bg {

void FirstScene::start() {
    engine().targetFrameRate = 30;
    // Straight on, not through the loader: nothing has been shown yet that could fade.
    engine().loadScene(scenes::MainMenu);
}

} // namespace bg

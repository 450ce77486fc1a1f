#include "screens/first_scene.hpp"

#include "engine/engine.hpp"

namespace bg {

void FirstScene::start() {
    engine().targetFrameRate = 30;
    // Straight on, not through the loader: nothing has been shown yet that could fade.
    engine().loadScene(7);
}

} // namespace bg

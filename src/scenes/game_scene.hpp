// game_scene.hpp -- the objects, templates and controller of the game scene (build index 1).
#pragma once

namespace bg {
class Scene;
void buildGameScene(Scene& scene);
} // namespace bg

// scene_table.hpp -- the game's nine scenes by build index, each with the builder of its scene data.
#pragma once
#include "presentation/scene_numbers.hpp"

namespace bg {

class Engine;

// Gives the engine a builder for every build index.
void registerScenes(Engine& engine);

} // namespace bg

// scene_table.hpp -- the game's nine scenes by build index, each with the builder of its scene data.
#pragma once

namespace bg {

class Engine;

namespace scenes {
inline constexpr int Boot = 0, Game = 1, LevelSelection = 2, LevelComplete = 3, HighScores = 4, End = 5,
                     Help = 6, MainMenu = 7, Create = 8;
}

// Gives the engine a builder for every build index.
void registerScenes(Engine& engine);

} // namespace bg

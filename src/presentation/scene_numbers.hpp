// scene_numbers.hpp -- the game's nine scenes by build index: what the screens load and the scene table
// gives a builder to (scenes/scene_table.hpp).
#pragma once

namespace bg::scenes {

inline constexpr int Boot = 0, Game = 1, LevelSelection = 2, LevelComplete = 3, HighScores = 4, End = 5,
                     Help = 6, MainMenu = 7, Create = 8;

} // namespace bg::scenes

// level_count.hpp -- how many levels the game has: data/levels/level1.xml to level54.xml, six worlds of
// nine. The level selection, the progress, the stars table, the hints, the high scores and the command line
// all count to this.
#pragma once

namespace bg {

inline constexpr int LEVEL_COUNT = 54;
// The worlds, each with its backdrop and music: levels 1-9 are the first, 10-18 the second...
inline constexpr int WORLD_COUNT = 6;
inline constexpr const char* WORLD_NAMES[WORLD_COUNT] = {"Meadow",       "Orchard",      "Lake",
                                                         "Autumn Hills", "Crystal Cave", "Night Sky"};

} // namespace bg

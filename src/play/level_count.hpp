// level_count.hpp -- how many levels the game has: data/levels/level1.xml to level54.xml, six worlds of
// nine. The level selection, the progress, the stars table, the hints, the high scores and the command line
// all count to this.
#pragma once

namespace bg {

inline constexpr int LEVEL_COUNT = 54;

} // namespace bg

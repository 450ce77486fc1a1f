// level_type.hpp -- the kinds of level the game plays, and their names in the level file, the scenario
// result and the log. The game decides on the value; the text is read and written only here.
#pragma once
#include <string>

namespace bg {

// Other: no level read yet, or a type the game does not play (its name is empty). The order stays: a share
// code writes a level's type as its number.
enum class LevelType { Puzzle1, Puzzle2, Arcade, Other };

// "puzzle1", "puzzle2", "arcade"; "" for Other.
const char* levelTypeName(LevelType t);
// The type a level file names; Other for any text that is not one of the three names.
LevelType levelTypeOf(const std::string& name);

// A puzzle level: the balls of the book, no dealt rows.
inline bool isPuzzle(LevelType t) {
    return t == LevelType::Puzzle1 || t == LevelType::Puzzle2;
}

} // namespace bg

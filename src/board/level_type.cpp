// level_type.cpp -- the level types' names.
#include "board/level_type.hpp"

namespace bg {

namespace {
struct TypeName {
    LevelType type;
    const char* name;
};
// One table serves both directions: a type without a row here, as Other is, gets an empty name and
// cannot be read from text.
constexpr TypeName kTypeNames[] = {
    {LevelType::Puzzle1, "puzzle1"},
    {LevelType::Puzzle2, "puzzle2"},
    {LevelType::Arcade, "arcade"},
};
} // namespace

const char* levelTypeName(LevelType t) {
    for (const TypeName& n : kTypeNames)
        if (n.type == t) return n.name;
    return "";
}

LevelType levelTypeOf(const std::string& name) {
    // The whole text must match, case included.
    for (const TypeName& n : kTypeNames)
        if (name == n.name) return n.type;
    return LevelType::Other;
}

} // namespace bg

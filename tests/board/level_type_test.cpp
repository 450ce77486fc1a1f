// level_type_test.cpp -- the level types and the names the level file, the scenario result and the log use.
#include <gtest/gtest.h>

#include <string>

#include "board/level_type.hpp"

using namespace bg;

TEST(LevelType, EachTypeReadsBackFromItsName) {
    const struct {
        LevelType type;
        const char* name;
        bool puzzle;
    } cases[] = {
        {LevelType::Puzzle1, "puzzle1", true},
        {LevelType::Puzzle2, "puzzle2", true},
        {LevelType::Arcade, "arcade", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(levelTypeName(c.type), c.name);
        EXPECT_EQ(levelTypeOf(c.name), c.type);
        EXPECT_EQ(isPuzzle(c.type), c.puzzle);
    }
}

TEST(LevelType, AnyOtherTextIsNoType) {
    // The file's names are matched exactly: no case folding, no trimming, no prefixes.
    for (const char* text :
         {"", "puzzle", "puzzle3", "Puzzle1", "ARCADE", "arcade ", " puzzle2", "arcade\n"}) {
        SCOPED_TRACE(std::string("\"") + text + "\"");
        EXPECT_EQ(levelTypeOf(text), LevelType::Other);
    }
    EXPECT_STREQ(levelTypeName(LevelType::Other), "");
    EXPECT_FALSE(isPuzzle(LevelType::Other));
}

TEST(LevelType, TheShareCodesNumbersStay) {
    // A shared level carries its type as this number; codes already given out must keep reading the same.
    EXPECT_EQ(int(LevelType::Puzzle1), 0);
    EXPECT_EQ(int(LevelType::Puzzle2), 1);
    EXPECT_EQ(int(LevelType::Arcade), 2);
}

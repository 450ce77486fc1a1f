// The level files (LEVEL_COUNT of them): each reads into the game without an error, has its row of the stars
// table and passes the level checker; the mechanics come on the levels whose hint pages teach them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "app/scenario.hpp"
#include "base/log.hpp"
#include "board/kinds.hpp"
#include "level_check.hpp"
#include "play/level_count.hpp"
#include "play/main_project.hpp"
#include "tree_paths.hpp"

using namespace bg;
using namespace bg::levels;

namespace {

std::string levelPath(int level) {
    return bg::sourceTree() + "/data/levels/level" + std::to_string(level) + ".xml";
}

const std::set<std::string>& sprites() {
    static const auto names = readSpriteNames(bg::sourceTree() + "/assets/sprites/manifest.txt");
    return names;
}

// The kinds of the board (balls and holders) and of the stock.
std::set<std::string> boardKinds(const LevelDesc& d) {
    std::set<std::string> out;
    for (const auto& b : d.balls)
        out.insert(b.kind);
    return out;
}
std::set<std::string> stockKinds(const LevelDesc& d) {
    std::set<std::string> out;
    for (const auto& s : d.stock)
        out.insert(s.kind);
    return out;
}

class EveryLevel : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(EveryLevel, ReadsIntoTheGameWithoutAnErrorAndPassesTheChecker) {
    const int level = GetParam();
    ASSERT_TRUE(std::filesystem::exists(levelPath(level))) << levelPath(level);
    const LevelDesc d = readLevelFile(levelPath(level));
    for (const auto& p : checkLevel(d, sprites()))
        ADD_FAILURE() << "level" << level << ": " << p;

    std::string error;
    auto s = parseScenario(R"({"level": )" + std::to_string(level) +
                               R"(, "replay": true, "actions": [{"frames": 2}]})",
                           ".", error);
    ASSERT_TRUE(s) << error;
    const auto out = runScenario(*s, error);
    ASSERT_EQ(error, "");
    for (const auto& l : logLines())
        EXPECT_FALSE(l.error) << "level" << level << " logs an error: " << l.text;
    EXPECT_EQ(out["scene"], 1) << "the game scene stays up";
    EXPECT_EQ(out["levelType"], levelTypeName(d.type));
    if (d.type == LevelType::Arcade) {
        // The six generated rows, the file's own balls below them and the launcher ball.
        EXPECT_EQ(out["balls"].size(), 51u + d.balls.size() + 1u);
        EXPECT_TRUE(out["flags"]["levelStarted"].get<bool>());
    } else {
        EXPECT_EQ(out["balls"].size(), d.balls.size());
        EXPECT_EQ(out["holders"].size(), d.holders.size());
        ASSERT_EQ(out["stock"].size(), d.stock.size());
    }
}

TEST_P(EveryLevel, HasItsRowOfTheStarsTable) {
    const int level = GetParam();
    // Three stars at once, one star after a very long time: the row exists and its limits are in order.
    EXPECT_EQ(MainProject::starsFor(level, 0.0f), 3);
    EXPECT_EQ(MainProject::starsFor(level, 100000.0f), 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Range(1, LEVEL_COUNT + 1),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return "level" + std::to_string(i.param);
                         });

TEST(LevelSet, TheDataFolderHoldsAFileForEveryLevelTheGameCountsAndNoMore) {
    std::set<int> numbers;
    for (const auto& e : std::filesystem::directory_iterator(bg::sourceTree() + "/data/levels")) {
        const std::string name = e.path().filename().string();
        int n = 0;
        if (std::sscanf(name.c_str(), "level%d.xml", &n) == 1 && name == "level" + std::to_string(n) + ".xml")
            numbers.insert(n);
    }
    ASSERT_EQ(numbers.size(), std::size_t(LEVEL_COUNT));
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), LEVEL_COUNT);
}

TEST(LevelSet, EachSpecialKindFirstComesOnTheLevelWhosePageExplainsIt) {
    // The hint pages: which level brings which kind.
    const std::map<std::string, int> firstLevel = {
        {"ball7", 11},  {"ball8", 11},  {"ball9", 13},  {"ball10", 13}, {"ball12", 13}, {"ball14", 15},
        {"ball16", 17}, {"ball13", 21}, {"ball18", 23}, {"ball17", 25}, {"ball15", 35}, {"ball11", 41},
    };
    std::map<std::string, int> seen;
    for (int level = 1; level <= LEVEL_COUNT; ++level)
        for (const auto& k : readLevelFile(levelPath(level)).kinds())
            if (!seen.count(k)) seen[k] = level;
    for (const auto& [kind, level] : firstLevel) {
        ASSERT_TRUE(seen.count(kind)) << kind << " is used nowhere";
        EXPECT_EQ(seen[kind], level) << kind << " first comes on level " << seen[kind];
    }
    // Every kind of the game is used somewhere, the six plain colours included.
    for (int i = 1; i <= 18; ++i)
        EXPECT_TRUE(seen.count("ball" + std::to_string(i))) << "ball" << i << " is unused";
}

TEST(LevelSet, TheTeachingLevelsBringWhatTheirPagesTeach) {
    auto level = [](int n) { return readLevelFile(levelPath(n)); };
    // Level 1 deals its balls itself: aiming and bursting come before the book.
    EXPECT_EQ(level(1).type, LevelType::Arcade);
    // Level 3: the book, with five stock entries and the first twice over for the tutorial's six picks.
    const LevelDesc l3 = level(3);
    EXPECT_EQ(l3.type, LevelType::Puzzle1);
    ASSERT_EQ(l3.stock.size(), 5u);
    EXPECT_TRUE(l3.stock[0].amount == "infinite" || std::stoi(l3.stock[0].amount) >= 2);
    // Level 5: rings.
    EXPECT_EQ(level(5).type, LevelType::Puzzle2);
    EXPECT_FALSE(level(5).holders.empty());
    // Level 11: a bomb and a sweeper on the board to collect.
    EXPECT_TRUE(boardKinds(level(11)).count("ball7"));
    EXPECT_TRUE(boardKinds(level(11)).count("ball8"));
    // Level 13: wood and stone on the board, a chameleon to shoot.
    EXPECT_TRUE(boardKinds(level(13)).count("ball9"));
    EXPECT_TRUE(boardKinds(level(13)).count("ball12"));
    EXPECT_TRUE(stockKinds(level(13)).count("ball10"));
    // The shootable specials come in the stock of their level.
    EXPECT_TRUE(stockKinds(level(15)).count("ball14"));
    EXPECT_TRUE(stockKinds(level(17)).count("ball16"));
    EXPECT_TRUE(boardKinds(level(21)).count("ball13"));
    EXPECT_TRUE(stockKinds(level(21)).count("ball16"));
    EXPECT_TRUE(boardKinds(level(23)).count("ball18"));
    EXPECT_TRUE(stockKinds(level(25)).count("ball17"));
    EXPECT_TRUE(boardKinds(level(25)).count("ball18"));
    EXPECT_TRUE(level(35).kinds().count("ball15"));
    EXPECT_TRUE(boardKinds(level(41)).count("ball11"));
    const LevelDesc l43 = level(43);
    EXPECT_TRUE(stockKinds(l43).count("ball14"));
    EXPECT_TRUE(boardKinds(l43).count("ball9") && boardKinds(l43).count("ball12"));
    // New rows first come on level 37, without a score target; level 39 counts to a target; level 53 has
    // the bottle and a target.
    for (int n = 1; n < 37; ++n) {
        const LevelDesc d = level(n);
        if (d.type == LevelType::Arcade) {
            EXPECT_EQ(d.rowInterval, -1) << "level " << n << " brings rows before 37";
        }
    }
    const LevelDesc l37 = level(37), l39 = level(39), l53 = level(53);
    EXPECT_EQ(l37.type, LevelType::Arcade);
    EXPECT_GT(l37.rowInterval, 0);
    EXPECT_EQ(l37.scoresRequired, 0);
    EXPECT_EQ(l39.type, LevelType::Arcade);
    EXPECT_GT(l39.scoresRequired, 0);
    EXPECT_EQ(l53.type, LevelType::Arcade);
    EXPECT_EQ(l53.scoresRequired, 200) << "the bottle starts half full, at half the target";
}

TEST(LevelSet, LevelOneAndTheEvenLevelsAreArcadeAndMostOddLevelsPuzzles) {
    for (int n = 1; n <= LEVEL_COUNT; ++n) {
        const LevelDesc d = readLevelFile(levelPath(n));
        if (n == 1 || n % 2 == 0) {
            EXPECT_EQ(d.type, LevelType::Arcade) << "level " << n;
        } else if (n != 37 && n != 39 && n != 53) {
            EXPECT_TRUE(d.isPuzzle()) << "level " << n;
        }
    }
}

// level_check.hpp -- a level document as the designer wrote it, and the checker that rejects what the
// game would play wrongly (a ball under an arcade level's generated rows, two balls in a cell, a cell off
// the lattice, a stock kind listed twice, an empty kind dealt to the launcher, a kind without a sprite).
#pragma once
#include <set>
#include <string>
#include <vector>

#include "board/level_type.hpp"

namespace bg::levels {

struct LevelCell {
    std::string kind;
    int x = 0, y = 0;
};

struct StockEntry {
    std::string kind;
    std::string amount; // a decimal count or "infinite"
};

struct LevelDesc {
    bool read = false;      // the document parsed
    std::string parseError; // why it did not
    std::string text;       // the document as read, for the checks the game makes on it
    // The config's type: Other without one, or for a type the game does not play.
    LevelType type = LevelType::Other;
    std::vector<LevelCell> balls, holders;
    std::vector<StockEntry> stock;
    // The launcher's deal: "useBalls" of an arcade config, then every "shootPicks" in document order.
    std::vector<std::vector<std::string>> deals;
    int scoresRequired = 0;
    int rowInterval = -1;
    bool hasArcadeConfig = false; // all four arcade attributes present and whole numbers

    bool isPuzzle() const { return bg::isPuzzle(type); }
    // Every kind the level names anywhere.
    std::set<std::string> kinds() const;
};

LevelDesc readLevelText(const std::string& xml);
LevelDesc readLevelFile(const std::string& path);

// The sprite names of a manifest (`<name> <file> <w> <h>` per line, '#' comments).
std::set<std::string> readSpriteNames(const std::string& manifestPath);

// The balls of the board that nothing holds up as the level is set up: a group (through every kind but the
// fixed ones) with no ball in the top row and none beside an anchor.
std::vector<LevelCell> unsupportedAtSetUp(const LevelDesc& level);

// Every problem of the level, one sentence each; empty when the game can play it as designed.
std::vector<std::string> checkLevel(const LevelDesc& level, const std::set<std::string>& sprites);

// The deepest row a level may draw in: row 12 lies below the line where a settled ball loses the level.
inline constexpr int kLastRow = 11;

} // namespace bg::levels

// level_start.hpp -- a level document read as the game reads it, and the board model set up from it as the
// game sets the level up: the file's balls and holders on their cells, an arcade level's dealt board drawn
// from the rules' stream, the launcher's first ball. No game scene is needed: the search starts here.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "board/lattice.hpp"
#include "engine/random.hpp"
#include "solver/model_game.hpp"

namespace bg::solver {

// An entry of the book's stock.
struct StockEntry {
    std::string kind;
    int amount = 0; // -1: infinite
};

// An element that puts something on the board, in document order.
struct LevelElement {
    enum What { Ball, Holder, ArcadeConfig } what = Ball;
    std::string kind;
    int x = 0, y = 0;
    // ArcadeConfig: the kinds the dealt board and the launcher draw from from here on.
    std::vector<std::string> picks;
};

struct LevelSpec {
    bool read = false;
    std::string problem; // why the document was not read
    LevelType type = LevelType::Other;
    std::string typeText; // the document's own words for its type, only for reporting a refused one
    std::vector<LevelElement> elements;
    std::vector<StockEntry> stock;      // the book's buttons, in order (the first ten are shown)
    std::vector<std::string> typePicks; // what the launcher deals once the document is read (arcade)
    int scoresRequired = -1;            // -1: no score bottle (the file's 0)
    int rowInterval = 0;                // shots between two new rows (arcade)

    bool isPuzzle() const { return bg::isPuzzle(type); }
    bool isArcade() const { return type == LevelType::Arcade; }
};

// Reads the level document's text as the game's level reader does (the game checks it first; a document
// without a level type is not read).
LevelSpec readLevelSpec(const std::string& xml);

// The cells are placed with the lattice's formulas (board/lattice.hpp), as the game places them.
// Where a new launcher ball sits.
inline constexpr float kLauncherX = lattice::LAUNCHER_X, kLauncherY = float(lattice::LAUNCHER_Y);

// A puzzle level as it stands when play begins with `queue` picked from the book (in order): the board's
// balls and holders, its neighbour cache, the first pick in the launcher, the queue as the book holds it.
ModelGame puzzleStart(const LevelSpec& spec, const std::vector<std::string>& queue, float stageHeight = 1024);

// An arcade level as it stands when play begins with the rules' stream seeded with `seed`: the dealt board,
// the launcher's ball and the fairy's next ball, drawn in the game's order. `rules` is left where the game's
// stream stands then. A score target's count starts from nothing, on a first play and a replay alike, save
// with the score bottle (`bottle`: the level that has it), which starts half full and drains.
ModelGame arcadeStart(const LevelSpec& spec, std::uint32_t seed, Random& rules, float stageHeight = 1024,
                      bool bottle = false);

} // namespace bg::solver

// level_draft.hpp -- a level being made in the editor, as a plain value: the level type, the balls and
// holders on the lattice, the stock of a puzzle level, the row settings and score target of an arcade level.
// It holds what a level file can say and nothing more, so every draft is a level the game reads
// (draft_xml.hpp).
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "board/lattice.hpp"
#include "board/level_type.hpp"
#include "play/level_count.hpp"

namespace bg::editor {

// A draft is of one of the three types the game plays, never LevelType::Other; their names are the level
// file's (board/level_type.hpp).

// The rows a level may draw in: below row 11 a ball that settles loses the level on the shortest stage.
inline constexpr int kRows = 11;
// Odd rows hold 9 cells, even rows 8 (the lattice's rows).
inline constexpr int rowWidth(int y) {
    return lattice::rowCells(y);
}
// Every cell of rows 1 to kRows: 6 rows of 9 and 5 of 8.
inline constexpr int kCells = 94;
// An arcade level's rows 1 to 6 are dealt at random when it starts; its own balls lie below them.
inline constexpr int kArcadeDealtRows = 6;

struct Cell {
    int x = 0, y = 0; // column from 1, row from 1 (the level file's xPos and yPos)
    bool operator==(const Cell& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Cell& o) const { return !(*this == o); }
};
// The cell lies on the lattice (rows 1 to kRows, inside its row).
bool onLattice(Cell c);
// Row by row from the top, each from the left: 0 to kCells - 1 (-1 off the lattice).
int cellIndex(Cell c);
Cell cellOfIndex(int index);

// The centre of a cell on the board at stage height H, in stage units (origin bottom left, y up), as the game
// places a ball read from the level file of that type (an arcade level's balls lie on its generated rows):
// the editor paints the board the game will show.
void cellCentre(Cell c, LevelType type, float stageHeight, float& x, float& y);
// The lattice cell under a point of the stage (the nearest centre within half a ball), or false when the
// point is off the board's cells.
bool cellAt(float x, float y, LevelType type, float stageHeight, Cell& out);

// The kinds the palette offers, in its order: the plain colours "ball1" to "ball6", then the specials "ball7"
// to "ball18" (the sprite collection's balls).
const std::vector<std::string>& paletteKinds();
bool isPaletteKind(const std::string& kind);

// A stock entry of a puzzle level: a kind offered in the book and how many (or as many as wanted).
struct StockEntry {
    std::string kind;
    int count = 1;
    bool infinite = false;
    bool operator==(const StockEntry& o) const {
        return kind == o.kind && infinite == o.infinite && (infinite || count == o.count);
    }
};
inline constexpr int kMaxStockEntries = 10; // the book's buttons
inline constexpr int kMaxStockCount = 99;

// The deal of an arcade level: what fills rows 1 to 6 and feeds the launcher.
struct ArcadeSettings {
    std::vector<std::string> deal{"ball1", "ball2", "ball3"}; // "useBalls"
    int scoresRequired = 0;                                   // the score target; 0 for none
    int rowInterval = -1; // "shootsIntervalRowsPopup": shots between new rows, -1 for never
    // A later deal for the launcher only ("shootPicks" after the config): empty for none.
    std::vector<std::string> launcherDeal;
    bool operator==(const ArcadeSettings& o) const = default;
};
inline constexpr int kMaxDealKinds = 18;
inline constexpr int kMaxScoresRequired = 1000000;
inline constexpr int kMaxRowInterval = 99;
// The game's worlds, each with its backdrop and music; a level of the player's own plays in the one chosen
// for it.
inline constexpr int kWorlds = WORLD_COUNT;

struct LevelDraft {
    LevelType type = LevelType::Puzzle1;
    // The kind in each cell, by cellIndex; "" for none. A holder may share its cell with a ball.
    std::array<std::string, kCells> balls{};
    std::array<std::string, kCells> holders{};
    std::vector<StockEntry> stock; // puzzle levels
    ArcadeSettings arcade;         // arcade levels
    // The line of text the level file opens with (its comment); empty for none.
    std::string note;
    // The world it plays in, 1 to kWorlds. Not the level file's: the file is the board, the world is where
    // the player set it (kept beside the file and in the share code).
    int world = 1;

    const std::string& ballAt(Cell c) const;
    const std::string& holderAt(Cell c) const;
    int ballCount() const;
    int holderCount() const;
    bool operator==(const LevelDraft& o) const = default;
    // The same level in any world: what a proof stands for.
    bool sameBoard(const LevelDraft& o) const;
};
inline constexpr std::size_t kMaxNoteBytes = 200;
// The note as a level file can carry it: one line of printable text, no "--", at most kMaxNoteBytes.
std::string cleanNote(const std::string& text);

// One change to a draft, as a tap or a drag of the editor makes it.
enum class Layer { Ball, Holder };

// A draft with its edits undoable: each paint, rubber, type or stock change is one step; a drag painting many
// cells is one step too (beginStroke ... endStroke).
class DraftEditor {
  public:
    DraftEditor() = default;
    explicit DraftEditor(LevelDraft start) : draft_(std::move(start)) {}
    const LevelDraft& draft() const { return draft_; }

    // Each returns false (and records nothing) when it changes nothing or the change is not allowed: a cell
    // off the lattice, a kind the palette lacks, a holder outside a "puzzle2" level.
    bool paint(Cell c, const std::string& kind, Layer layer = Layer::Ball);
    bool erase(Cell c, Layer layer = Layer::Ball);
    bool setType(LevelType t);
    // Sets the whole stock (entries past the book's ten, counts past kMaxStockCount are refused).
    bool setStock(const std::vector<StockEntry>& stock);
    bool setArcade(const ArcadeSettings& settings);
    bool setNote(const std::string& note);
    // A world outside 1 to kWorlds is refused.
    bool setWorld(int world);
    // Replaces the whole draft (an import, a loaded level): one step.
    bool replace(const LevelDraft& d);

    void beginStroke();
    void endStroke();

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    bool undo();
    bool redo();
    static constexpr std::size_t kMaxSteps = 200;

  private:
    bool commit(const LevelDraft& next);
    LevelDraft draft_;
    std::vector<LevelDraft> undo_, redo_;
    bool inStroke_ = false, strokeRecorded_ = false;
};

} // namespace bg::editor

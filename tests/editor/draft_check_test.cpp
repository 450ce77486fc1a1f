// The live check: each problem of a draft is found and placed where it is (the cell, the stock entry, the
// setting), the shipped levels pass, and the check agrees with the level tools' checker on random drafts.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "editor/draft_check.hpp"
#include "editor/draft_xml.hpp"
#include "level_check.hpp"
#include "play/level_count.hpp"
#include "tree_paths.hpp"

using namespace bg::editor;
using bg::LevelType;
using Place = DraftProblem::Place;

namespace {

// The whole text of one level file, read in binary so that line endings arrive unchanged. A file
// that cannot be opened gives an empty string here, so a caller has to check the parse.
std::string shippedLevel(int level) {
    std::ifstream in(bg::sourceTree() + "/data/levels/level" + std::to_string(level) + ".xml",
                     std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Read from the manifest on the first call and kept for the rest of the run, so the thousands of
// random drafts share one set.
const std::set<std::string>& sprites() {
    static const auto names = bg::levels::readSpriteNames(bg::sourceTree() + "/assets/sprites/manifest.txt");
    return names;
}

// Replaces whatever ball the cell had. Holders are stored in their own array and stay as they are.
void put(LevelDraft& d, Cell c, const std::string& kind) {
    d.balls[std::size_t(cellIndex(c))] = kind;
}

// A small puzzle that passes: three ball1 hanging from the top row, two ball1 to shoot.
LevelDraft goodPuzzle() {
    LevelDraft d;
    d.type = LevelType::Puzzle1;
    put(d, {4, 1}, "ball1");
    put(d, {5, 1}, "ball1");
    put(d, {4, 2}, "ball2");
    // The only entry, index 0, so a case that pushes one more expects its problem at index 1.
    d.stock = {{"ball2", 2, false}};
    return d;
}

// The fixed ball lies in row 7, below the rows that the deal fills. Cases that need a refused cell
// or kind change one thing from here.
LevelDraft goodArcade() {
    LevelDraft d;
    d.type = LevelType::Arcade;
    d.arcade.deal = {"ball1", "ball2", "ball3"};
    put(d, {3, 7}, "ball1");
    return d;
}

// Compares only what the place gives a meaning to: the cell for Ball and Holder, the index for
// Stock, the name for Setting, and nothing more for Level. The other arguments are ignored, and
// further problems in the list do no harm.
bool hasProblemAt(const std::vector<DraftProblem>& ps, Place place, Cell cell, int index,
                  const std::string& setting) {
    for (const auto& p : ps)
        if (p.place == place && (place != Place::Ball && place != Place::Holder ? true : p.cell == cell) &&
            (place != Place::Stock || p.index == index) && (place != Place::Setting || p.setting == setting))
            return true;
    return false;
}

} // namespace

TEST(DraftCheck, EveryShippedLevelPasses) {
    for (int level = 1; level <= bg::LEVEL_COUNT; ++level) {
        const auto r = fromXml(shippedLevel(level));
        // Stops the test at the first level that does not parse, since its draft would not be
        // worth checking.
        ASSERT_TRUE(r.ok) << level;
        const auto problems = checkDraft(r.draft);
        // The streamed message is evaluated only when the expectation fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(problems.empty()) << "level " << level << ": " << problems.front().text;
    }
}

TEST(DraftCheck, GoodDraftsPass) {
    EXPECT_TRUE(checkDraft(goodPuzzle()).empty()) << checkDraft(goodPuzzle()).front().text;
    EXPECT_TRUE(checkDraft(goodArcade()).empty()) << checkDraft(goodArcade()).front().text;
}

TEST(DraftCheck, EachProblemIsPlacedWhereItIs) {
    struct Case {
        const char* what;
        LevelDraft draft;
        Place place;
        Cell cell;
        int index;
        const char* setting;
    };
    std::vector<Case> cases;
    {
        auto d = goodPuzzle();
        put(d, {6, 4}, "ball3"); // far below the rest, touching nothing
        cases.push_back({"a ball that nothing holds", d, Place::Ball, {6, 4}, -1, ""});
    }
    {
        auto d = goodPuzzle();
        put(d, {6, 4}, "ball3");
        put(d, {6, 5}, "ball3");
        put(d, {7, 3}, "ball12"); // a block holds (6, 4) up, and (6, 5) hangs from it
        // The draft that gets checked has (6, 5) and the block at (7, 3), with (6, 4) empty
        // between them.
        d.balls[std::size_t(cellIndex({6, 4}))].clear();
        cases.push_back({"a ball whose only neighbour is gone", d, Place::Ball, {6, 5}, -1, ""});
    }
    {
        auto d = goodPuzzle();
        // Entries exist but their counts add up to nothing, so the problem belongs to the stock as
        // a whole: index -1, not an entry.
        d.stock = {{"ball2", 0, false}, {"ball3", 0, false}};
        cases.push_back({"an empty stock", d, Place::Stock, {}, -1, ""});
    }
    {
        auto d = goodPuzzle();
        // The repeat is reported, not the first use: ball2 stands at 0 and 2, and 2 is expected.
        d.stock = {{"ball2", 1, false}, {"ball3", 1, false}, {"ball2", 1, false}};
        cases.push_back({"a kind twice in the stock", d, Place::Stock, {}, 2, ""});
    }
    {
        auto d = goodPuzzle();
        d.stock.push_back({"ball1", 500, false});
        cases.push_back({"a count past the book's", d, Place::Stock, {}, 1, ""});
    }
    {
        auto d = goodPuzzle();
        d.stock.push_back({"ballX", 1, false});
        cases.push_back(
            {"a stock kind without a sprite (the game's own checker)", d, Place::Stock, {}, 1, ""});
    }
    {
        auto d = goodPuzzle();
        put(d, {1, 1}, "ballX");
        cases.push_back(
            {"a ball kind without a sprite (the game's own checker)", d, Place::Ball, {1, 1}, -1, ""});
    }
    {
        auto d = goodArcade();
        put(d, {2, 5}, "ball2");
        cases.push_back({"an arcade ball under the dealt rows", d, Place::Ball, {2, 5}, -1, ""});
    }
    {
        auto d = goodArcade();
        // Row 7 already takes a ball1 in the good draft, so it is the kind that is refused here,
        // not the cell.
        put(d, {4, 7}, "ball12");
        cases.push_back({"an arcade block the launcher would deal", d, Place::Ball, {4, 7}, -1, ""});
    }
    {
        auto d = goodArcade();
        d.arcade.deal.clear();
        cases.push_back({"an empty deal (the game's own checker)", d, Place::Setting, {}, -1, "deal"});
    }
    {
        auto d = goodArcade();
        // One bad kind after a good one is enough, and the problem names the setting rather than
        // the entry.
        d.arcade.launcherDeal = {"ball1", "ball9"};
        cases.push_back({"a block in the launcher's deal", d, Place::Setting, {}, -1, "launcherDeal"});
    }
    {
        auto d = goodArcade();
        d.arcade.rowInterval = 0;
        cases.push_back({"no shots between rows", d, Place::Setting, {}, -1, "rowInterval"});
    }
    {
        auto d = goodPuzzle();
        d.holders[std::size_t(cellIndex({2, 2}))] = "ball1";
        cases.push_back({"a holder in a puzzle1 level", d, Place::Holder, {2, 2}, -1, ""});
    }
    {
        auto d = goodPuzzle();
        d.type = LevelType::Puzzle2;
        cases.push_back({"a puzzle2 level without holders", d, Place::Level, {}, -1, ""});
    }
    {
        auto d = goodPuzzle();
        d.balls = {};
        // The block hangs in the top row, so the lack of support is not what fails.
        put(d, {3, 1}, "ball12");
        cases.push_back({"a puzzle1 level with nothing to clear", d, Place::Level, {}, -1, ""});
    }
    for (const auto& c : cases) {
        const auto ps = checkDraft(c.draft);
        EXPECT_TRUE(hasProblemAt(ps, c.place, c.cell, c.index, c.setting)) << c.what;
        for (const auto& p : ps)
            EXPECT_FALSE(p.text.empty()) << c.what;
    }
}

// The editor never passes a level the level tools' checker refuses (the checker every shipped level is held
// to): random drafts of every type, with blocks, holders and odd stocks among them.
TEST(DraftCheck, RefusesWhatTheLevelToolsRefuse) {
    // A fixed seed and a plain remainder give the same drafts with every standard library. An
    // added or moved draw changes all the drafts after it.
    std::mt19937 rng(23);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const auto& palette = paletteKinds();
    int refusedByTools = 0;
    for (int round = 0; round < 3000; ++round) {
        LevelDraft d;
        d.type = LevelType(pick(3));
        const int balls = pick(12);
        // Up to 11 balls, fewer when a cell is drawn twice. Half the draws keep to the first six
        // palette kinds, the others range over 18, so the palette must have at least that many.
        for (int i = 0; i < balls; ++i)
            d.balls[std::size_t(pick(kCells))] = palette[std::size_t(pick(pick(2) ? 6 : 18))];
        if (pick(3) == 0) d.holders[std::size_t(pick(kCells))] = palette[std::size_t(pick(6))];
        const int stock = pick(4);
        // Counts run from 0 to 2 and kinds may repeat, so empty and doubled stocks both turn up.
        for (int i = 0; i < stock; ++i)
            d.stock.push_back({palette[std::size_t(pick(18))], pick(3), pick(5) == 0});
        d.arcade.deal = {palette[std::size_t(pick(6))], palette[std::size_t(pick(pick(4) ? 6 : 18))]};
        // The tools read the draft back from its XML while checkDraft takes it directly, so the
        // writer is exercised too.
        const auto tools = bg::levels::checkLevel(bg::levels::readLevelText(toXml(d)), sprites());
        const auto ours = checkDraft(d);
        refusedByTools += !tools.empty();
        // The agreement is one-way: checkDraft may refuse a draft that the tools accept, but not
        // the reverse.
        if (!tools.empty()) {
            EXPECT_FALSE(ours.empty()) << toXml(d) << "the tools say: " << tools.front();
        }
    }
    // Without this floor the test would also pass if the tools refused nothing and the comparison
    // above never ran.
    EXPECT_GT(refusedByTools, 300); // the drafts do reach the checks
}

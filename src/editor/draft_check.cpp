// draft_check.cpp -- the live check of a draft: the game's own checker on the draft's level file, then the
// design checks, each problem placed on the cell, the stock entry or the setting it is about.
#include "editor/draft_check.hpp"

#include <cstdlib>
#include <set>

#include <pugixml.hpp>

#include "board/kinds.hpp"
#include "editor/draft_xml.hpp"
#include "play/level_document.hpp"

namespace bg::editor {

namespace {

std::string cellText(const std::string& kind, Cell c) {
    return kind + " at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
}

// Where each element of toXml's document stands, in the order the game's checker counts them (the root
// first): the game's sentences name an element by that number.
std::vector<DraftProblem> elementPlaces(const LevelDraft& d) {
    std::vector<DraftProblem> at;
    DraftProblem level;
    at.push_back(level); // <level>
    DraftProblem config;
    config.place = d.type == LevelType::Arcade ? DraftProblem::Place::Setting : DraftProblem::Place::Level;
    config.setting = d.type == LevelType::Arcade ? "deal" : "";
    at.push_back(config);
    if (d.type == LevelType::Arcade && !d.arcade.launcherDeal.empty()) {
        DraftProblem picks;
        picks.place = DraftProblem::Place::Setting;
        picks.setting = "launcherDeal";
        at.push_back(picks);
    }
    for (int layer = 0; layer < 2; ++layer)
        for (int i = 0; i < kCells; ++i)
            if (!(layer == 0 ? d.balls : d.holders)[std::size_t(i)].empty()) {
                DraftProblem c;
                c.place = layer == 0 ? DraftProblem::Place::Ball : DraftProblem::Place::Holder;
                c.cell = cellOfIndex(i);
                at.push_back(c);
            }
    if (d.type != LevelType::Arcade)
        for (std::size_t i = 0; i < d.stock.size(); ++i) {
            DraftProblem s;
            s.place = DraftProblem::Place::Stock;
            s.index = int(i);
            at.push_back(s);
        }
    return at;
}

// The neighbours of a cell on the lattice: along the row, and the two overlapping cells of the rows above and
// below (an odd row lies half a cell left of an even one).
std::vector<Cell> neighbours(Cell c) {
    const int d = c.y % 2 != 0 ? -1 : 0;
    return {{c.x - 1, c.y},         {c.x + 1, c.y},     {c.x + d, c.y - 1},
            {c.x + d + 1, c.y - 1}, {c.x + d, c.y + 1}, {c.x + d + 1, c.y + 1}};
}

// The balls nothing holds up when the level is set up: each group the support search walks (never through a
// fixed kind) with no ball in the top row and none beside an anchor. An arcade level's rows 1 to 6 are full
// of dealt plain colours.
std::vector<Cell> floating(const LevelDraft& d) {
    std::array<std::string, kCells> at = d.balls;
    if (d.type == LevelType::Arcade)
        for (int i = 0; i < kCells; ++i)
            if (cellOfIndex(i).y <= kArcadeDealtRows && at[std::size_t(i)].empty())
                at[std::size_t(i)] = "dealt";
    std::array<bool, kCells> seen{};
    std::vector<Cell> out;
    for (int start = 0; start < kCells; ++start) {
        const std::string& kind = at[std::size_t(start)];
        if (kind.empty() || seen[std::size_t(start)] || kinds::isFixed(kind)) continue;
        std::vector<int> group{start}, stack{start};
        seen[std::size_t(start)] = true;
        bool held = false;
        while (!stack.empty()) {
            const Cell c = cellOfIndex(stack.back());
            stack.pop_back();
            held = held || c.y == 1;
            for (const Cell n : neighbours(c)) {
                const int j = cellIndex(n);
                if (j < 0 || at[std::size_t(j)].empty()) continue;
                if (kinds::isAnchor(at[std::size_t(j)])) held = true;
                if (!kinds::isFixed(at[std::size_t(j)]) && !seen[std::size_t(j)]) {
                    seen[std::size_t(j)] = true;
                    group.push_back(j);
                    stack.push_back(j);
                }
            }
        }
        if (!held)
            for (int i : group)
                out.push_back(cellOfIndex(i));
    }
    return out;
}

} // namespace

std::vector<DraftProblem> checkDraft(const LevelDraft& d) {
    std::vector<DraftProblem> out;
    auto at = [&](DraftProblem::Place place, std::string text) -> DraftProblem& {
        DraftProblem p;
        p.place = place;
        p.text = std::move(text);
        out.push_back(p);
        return out.back();
    };
    auto onCell = [&](DraftProblem::Place place, Cell c, std::string text) {
        at(place, std::move(text)).cell = c;
    };
    auto onSetting = [&](const char* setting, std::string text) {
        at(DraftProblem::Place::Setting, std::move(text)).setting = setting;
    };
    auto onStock = [&](int index, std::string text) {
        at(DraftProblem::Place::Stock, std::move(text)).index = index;
    };

    // What the game itself refuses, in its own words, placed by the element the sentence names.
    {
        const std::string xml = toXml(d);
        pugi::xml_document doc;
        doc.load_buffer(xml.data(), xml.size());
        const auto places = elementPlaces(d);
        for (auto& text :
             level_xml::checkDocument(doc, [](const std::string& k) { return isPaletteKind(k); })) {
            DraftProblem p;
            const auto mark = text.find("(element ");
            if (mark != std::string::npos) {
                const long n = std::strtol(text.c_str() + mark + 9, nullptr, 10);
                if (n >= 1 && std::size_t(n) <= places.size()) p = places[std::size_t(n - 1)];
            }
            p.text = "the game refuses it: " + text;
            out.push_back(p);
        }
    }

    const bool arcade = d.type == LevelType::Arcade;
    for (int i = 0; i < kCells; ++i) {
        const Cell c = cellOfIndex(i);
        const std::string& ball = d.balls[std::size_t(i)];
        const std::string& holder = d.holders[std::size_t(i)];
        if (!ball.empty() && !isPaletteKind(ball))
            onCell(DraftProblem::Place::Ball, c, "the sprite collection has no " + ball);
        if (!holder.empty() && !isPaletteKind(holder))
            onCell(DraftProblem::Place::Holder, c, "the sprite collection has no " + holder);
        if (arcade && !ball.empty() && c.y <= kArcadeDealtRows)
            onCell(DraftProblem::Place::Ball, c,
                   cellText(ball, c) + " lies under the dealt rows 1 to " + std::to_string(kArcadeDealtRows));
        // The launcher deals the kinds on the board: a block or a fire there would be dealt as a ball.
        else if (arcade && kinds::isAnchor(ball))
            onCell(DraftProblem::Place::Ball, c, cellText(ball, c) + " would be dealt to the launcher");
        if (!holder.empty() && d.type != LevelType::Puzzle2)
            onCell(DraftProblem::Place::Holder, c,
                   "the holder " + cellText(holder, c) + " is a target only a puzzle2 level has");
    }
    if (d.type == LevelType::Puzzle2 && d.holderCount() == 0)
        at(DraftProblem::Place::Level, "a puzzle2 level without holders is won at once");
    if (d.type == LevelType::Puzzle1) {
        bool counted = false;
        for (const auto& b : d.balls)
            counted = counted || (!b.empty() && !kinds::isUncounted(b));
        if (!counted)
            at(DraftProblem::Place::Level, "no ball to clear: a puzzle1 level without one is won at once");
    }

    // Nothing floats at set-up: a ball no support holds would drop at the first burst anywhere on the board.
    for (const Cell c : floating(d))
        onCell(DraftProblem::Place::Ball, c, cellText(d.ballAt(c), c) + " hangs from nothing");

    if (arcade) {
        for (const auto& k : d.arcade.deal)
            if (kinds::isAnchor(k)) onSetting("deal", k + " would be dealt to the launcher");
        for (const auto& k : d.arcade.launcherDeal)
            if (kinds::isAnchor(k)) onSetting("launcherDeal", k + " would be dealt to the launcher");
        if (d.arcade.scoresRequired < 0 || d.arcade.scoresRequired > kMaxScoresRequired)
            onSetting("scoresRequired",
                      "the score target is not from 0 to " + std::to_string(kMaxScoresRequired));
        if (d.arcade.rowInterval != -1 &&
            (d.arcade.rowInterval < 1 || d.arcade.rowInterval > kMaxRowInterval))
            onSetting("rowInterval", "the shots between new rows are not from 1 to " +
                                         std::to_string(kMaxRowInterval) + " nor never");
    } else {
        // The stock: each kind once, ten buttons at most, something to shoot.
        std::set<std::string> kindsSeen;
        bool any = false;
        for (std::size_t i = 0; i < d.stock.size(); ++i) {
            const auto& s = d.stock[i];
            if (!kindsSeen.insert(s.kind).second) onStock(int(i), "the stock lists " + s.kind + " twice");
            if (!s.infinite && (s.count < 0 || s.count > kMaxStockCount))
                onStock(int(i), "the stock count of " + s.kind + " is not from 0 to " +
                                    std::to_string(kMaxStockCount));
            any = any || s.infinite || s.count > 0;
        }
        if (d.stock.size() > std::size_t(kMaxStockEntries))
            onStock(-1, "the stock has more than the book's ten buttons");
        if (!any) onStock(-1, "the stock is empty: it gives no ball to shoot");
    }
    return out;
}

} // namespace bg::editor

// level_check.cpp -- reading a level document for the tools, and the checks a level must pass.
#include "level_check.hpp"

#include <fstream>
#include <map>
#include <sstream>

#include <pugixml.hpp>

#include "board/kinds.hpp"
#include "board/lattice.hpp"
#include "play/level_document.hpp"
#include "play/level_xml.hpp"

namespace bg::levels {

namespace {

using level_xml::eachElement;
using level_xml::parseInt;
using level_xml::split;

// Turns a level's XML into a LevelDesc and lists, in plain sentences, what would make that level
// unplayable. The readers record a failure in the description instead of throwing, and checkLevel
// reports an unreadable document alone, since the rest of its data means little. For a readable
// one it goes on through cells, stock and launcher deals and gathers each problem it finds, so an
// empty result means that no check objected. The sprite names it compares against come from a
// separate manifest reader.
std::string cellText(const LevelCell& c) {
    return c.kind + " at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
}

} // namespace

std::set<std::string> LevelDesc::kinds() const {
    std::set<std::string> out;
    for (const auto& b : balls)
        out.insert(b.kind);
    for (const auto& h : holders)
        out.insert(h.kind);
    for (const auto& s : stock)
        out.insert(s.kind);
    for (const auto& d : deals)
        for (const auto& k : d)
            out.insert(k);
    return out;
}

LevelDesc readLevelText(const std::string& xml) {
    LevelDesc d;
    d.text = xml;
    pugi::xml_document doc;
    const auto res = doc.load_buffer(xml.data(), xml.size());
    if (!res) {
        d.parseError = res.description();
        return d;
    }
    d.read = true;
    eachElement(doc, [&](const pugi::xml_node& n) {
        const std::string name = n.name();
        if (name == "ball" || name == "holder") {
            LevelCell c;
            c.kind = n.attribute("type").value();
            if (!parseInt(n.attribute("xPos").value(), c.x) || !parseInt(n.attribute("yPos").value(), c.y)) {
                d.parseError = "<" + name + "> without whole-number xPos and yPos";
                d.read = false;
            }
            (name == "ball" ? d.balls : d.holders).push_back(c);
        } else if (name == "inventarBall") {
            d.stock.push_back({n.attribute("type").value(), n.attribute("ammount").value()});
        } else if (name == "shootPicks") {
            d.deals.push_back(split(n.attribute("types").value(), '|'));
        } else if (name == "config") {
            d.type = levelTypeOf(n.attribute("levleType").value());
            if (d.type == LevelType::Arcade) {
                const bool all = n.attribute("useBalls") && n.attribute("scoresRequired") &&
                                 n.attribute("shootsIntervalRowsPopup");
                d.hasArcadeConfig = all &&
                                    parseInt(n.attribute("scoresRequired").value(), d.scoresRequired) &&
                                    parseInt(n.attribute("shootsIntervalRowsPopup").value(), d.rowInterval);
                d.deals.push_back(split(n.attribute("useBalls").value(), ','));
            }
        }
    });
    return d;
}

LevelDesc readLevelFile(const std::string& path) {
    // The game's own reader limits: what it refuses to read, no tool reads either.
    std::string text, problem;
    const auto read = level_xml::readLevelBytes(path, text, problem);
    if (read != level_xml::ReadResult::Ok) {
        LevelDesc d;
        d.parseError = read == level_xml::ReadResult::Missing ? "cannot read " + path : problem;
        return d;
    }
    return readLevelText(text);
}

// Takes the first word of each line, so "red 0 0" gives "red"; blank lines and those starting with
// '#' are passed over. A manifest that cannot be opened gives an empty set, and checkLevel then
// reports every named kind as lacking a sprite.
std::set<std::string> readSpriteNames(const std::string& manifestPath) {
    std::set<std::string> names;
    std::ifstream in(manifestPath);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        if (!(fields >> name) || name[0] == '#') continue;
        names.insert(name);
    }
    return names;
}

std::vector<LevelCell> unsupportedAtSetUp(const LevelDesc& level) {
    // The lattice: neighbours along the row, and in the rows above and below the two cells that overlap
    // (an odd row lies half a cell left of an even one).
    std::map<std::pair<int, int>, std::string> at;
    if (level.type == LevelType::Arcade)
        for (int y = 1; y <= 6; ++y)
            for (int x = 1; x <= lattice::rowCells(y); ++x)
                at[{x, y}] = "generated"; // a plain colour of useBalls
    for (const auto& b : level.balls)
        at.emplace(std::make_pair(b.x, b.y), b.kind);
    auto neighbours = [](int x, int y) {
        const int d = y % 2 != 0 ? -1 : 0; // the first overlapping column of the rows above and below
        return std::vector<std::pair<int, int>>{{x - 1, y},         {x + 1, y},     {x + d, y - 1},
                                                {x + d + 1, y - 1}, {x + d, y + 1}, {x + d + 1, y + 1}};
    };
    // The groups the support search walks (never through a fixed kind); a group stays when one of its balls
    // is in the top row or touches an anchor.
    std::set<std::pair<int, int>> seen;
    std::vector<LevelCell> out;
    for (const auto& [cell, kind] : at) {
        if (seen.count(cell) || kinds::isFixed(kind)) continue;
        std::vector<std::pair<int, int>> group{cell}, stack{cell};
        seen.insert(cell);
        bool held = false;
        while (!stack.empty()) {
            const auto [x, y] = stack.back();
            stack.pop_back();
            held = held || y == 1;
            for (const auto& n : neighbours(x, y)) {
                auto it = at.find(n);
                if (it == at.end()) continue;
                if (kinds::isAnchor(it->second)) held = true;
                if (!kinds::isFixed(it->second) && seen.insert(n).second) {
                    group.push_back(n);
                    stack.push_back(n);
                }
            }
        }
        if (!held)
            for (const auto& c : group)
                out.push_back({at[c], c.first, c.second});
    }
    return out;
}

std::vector<std::string> checkLevel(const LevelDesc& level, const std::set<std::string>& sprites) {
    std::vector<std::string> problems;
    auto problem = [&](std::string text) { problems.push_back(std::move(text)); };
    if (!level.read) {
        problem("the document cannot be read: " + level.parseError);
        return problems;
    }
    const bool arcade = level.type == LevelType::Arcade;
    // What the game itself refuses (the game's own checker): attributes, cells, kinds, deals, the level type.
    {
        pugi::xml_document doc;
        doc.load_buffer(level.text.data(), level.text.size());
        for (auto& p : level_xml::checkDocument(
                 doc, [&](const std::string& k) { return k != "empty" && sprites.count(k); }))
            problem("the game refuses it: " + p);
    }

    // A ball that settles below y 230 loses the level: a board drawn down there is lost at the first shot
    // that lands beside it.
    for (const auto* cells : {&level.balls, &level.holders})
        for (const auto& c : *cells)
            if (c.y > kLastRow)
                problem(cellText(c) + " lies below row " + std::to_string(kLastRow) +
                        ", where a ball that settles loses the level");
    if (arcade) {
        // The generated board fills rows 1 to 6 whatever the file says: a ball there would lie under one.
        for (const auto& b : level.balls)
            if (b.y >= 1 && b.y <= 6)
                problem("arcade ball " + cellText(b) + " lies under the generated rows 1 to 6");
        // The launcher deals the kinds on the board: a block or a fire there would be dealt as a ball.
        for (const auto& b : level.balls)
            if (kinds::isAnchor(b.kind))
                problem("arcade ball " + cellText(b) + " would be dealt to the launcher");
        if (!level.holders.empty()) problem("an arcade level has no holders to cover");
    }
    if (level.type == LevelType::Puzzle2 && level.holders.empty())
        problem("a puzzle2 level without holders is won at once");

    // Nothing floats at set-up: cut-off balls fall after the first removal, so a ball that no support holds
    // would drop at the first burst anywhere on the board.
    for (const auto& c : unsupportedAtSetUp(level))
        problem(cellText(c) + " hangs from nothing: the support search at set-up would drop it");

    // The stock: each kind once, a readable count, ten buttons at most, something to shoot.
    std::set<std::string> stockKinds;
    int total = 0;
    bool unlimited = false;
    for (const auto& s : level.stock) {
        if (!stockKinds.insert(s.kind).second) problem("the stock lists " + s.kind + " twice");
        int n = 0;
        if (s.amount == "infinite")
            unlimited = true;
        else if (parseInt(s.amount.c_str(), n) && n >= 0)
            total += n;
        else
            problem("the stock count of " + s.kind + " is neither a number nor \"infinite\": \"" + s.amount +
                    "\"");
    }
    if (level.stock.size() > 10) problem("the stock has more than the book's ten buttons");
    if (level.isPuzzle() && !unlimited && total == 0) problem("the stock gives no ball to shoot");
    if (arcade && !level.stock.empty()) problem("an arcade level has no book to offer a stock in");

    // The launcher's deal: the game refuses empty and unknown kinds; a block or a fire is no ball to shoot.
    for (const auto& deal : level.deals)
        for (const auto& k : deal)
            if (kinds::isAnchor(k)) problem(k + " would be dealt to the launcher");

    return problems;
}

} // namespace bg::levels

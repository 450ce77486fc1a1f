// level_start.cpp -- the level document read, and the board set up from it, as the game's level reader and
// set-up do (play/level_file.cpp, play/set_up.cpp, play/inventory.cpp's start).
#include "solver/level_start.hpp"

#include <cmath>
#include <cstdlib>

#include <pugixml.hpp>

#include "base/math.hpp"
#include "play/level_xml.hpp"

namespace bg::solver {

using level_xml::eachElement;
using level_xml::parseInt;
using level_xml::split;

// Works in two passes: the first finds the level's type, so that a document of no playable type is
// refused before anything is gathered; the second collects the contents. On either refusal `read`
// stays false and `problem` says why, so a caller must look at `read` before using the rest.
LevelSpec readLevelSpec(const std::string& xml) {
    LevelSpec spec;
    pugi::xml_document doc;
    const auto parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        spec.problem = std::string("not a readable level file: ") + parsed.description();
        return spec;
    }
    eachElement(doc, [&](const pugi::xml_node& n) {
        if (std::string(n.name()) == "config") spec.typeText = n.attribute("levleType").value();
    });
    spec.type = levelTypeOf(spec.typeText);
    if (spec.type == LevelType::Other) {
        spec.problem = "no level type the game plays: \"" + spec.typeText + "\"";
        return spec;
    }
    // Elements are kept in the order they are met, since placeElements numbers the balls by it.
    eachElement(doc, [&](const pugi::xml_node& n) {
        const std::string name = n.name();
        if (name == "ball" || name == "holder") {
            LevelElement e;
            e.what = name == "ball" ? LevelElement::Ball : LevelElement::Holder;
            e.kind = n.attribute("type").value();
            parseInt(n.attribute("xPos").value(), e.x);
            parseInt(n.attribute("yPos").value(), e.y);
            spec.elements.push_back(std::move(e));
        } else if (name == "shootPicks") {
            spec.typePicks = split(n.attribute("types").value(), '|');
        } else if (name == "inventarBall") {
            const std::string amount = n.attribute("ammount").value();
            // "infinite" becomes -1, the mark for unlimited stock; an amount that is missing or
            // not a number comes out of atoi as 0.
            spec.stock.push_back(
                {n.attribute("type").value(), amount == "infinite" ? -1 : std::atoi(amount.c_str())});
        } else if (name == "config" && levelTypeOf(n.attribute("levleType").value()) == LevelType::Arcade) {
            // Replaces the picks of a `shootPicks` met earlier, and one met later replaces these
            // in turn. The element below keeps its own copy, so the dealt board still draws from
            // this list.
            spec.typePicks = split(n.attribute("useBalls").value(), ',');
            int required = 0, interval = 0;
            parseInt(n.attribute("scoresRequired").value(), required);
            parseInt(n.attribute("shootsIntervalRowsPopup").value(), interval);
            spec.scoresRequired = required == 0 ? -1 : required;
            spec.rowInterval = interval;
            LevelElement e;
            e.what = LevelElement::ArcadeConfig;
            e.picks = spec.typePicks;
            spec.elements.push_back(std::move(e));
        }
    });
    spec.read = true;
    return spec;
}

namespace {

// The document's balls and holders (and an arcade level's dealt board, where its config stands) on the
// model, named as the game names them; returns the game's ball counter after them.
int placeElements(const LevelSpec& spec, BoardModel& m, float H, Random* rules) {
    // Counts holders as well as balls, so names can skip a number: ball, holder, ball gives
    // "ball1" and "ball3".
    int counter = 0;
    const bool boardRows = spec.isArcade();
    for (const LevelElement& e : spec.elements) {
        if (e.what == LevelElement::ArcadeConfig) {
            // Without a rules' stream nothing is dealt and the counter stays as it was;
            // puzzleStart relies on this.
            if (!rules) continue;
            // The dealt board: six rows, a kind drawn for each empty cell, and now and then its neighbour to
            // the right or below made the same kind.
            std::vector<std::string> plan(51);
            // Null for a cell outside the plan, so each use tests the pointer first.
            auto at = [&](int x, int y) -> std::string* {
                const int i = lattice::flatIndex(x, y);
                return i >= 0 && std::size_t(i) < plan.size() ? &plan[std::size_t(i)] : nullptr;
            };
            auto add = [&](const std::string& kind, int x, int y) {
                const Slot s = m.addBall(kind, lattice::fileX(x, y), lattice::generatedRowY(y, H));
                m.at(s).name = "ball_" + std::to_string(y) + "_" + std::to_string(x);
            };
            for (int y = 1; y <= 6; ++y) {
                const int width = lattice::rowCells(y);
                for (int x = 1; x <= width; ++x) {
                    // A cell already filled as the pair of an earlier one is passed over without a
                    // draw, so the pairs made so far decide which cell the next draws go to.
                    if (std::string* c = at(x, y); c && !c->empty()) continue;
                    const std::string kind = e.picks.empty()
                                                 ? std::string()
                                                 : e.picks[std::size_t(rules->range(0, int(e.picks.size())))];
                    if (std::string* c = at(x, y)) *c = kind;
                    add(kind, x, y);
                    const int pairDraw = rules->range(0, 100);
                    // Drawn even when no pair follows: the stream must advance by the same two
                    // draws for each cell dealt, or all later kinds would shift. A pairDraw of 70
                    // makes no pair; 71 with a sideDraw of 41 (odd) tries the cell below, with 40
                    // the one to the right.
                    const int sideDraw = rules->range(0, 100);
                    if (pairDraw < 71) continue;
                    int px = x, py = y;
                    if (sideDraw % 2 != 0) {
                        py = y + 1;
                        // A pair that would fall outside the six rows or past the row's end is
                        // dropped, not turned to the other side.
                        if (py > 6 || px > lattice::rowCells(py)) continue;
                    } else {
                        px = x + 1;
                        if (px > width) continue;
                    }
                    std::string* c = at(px, py);
                    // A neighbour that already has a kind keeps it.
                    if (!c || c->empty()) {
                        if (c) *c = kind;
                        add(kind, px, py);
                    }
                }
            }
            // Set outright, whatever was counted before or dealt here: the next numbered ball is
            // "ball52".
            counter = 51;
            continue;
        }
        ++counter;
        const float x = lattice::fileX(e.x, e.y);
        const float y = boardRows ? lattice::generatedRowY(e.y, H) : lattice::fileRowY(e.y, H);
        if (e.what == LevelElement::Ball) {
            const Slot s = m.addBall(e.kind, x, y);
            m.at(s).name = "ball" + std::to_string(counter);
        } else {
            m.holders.push_back({e.kind, x, y});
        }
    }
    return counter;
}

void boardBasics(const LevelSpec& spec, BoardModel& m, float H) {
    m.stageHeight = H;
    m.hasStage = true;
    m.newLine = 8;
    m.levelType = spec.type;
}

// Both starts call this after initialiseAllCache, so that the cache is built while the board holds
// only the level's own balls.
Slot addLauncher(BoardModel& m, const std::string& kind, int counter) {
    const Slot s = m.addBall(kind, kLauncherX, kLauncherY);
    m.at(s).name = "ball" + std::to_string(counter);
    m.launcher = s;
    return s;
}

} // namespace

ModelGame puzzleStart(const LevelSpec& spec, const std::vector<std::string>& queue, float H) {
    ModelGame g;
    boardBasics(spec, g.board, H);
    const int counter = placeElements(spec, g.board, H, nullptr);
    g.board.initialiseAllCache();
    // The first pick stays at the queue's front while it sits in the launcher; withNext likewise
    // takes the launcher's kind from the front.
    g.queue = queue;
    if (!queue.empty()) addLauncher(g.board, queue.front(), counter + 1);
    return g;
}

ModelGame arcadeStart(const LevelSpec& spec, std::uint32_t seed, Random& rules, float H, bool bottle) {
    // The order of draws from here on is fixed: the dealt board, the launcher's ball, then
    // `bubble`. Changing it would give another level for the same seed.
    rules.seed(seed);
    ModelGame g;
    boardBasics(spec, g.board, H);
    ArcadeState a;
    a.ballsCounter = placeElements(spec, g.board, H, &rules);
    g.board.initialiseAllCache();
    a.typePicks = spec.typePicks;
    a.scoresRequired = spec.scoresRequired;
    // A target of -1 (none) keeps the bottle off even when asked for. With one, the score starts
    // at half, rounded down: 501 gives 250.
    a.bottleDrains = bottle && spec.scoresRequired > 0;
    a.scoresObtained = a.bottleDrains ? spec.scoresRequired / 2 : 0;
    a.newRawInterval = a.useRawInterval = spec.rowInterval;
    if (!a.typePicks.empty()) {
        const std::string first = a.typePicks[std::size_t(rules.range(0, int(a.typePicks.size())))];
        // Incremented in place, so the state's counter ends on the launcher's own number.
        addLauncher(g.board, first, ++a.ballsCounter);
        a.bubble = a.typePicks[std::size_t(rules.range(0, int(a.typePicks.size())))];
    }
    // Copied only after the last draw, so play goes on from there instead of repeating the
    // set-up's draws.
    a.rules = rules;
    g.arcade = std::move(a);
    return g;
}

} // namespace bg::solver

// model_fixture.hpp -- board models built by hand for the rules' tests and benchmarks: balls at cells as the
// level file places them, read from small level files of the test data or put down one by one, a launcher
// ball, holders, a landed shot; no engine and no scene.
#pragma once
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "board/board_model.hpp"
#include "board/board_rules.hpp"
#include "board/decide_landing.hpp"
#include "board/lattice.hpp"

namespace bg::test {

struct ModelBoard {
    BoardModel m;
    Slot shotSlot = kNoSlot;    // the landed shot of `shoot`, kNoSlot before one
    BallId touchedId = kNoBall; // the ball it touched

    explicit ModelBoard(float H = 1024.0f, LevelType type = LevelType::Puzzle1) {
        m.stageHeight = H;
        m.levelType = type;
    }
    // The level file's cell placement.
    static float cellX(int xPos, int yPos) { return lattice::fileX(xPos, yPos); }
    float cellY(int yPos) const { return lattice::fileRowY(yPos, m.stageHeight); }
    // Rows of a generated (arcade) board, placed from the ball's own height.
    float arcadeRowY(int yPos) const { return lattice::generatedRowY(yPos, m.stageHeight); }
    // The line a ball's centre meets at the top, H - 27.
    float topLine() const { return m.stageHeight - float(lattice::SIDE_MARGIN); }

    // A ball at a place, appended (named "b1", "b2", ... in the order they were put down); its slot.
    Slot at(const std::string& kind, float x, float y) {
        const Slot s = m.addBall(kind, x, y);
        m.at(s).name = "b" + std::to_string(m.at(s).id + 1);
        return s;
    }
    // A ball at a cell, appended; its slot.
    Slot cell(const std::string& kind, int xPos, int yPos) {
        return at(kind, cellX(xPos, yPos), cellY(yPos));
    }
    // The launcher ball at the bottom centre (not in the cache).
    Slot launcher(const std::string& kind = "ball1", float x = 384.0f, float y = 91.0f) {
        const Slot s = at(kind, x, y);
        m.launcher = s;
        return s;
    }
    void holder(const std::string& kind, int xPos, int yPos) {
        m.holders.push_back({kind, cellX(xPos, yPos), cellY(yPos)});
    }
    // The slot of the ball at a cell, or kNoSlot.
    Slot find(int xPos, int yPos) const {
        for (Slot s = 0; s < m.size(); ++s)
            if (m.at(s).x == cellX(xPos, yPos) && m.at(s).y == cellY(yPos)) return s;
        return kNoSlot;
    }
    BallId id(Slot s) const { return s == kNoSlot ? kNoBall : m.at(s).id; }
    // The id of the ball at a cell, kNoBall for none.
    BallId idAt(int xPos, int yPos) const { return id(find(xPos, yPos)); }
    std::vector<BallId> idsAt(std::initializer_list<std::pair<int, int>> where) const {
        std::vector<BallId> out;
        for (auto [x, y] : where)
            out.push_back(idAt(x, y));
        return out;
    }

    // The shot settled at a cell, appended as the game lists it (not yet in the cache), touching the ball at
    // (touchX, touchY) when given.
    Slot shoot(const std::string& kind, int xPos, int yPos, int touchX = 0, int touchY = 0) {
        shotSlot = cell(kind, xPos, yPos);
        touchedId = touchX ? idAt(touchX, touchY) : kNoBall;
        return shotSlot;
    }
    BallId shotId() const { return id(shotSlot); }

    // Reads the "ball" and "holder" elements of a level file of the test data (board/<file>) and its "shot"
    // element: <shot type=".." xPos=".." yPos=".." touchX=".." touchY=".."/> (the landed shot and the ball
    // it touched); builds the cache before the shot is put down. False when the file cannot be read.
    bool load(const std::string& path) {
        std::ifstream in(path);
        if (!in) return false;
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        for (std::size_t c; (c = s.find("<!--")) != std::string::npos;)
            s.erase(c, s.find("-->", c) + 3 - c);
        std::map<std::string, std::string> shot;
        for (std::size_t at = s.find('<'); at != std::string::npos; at = s.find('<', at + 1)) {
            const std::size_t end = s.find('>', at);
            const std::string element = s.substr(at + 1, end - at - 1);
            const std::string name = element.substr(0, element.find_first_of(" /"));
            std::map<std::string, std::string> a = attributes(element);
            if (name == "ball")
                cell(a["type"], std::stoi(a["xPos"]), std::stoi(a["yPos"]));
            else if (name == "holder")
                holder(a["type"], std::stoi(a["xPos"]), std::stoi(a["yPos"]));
            else if (name == "shot")
                shot = a;
        }
        m.initialiseAllCache();
        if (!shot.empty()) {
            auto number = [&](const char* k) { return shot.count(k) ? std::stoi(shot[k]) : 0; };
            shoot(shot["type"], number("xPos"), number("yPos"), number("touchX"), number("touchY"));
        }
        return true;
    }

    // The landing of the shot decided on the board as it stands (which it leaves as it was).
    LandingOutcome land(LandingMode mode = LandingMode::Real) const {
        const ModelBall& b = m.at(shotSlot);
        return decideLanding(m, {b.id, b.kind}, b.x, b.y, touchedId, mode);
    }
    // The same on the board itself, left as the landing's rules left it, the removal not yet made.
    LandingOutcome landIn(LandingMode mode = LandingMode::Real) {
        const ModelBall b = m.at(shotSlot);
        return decideLandingIn(m, {b.id, b.kind}, b.x, b.y, touchedId, mode);
    }
    // The board after the outcome's removal.
    BoardModel after(const LandingOutcome& o) const {
        BoardModel out = m;
        out.addToCache(out.slotOf(o.shot));
        applyRemoval(out, o.destroyed);
        return out;
    }

    // The names of a list of ids or of slots, for readable expectations.
    std::vector<std::string> names(const std::vector<BallId>& ids) const {
        std::vector<std::string> out;
        for (BallId i : ids) {
            const Slot s = m.slotOf(i);
            out.push_back(s == kNoSlot ? "<none>" : m.at(s).name);
        }
        return out;
    }
    std::vector<std::string> slotNames(const rules::SlotVec& slots) const {
        std::vector<std::string> out;
        for (Slot s : slots)
            out.push_back(s >= 0 && s < m.size() ? m.at(s).name : "<none>");
        return out;
    }
    std::vector<std::string> around(Slot s) const {
        const SlotList& n = m.getSurroundings(s);
        std::vector<std::string> out;
        for (int i = 0; i < n.size(); ++i)
            out.push_back(m.at(n[i]).name);
        return out;
    }

  private:
    static std::map<std::string, std::string> attributes(const std::string& element) {
        std::map<std::string, std::string> out;
        for (std::size_t eq = element.find('='); eq != std::string::npos; eq = element.find('=', eq + 1)) {
            std::size_t k = eq;
            while (k > 0 && element[k - 1] != ' ')
                --k;
            const std::size_t open = element.find('"', eq), close = element.find('"', open + 1);
            out[element.substr(k, eq - k)] = element.substr(open + 1, close - open - 1);
            eq = close;
        }
        return out;
    }
};

// Random boards and picks for the tests, the same on every standard library.
struct Picks {
    std::mt19937 gen;
    explicit Picks(std::uint32_t seed) : gen(seed) {}
    // In [lo, hi).
    int range(int lo, int hi) {
        return hi <= lo ? lo : lo + int(std::uint32_t(gen()) % std::uint32_t(hi - lo));
    }
    float range(float lo, float hi) { return lo + (hi - lo) * float(std::uint32_t(gen()) / 4294967295.0); }
};

// How often `id` is listed.
inline int countOf(const std::vector<BallId>& list, BallId id) {
    int n = 0;
    for (BallId b : list)
        n += b == id;
    return n;
}
inline bool listed(const std::vector<BallId>& list, BallId id) {
    return countOf(list, id) > 0;
}
// Whether a ball of that id is still on the board.
inline bool onBoard(const BoardModel& m, BallId id) {
    return m.slotOf(id) != kNoSlot;
}

// Twelve rows (102 balls) of plain colours in small groups with specials among them: bombs, sweepers, a
// chameleon, blocks of each kind, a sink, dry wood and burning balls; the cache built, a launcher ball.
inline ModelBoard hundredBallBoard(const std::string& launcherKind = "ball2") {
    ModelBoard b(1400);
    const char* specials[] = {"ball7",  "ball8",  "ball10", "ball9",  "ball12",
                              "ball11", "ball13", "ball18", "ball14", "ball16"};
    int n = 0;
    for (int y = 1; y <= 12; ++y)
        for (int x = 1; x <= (y % 2 ? 9 : 8); ++x, ++n) {
            const std::string kind =
                n % 9 == 4 ? specials[(n / 9) % 10] : "ball" + std::to_string(1 + ((x + 1) / 2 + y) % 5);
            b.cell(kind, x, y);
        }
    b.m.initialiseAllCache();
    b.launcher(launcherKind);
    return b;
}

} // namespace bg::test

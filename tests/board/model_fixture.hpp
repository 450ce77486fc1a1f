// model_fixture.hpp -- board models built by hand for the rules' tests and benchmarks: balls at cells as the
// level file places them, a launcher ball, holders; no engine and no scene.
#pragma once
#include <string>

#include "board/board_model.hpp"
#include "board/lattice.hpp"

namespace bg::test {

struct ModelBoard {
    BoardModel m;

    explicit ModelBoard(float H = 1024.0f, LevelType type = LevelType::Puzzle1) {
        m.stageHeight = H;
        m.levelType = type;
    }
    // The level file's cell placement.
    static float cellX(int xPos, int yPos) { return lattice::fileX(xPos, yPos); }
    float cellY(int yPos) const { return lattice::fileRowY(yPos, m.stageHeight); }
    // A ball at a cell, appended; its slot.
    Slot cell(const std::string& kind, int xPos, int yPos) {
        return m.addBall(kind, cellX(xPos, yPos), cellY(yPos));
    }
    Slot at(const std::string& kind, float x, float y) { return m.addBall(kind, x, y); }
    // The launcher ball at the bottom centre (not in the cache).
    Slot launcher(const std::string& kind = "ball1", float x = 384.0f, float y = 91.0f) {
        const Slot s = m.addBall(kind, x, y);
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
};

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

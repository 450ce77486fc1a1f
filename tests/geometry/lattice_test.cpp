// lattice_test.cpp -- the cell a landing settles in, on level-file and generated boards.
#include <gtest/gtest.h>

#include "geometry/lattice.hpp"
#include "trace_fixture.hpp"

namespace bg::GamePlayUtils {
namespace {

using test::TraceBoard;

TEST(Lattice, RowsAreTheRowsBallsArePlacedOn) {
    for (float H : {1024.0f, 1200.0f}) {
        TraceBoard f(H);
        f.launcher();
        for (int r = 1; r <= 14; ++r) {
            f.m.levelType = LevelType::Puzzle2;
            EXPECT_EQ(latticeRowY(f.m, r), f.cellY(r)) << r;
            f.m.levelType = LevelType::Arcade;
            EXPECT_EQ(latticeRowY(f.m, r), f.arcadeRowY(r)) << r;
        }
    }
}

TEST(Lattice, RowLengthsAlternateFromTheTopRow) {
    TraceBoard f(1024);
    for (int r = 1; r <= 6; ++r) {
        f.m.newLine = 8;
        EXPECT_EQ(latticeRowHasNine(f.m, r), r % 2 == 1) << r;
        f.m.newLine = 9;
        EXPECT_EQ(latticeRowHasNine(f.m, r), r % 2 == 0) << r;
    }
}

TEST(Lattice, LevelFilePointsSnapToTheNearestCellInsideTheRow) {
    TraceBoard f(1024);
    f.launcher();
    const struct {
        Vec3 p;
        int xPos, yPos;
    } cases[] = {
        {{382, 958, 0}, 5, 1}, {{421, 890, 0}, 5, 2}, {{420, 891, 0}, 5, 2}, {{700, 958, 0}, 9, 1},
        {{30, 890, 0}, 1, 2},  {{740, 890, 0}, 8, 2}, {{263, 620, 0}, 3, 6}, {{300, 2000, 0}, 4, 1},
        {{150, 660, 0}, 2, 5}, {{150, 650, 0}, 2, 6}, // rows 5 and 6 lie at 687.8 and 620.3
    };
    for (const auto& c : cases) {
        const Vec3 s = snapToLattice(f.m, c.p);
        EXPECT_EQ(s.x, TraceBoard::cellX(c.xPos, c.yPos)) << c.p.x << "," << c.p.y;
        EXPECT_EQ(s.y, f.cellY(c.yPos)) << c.p.x << "," << c.p.y;
    }
}

TEST(Lattice, GeneratedRowsFollowTheBallsAlreadyInThem) {
    TraceBoard f(1024);
    f.m.levelType = LevelType::Arcade;
    f.m.newLine = 9; // one row has scrolled in: the top row has 8 cells
    f.launcher();
    // Row 1 scrolled in half a unit left of where a generated 8-row lies; row 3 was generated.
    f.at("ball1", 105.5f + 79 * 2, f.arcadeRowY(1));
    f.at("ball1", 106.0f + 79 * 3, f.arcadeRowY(3));
    const struct {
        Vec3 p;
        float x, y;
    } cases[] = {
        {{421, 958, 0}, 421.5f, f.arcadeRowY(1)},
        {{421, 822, 0}, 422.0f, f.arcadeRowY(3)},
        {{382, 890, 0}, 382.0f, f.arcadeRowY(2)}, // 9-rows: the level-file columns
        {{700, 958, 0}, 658.5f, f.arcadeRowY(1)},
    };
    for (const auto& c : cases) {
        const Vec3 s = snapToLattice(f.m, c.p);
        EXPECT_EQ(s.x, c.x) << c.p.x << "," << c.p.y;
        EXPECT_EQ(s.y, c.y) << c.p.x << "," << c.p.y;
    }
}

TEST(Lattice, EmptyTopRowOfAScrolledArcadeBoardUsesScrolledColumns) {
    TraceBoard f(1024);
    f.m.levelType = LevelType::Arcade;
    f.m.newLine = 9;
    f.launcher();
    EXPECT_EQ(snapToLattice(f.m, {421, 958, 0}).x, 421.5f);
    EXPECT_EQ(snapToLattice(f.m, {421, 822, 0}).x, 422.0f); // a lower empty 8-row: generated columns
}

} // namespace
} // namespace bg::GamePlayUtils

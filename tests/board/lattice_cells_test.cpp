// The cell formulas of the lattice: the level file's cells and a generated board's rows where the game has
// always put them, and every cell found again from its centre.
#include <gtest/gtest.h>

#include "board/lattice.hpp"

using namespace bg;

namespace {

struct FileCell {
    int xPos, yPos;
    float x, y; // on a stage 1024 high
};

class FileCells : public ::testing::TestWithParam<FileCell> {};

TEST_P(FileCells, LieWhereTheLevelFilePutsThem) {
    const FileCell c = GetParam();
    EXPECT_EQ(lattice::fileX(c.xPos, c.yPos), c.x);
    EXPECT_FLOAT_EQ(lattice::fileRowY(c.yPos, 1024.0f), c.y);
}

INSTANTIATE_TEST_SUITE_P(Corners, FileCells,
                         ::testing::Values(FileCell{1, 1, 66, 958}, FileCell{9, 1, 698, 958},
                                           FileCell{1, 2, 106, 890.45909f}, FileCell{8, 2, 659, 890.45909f},
                                           FileCell{5, 3, 382, 822.91818f}, FileCell{1, 11, 66, 282.5909f}));

TEST(LatticeCells, RowsOfNineAndEightAlternateFromNineAtTheTop) {
    for (int y = 1; y <= 12; ++y)
        EXPECT_EQ(lattice::rowCells(y), y % 2 == 1 ? 9 : 8) << "row " << y;
    EXPECT_EQ(lattice::fileX(lattice::rowCells(1), 1), lattice::LAST_X);
    EXPECT_EQ(lattice::fileX(lattice::rowCells(2), 2), lattice::LAST_X - 39.0f);
}

TEST(LatticeCells, AGeneratedBoardsRowsFollowTheBallHeight) {
    EXPECT_FLOAT_EQ(lattice::generatedRowY(1, 1024.0f), 957.5f);
    EXPECT_NEAR(lattice::generatedRowY(2, 1024.0f) - lattice::generatedRowY(3, 1024.0f), 68.40682f, 1e-3f);
    EXPECT_FLOAT_EQ(lattice::GENERATED_ROW_PITCH, 68.40682f);
    // A sprite twice as high: twice the pitch, its centre lower by the extra half height.
    EXPECT_FLOAT_EQ(lattice::generatedRowY(1, 1024.0f, 158.0f), 997.0f - 79.0f);
    EXPECT_NEAR(lattice::generatedRowY(1, 1024.0f, 158.0f) - lattice::generatedRowY(2, 1024.0f, 158.0f),
                2 * 68.40682f, 1e-3f);
    // On a taller stage the board hangs from the top edge.
    EXPECT_FLOAT_EQ(lattice::generatedRowY(4, 1280.0f) - lattice::generatedRowY(4, 1024.0f), 256.0f);
}

TEST(LatticeCells, TheGeneratedPlanListsTheRowsOneAfterTheOther) {
    // Six rows of 9, 8, 9, 8, 9, 8 cells: 51 in all, without a gap or an overlap.
    int expected = 0;
    for (int y = 1; y <= 6; ++y)
        for (int x = 1; x <= lattice::rowCells(y); ++x)
            EXPECT_EQ(lattice::flatIndex(x, y), expected++) << x << "," << y;
    EXPECT_EQ(expected, 51);
}

TEST(LatticeCells, EveryFileCellIsFoundAgainFromItsCentre) {
    for (float H : {1024.0f, 1280.0f, 1366.0f}) {
        const float y1 = lattice::fileRowY(1, H), pitch = y1 - lattice::fileRowY(2, H);
        for (int y = 1; y <= 12; ++y) {
            const float first = y % 2 == 1 ? lattice::NINE_ROW_FIRST_X : lattice::EIGHT_ROW_FIRST_X;
            for (int x = 1; x <= lattice::rowCells(y); ++x) {
                const float cx = lattice::fileX(x, y), cy = lattice::fileRowY(y, H);
                EXPECT_EQ(lattice::rowFrom(cy, y1, pitch), y) << x << "," << y << " H " << H;
                // A third of a ball off the centre is still the same cell.
                EXPECT_EQ(lattice::rowFrom(cy + pitch / 3, y1, pitch), y);
                EXPECT_EQ(lattice::columnFrom(cx - 26.0f, first), x - 1) << x << "," << y;
                EXPECT_EQ(lattice::columnX(lattice::columnFrom(cx + 26.0f, first), first), cx);
            }
        }
    }
}

} // namespace

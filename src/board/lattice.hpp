// lattice.hpp -- the honeycomb every ball sits on: its pitch, margins and row spacing, the distances within
// which the rules count two balls as touching, as row-mates or as on a holder, and the cell formulas: where
// a row and a column of the level file or of a generated board lie on the stage, and which row and column a
// point is nearest to. Rows count from 1 at the top, columns from 1 at the left.
#pragma once
#include <cmath>

#include "base/math.hpp"

namespace bg::lattice {

// Distance between neighbouring cells of one row, stage units.
inline constexpr int BALL_WIDTH = 79;
// BALL_WIDTH / 2 in integers: the x offset of odd rows, the level file's half ball.
inline constexpr int HALF_WIDTH = BALL_WIDTH / 2;
// Added to every x, and the gap between the stage's top edge and the top of the first row.
inline constexpr int SIDE_MARGIN = 27;
// Row spacing = half a ball's height times this.
inline constexpr float ROW_FACTOR = 1.7318182f;
// Two balls touch when their centres are strictly closer than this (BALL_WIDTH * 109 / 100 in integers).
inline constexpr int NEIGHBOUR_RADIUS = BALL_WIDTH * 109 / 100;
static_assert(NEIGHBOUR_RADIUS == 86);
// Balls whose centres differ by less than this in y share a row.
inline constexpr float ROW_TOLERANCE = 7.0f;
// A ball is in the top row when its centre is less than this below the first row's centre.
inline constexpr float TOP_ROW_SLACK = 5.0f;
// A ball covers a holder when it is less than this away on both axes.
inline constexpr float HOLDER_REACH = 4.0f;
// Where a new ball waits in the launcher: at the middle of the stage's width (768 whatever the screen; only
// the height follows its aspect) and this high above the stage's bottom edge.
inline constexpr float LAUNCHER_X = 384.0f;
inline constexpr int LAUNCHER_Y = HALF_WIDTH + 52;
static_assert(LAUNCHER_Y == 91);

// The cells of a row: odd rows hold nine, even rows eight, half a ball further right.
constexpr int rowCells(int yPos) {
    return yPos % 2 != 0 ? 9 : 8;
}

// The level file's columns, in integers: x of column xPos in row yPos.
constexpr float fileX(int xPos, int yPos) {
    return float((yPos % 2 != 0 ? HALF_WIDTH : BALL_WIDTH) + (xPos - 1) * BALL_WIDTH + SIDE_MARGIN);
}
// Where the rows' columns start: a row of nine, a row of eight, and a row of eight that scrolled in on a
// generated board (half a ball sprite, not the file's whole-unit half, right of the nine).
inline constexpr float NINE_ROW_FIRST_X = fileX(1, 1);
inline constexpr float EIGHT_ROW_FIRST_X = fileX(1, 2);
inline constexpr float SCROLLED_ROW_SHIFT = float(BALL_WIDTH) / 2.0f;
inline constexpr float SCROLLED_EIGHT_ROW_FIRST_X = NINE_ROW_FIRST_X + SCROLLED_ROW_SHIFT;
static_assert(NINE_ROW_FIRST_X == 66.0f && EIGHT_ROW_FIRST_X == 106.0f &&
              SCROLLED_EIGHT_ROW_FIRST_X == 105.5f);
// The rightmost cell centre of a row of nine.
inline constexpr float LAST_X = fileX(9, 1);

// The level file's rows, in 32-bit floats: it takes 39 for half a ball's height.
inline constexpr float FILE_HALF_HEIGHT = float(HALF_WIDTH);
constexpr float fileRowY(int yPos, float stageHeight) {
    return ((stageHeight - float(SIDE_MARGIN)) - FILE_HALF_HEIGHT) +
           (FILE_HALF_HEIGHT * -ROW_FACTOR) * float(yPos - 1);
}
// A generated (arcade) board's rows: the pitch follows the ball sprite's height, every ball frame being
// BALL_WIDTH high.
constexpr float generatedRowY(int yPos, float stageHeight, float ballHeight = float(BALL_WIDTH)) {
    return (stageHeight - float(SIDE_MARGIN)) - ballHeight / 2.0f -
           (ballHeight / 2.0f) * ROW_FACTOR * float(yPos - 1);
}
// One row of a generated board: how far a scroll moves the board down.
inline constexpr float GENERATED_ROW_PITCH = float(BALL_WIDTH) / 2.0f * ROW_FACTOR;

// Cell (xPos, yPos) in the plan of a generated board, nine and eight cells a row one after the other (ceil of
// yPos / 2 in 32-bit floats, as the plan is laid out).
inline int flatIndex(int xPos, int yPos) {
    const int half = toIntSat(std::ceil(float(yPos) * 0.5f));
    return xPos + 9 * yPos - half - 9;
}

// And back: the row nearest to a centre y, from the first row's y and the pitch of the rows...
inline int rowFrom(float y, float firstRowY, float pitch) {
    return 1 + roundToInt((firstRowY - y) / pitch);
}
// ... and the column (from 0) nearest to a centre x in a row whose columns start at firstX, and its x.
inline int columnFrom(float x, float firstX) {
    return roundToInt((x - firstX) / float(BALL_WIDTH));
}
inline float columnX(int column, float firstX) {
    return firstX + float(BALL_WIDTH) * float(column);
}

} // namespace bg::lattice

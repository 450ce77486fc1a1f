// lattice.hpp -- the cells of the current board, where a landing ball settles.
#pragma once
#include "base/math.hpp"
#include "board/board_model.hpp"

namespace bg::GamePlayUtils {

// The centre y of row `yPos` (from 1 at the top) of the board's lattice: the level-file rows in puzzle
// levels, the generated-board rows in arcade levels (scrolled rows move down by exactly one row and the new
// row enters at row 1, so these stay the rows of an arcade board).
float latticeRowY(const BoardModel& board, int yPos);
// Whether row `yPos` holds 9 cells (else 8): the top row has 9 while the next arcade row will have 8.
bool latticeRowHasNine(const BoardModel& board, int yPos);
// The cell centre nearest to `point`, its column kept inside its row. A row's columns follow the balls
// already in it (an arcade row that scrolled in sits half a unit off a generated one); an empty row uses the
// level-file columns, or those of a scrolled-in row for the top row of an arcade board with `newLine` 9.
Vec3 snapToLattice(const BoardModel& board, const Vec3& point);

} // namespace bg::GamePlayUtils

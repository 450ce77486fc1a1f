// lattice.cpp -- the board's cell centres.
#include "geometry/lattice.hpp"

#include <cmath>

#include "geometry/wall_trace.hpp"

namespace bg::GamePlayUtils {
namespace {

constexpr int kMaxRow = 64; // far below the bottom line; keeps fuzzed points from overflowing

bool fileLattice(const BoardModel& board) {
    return board.levelType == LevelType::Puzzle1 || board.levelType == LevelType::Puzzle2;
}

} // namespace

float latticeRowY(const BoardModel& game, int yPos) {
    // Generated rows take their pitch from the ball sprite's height, which is the same for every ball: the
    // launcher ball's own is not used, as it may be scaled by an effect at the time of the trace.
    if (fileLattice(game)) return lattice::fileRowY(yPos, game.stageHeight);
    return lattice::generatedRowY(yPos, game.stageHeight);
}

bool latticeRowHasNine(const BoardModel& game, int yPos) {
    const bool topHasNine = game.newLine != 9;
    return ((yPos % 2) == 1) == topHasNine;
}

Vec3 snapToLattice(const BoardModel& game, const Vec3& point) {
    const float y1 = latticeRowY(game, 1);
    const float pitch = y1 - latticeRowY(game, 2);
    int row = lattice::rowFrom(point.y, y1, pitch);
    row = row < 1 ? 1 : (row > kMaxRow ? kMaxRow : row);
    // Rounding with one pitch can be a hair off the exact rows: take the nearest of the three.
    int best = row;
    for (int r = row - 1; r <= row + 1; ++r)
        if (r >= 1 && r <= kMaxRow &&
            std::fabs(latticeRowY(game, r) - point.y) < std::fabs(latticeRowY(game, best) - point.y))
            best = r;
    row = best;
    const float rowY = latticeRowY(game, row);

    const bool nine = latticeRowHasNine(game, row);
    float first = nine ? lattice::NINE_ROW_FIRST_X : lattice::EIGHT_ROW_FIRST_X;
    if (!nine && row == 1 && !fileLattice(game) && game.newLine == 9)
        first = lattice::SCROLLED_EIGHT_ROW_FIRST_X;
    // The columns follow the first ball of the row, with the row-mate search's tolerance.
    for (Slot i = 0; i < game.size(); ++i) {
        const ModelBall& c = game.at(i);
        if (i == game.launcher || !c.alive) continue;
        if (!(std::fabs(c.y - rowY) < lattice::ROW_TOLERANCE)) continue;
        first = c.x - float(lattice::BALL_WIDTH) * float(lattice::columnFrom(c.x, first));
        break;
    }
    int col = lattice::columnFrom(point.x, first);
    const int last = lattice::rowCells(nine ? 1 : 2) - 1;
    col = col < 0 ? 0 : (col > last ? last : col);
    return {lattice::columnX(col, first), rowY, 0.0f};
}

} // namespace bg::GamePlayUtils

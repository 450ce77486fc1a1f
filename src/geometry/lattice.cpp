// lattice.cpp -- the board's cell centres.
#include "geometry/lattice.hpp"

#include <cmath>

#include "geometry/wall_trace.hpp"

namespace bg::GamePlayUtils {
namespace {

constexpr float kRowFactor = lattice::ROW_FACTOR;
constexpr float kFileHalf = 39.0f; // the level file places rows with 39 for half a ball
constexpr int kMaxRow = 64;        // far below the bottom line; keeps fuzzed points from overflowing

bool fileLattice(const BoardModel& board) {
    return board.levelType == LevelType::Puzzle1 || board.levelType == LevelType::Puzzle2;
}

// Generated rows take their pitch from the ball sprite's height: every ball frame is BALL_WIDTH high. The
// launcher ball's own height is not used, as it may be scaled by an effect at the time of the trace.
constexpr float kGeneratedHalf = float(lattice::BALL_WIDTH) / 2.0f;

} // namespace

float latticeRowY(const BoardModel& game, int yPos) {
    const float H = game.stageHeight;
    if (fileLattice(game)) return ((H - 27.0f) - kFileHalf) + (kFileHalf * -kRowFactor) * float(yPos - 1);
    return (H - 27.0f) - kGeneratedHalf - kGeneratedHalf * kRowFactor * float(yPos - 1);
}

bool latticeRowHasNine(const BoardModel& game, int yPos) {
    const bool topHasNine = game.newLine != 9;
    return ((yPos % 2) == 1) == topHasNine;
}

Vec3 snapToLattice(const BoardModel& game, const Vec3& point) {
    const float y1 = latticeRowY(game, 1);
    const float pitch = y1 - latticeRowY(game, 2);
    int row = 1 + roundToInt((y1 - point.y) / pitch);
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
    const float W = float(lattice::BALL_WIDTH);
    float first = nine ? 66.0f : 106.0f;
    if (!nine && row == 1 && !fileLattice(game) && game.newLine == 9) first = 105.5f;
    // Same tolerance as a row-mate search: balls less than 7 apart in y share a row.
    for (Slot i = 0; i < game.size(); ++i) {
        const ModelBall& c = game.at(i);
        if (i == game.launcher || !c.alive) continue;
        if (!(std::fabs(c.y - rowY) < 7.0f)) continue;
        first = c.x - W * float(roundToInt((c.x - first) / W));
        break;
    }
    int col = roundToInt((point.x - first) / W);
    const int last = nine ? 8 : 7;
    col = col < 0 ? 0 : (col > last ? last : col);
    return {first + W * float(col), rowY, 0.0f};
}

} // namespace bg::GamePlayUtils

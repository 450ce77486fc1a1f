// projection_path.hpp -- the whole path of a shot: segments chained from the launcher until one is final.
#pragma once
#include <string_view>
#include <vector>

#include "board/board_model.hpp"
#include "engine/math.hpp"
#include "geometry/shot_state.hpp"
#include "geometry/trajectory.hpp"

namespace bg::GamePlayUtils {

// A path never holds more points than this; a path that never ends is cut there.
inline constexpr int kMaxPathPoints = 100;

// What a traced path comes to.
struct TraceResult {
    std::vector<Vec3> points;          // the end of the first segment first; the launcher is not listed
    BallId touched = kNoBall;          // the last ball that replaced a wall point in any segment
    std::vector<BallId> laserVictims;  // a laser beam's balls on the last segment traced
    std::vector<BallId> waterVictims;  // a water beam's burning balls, over every segment (one per meeting)
    SegmentEnd end = SegmentEnd::NoMove; // how the last segment ended
    bool ended = false;                // a final point was reached within the limit
};

// The path of a ball of kind `shotKind` starting at `from` aimed at `target`, on `board` (whose launcher
// ball is never met). For a real shot (`forDrawingLines` false) the last point of a landing, or of a path
// cut at the limit, is the board's lattice cell where the ball settles; the bottom line and beams are left
// as traced.
TraceResult traceShot(const BoardModel& board, std::string_view shotKind, const Vec3& from, const Vec3& target,
                      bool forDrawingLines);

// The points `game.ballShoot` passes when aimed at `target`, traced on the live board: sets `lastBallTouch`
// (none when no ball was met), replaces `laserDropBalls`, appends to `waterLaserDropBalls`. A "ball14" in the
// launcher is turned to point along the aim. Without a launcher ball the path is empty.
std::vector<Vec3> getProjecPath(ShotState& game, const Vec3& target, bool forDrawingLines);

} // namespace bg::GamePlayUtils

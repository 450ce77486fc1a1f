// projection_path.hpp -- the whole path of a shot: segments chained from the launcher until one is final.
#pragma once
#include <string_view>
#include <vector>

#include "base/math.hpp"
#include "board/board_model.hpp"
#include "geometry/trajectory.hpp"

namespace bg::GamePlayUtils {

// A path never holds more points than this; a path that never ends is cut there.
inline constexpr int kMaxPathPoints = 100;

// What a traced path comes to.
struct TraceResult {
    std::vector<Vec3> points;            // the end of the first segment first; the launcher is not listed
    BallId touched = kNoBall;            // the last ball that replaced a wall point in any segment
    std::vector<BallId> laserVictims;    // a laser beam's balls on the last segment traced
    std::vector<BallId> waterVictims;    // a water beam's burning balls, over every segment (one per meeting)
    SegmentEnd end = SegmentEnd::NoMove; // how the last segment ended
    bool ended = false;                  // a final point was reached within the limit
};

// The path of a ball of kind `shotKind` starting at `from` aimed at `target`, on `board` (whose launcher
// ball is never met). For a real shot (`forDrawingLines` false) the last point of a landing, or of a path
// cut at the limit, is the board's lattice cell where the ball settles; the bottom line and beams are left
// as traced.
TraceResult traceShot(const BoardModel& board, std::string_view shotKind, const Vec3& from,
                      const Vec3& target, bool forDrawingLines);

// The length of a flight from `from` along `path`.
float flightLength(const Vec3& from, const std::vector<Vec3>& path);
// A path cut at its limit never met anything: flown, the ball would settle in the air where it was cut.
// The aim clamp keeps every aim that may be shot well inside the limit on an empty board; this is the last
// guard (a chain of rebounds between wooden blocks).
bool aimFlies(const std::vector<Vec3>& path);

} // namespace bg::GamePlayUtils

// trajectory.hpp -- one straight segment of a shot: the wall, top line or board ball it meets first, the
// snap of a landing next to the touched ball or into the top row, and the victims of a beam.
#pragma once
#include <string_view>
#include <vector>

#include "base/math.hpp"
#include "board/board_model.hpp"
#include "geometry/logic_point.hpp"

namespace bg::GamePlayUtils {

// How a traced segment ended.
enum class SegmentEnd {
    SideWall, // reflected by a side wall; the path goes on
    Top,      // the top line: a landing in the top row
    Bottom,   // the bottom line
    Ball,     // a board ball: a landing next to it (or, for a beam, the beam's stop)
    Mirror,   // a "ball9": reflected, the path goes on
    BeamLine, // a beam that ran to the top line or a side line
    NoMove,   // a direction of zero length: the path ends where it is
};

// Radius with which a real shot (not the aiming line) meets a sink, "ball11": it slips past a sink it only
// grazes.
inline constexpr float kSinkRadius = 39.0f * 0.6f;
// Distance from the touched ball's centre to the cell a landing snaps to.
inline constexpr float kSnapDistance = 78.0f;

// What one traced segment met besides its end point.
struct SegmentTrace {
    SegmentEnd end = SegmentEnd::NoMove;
    BallId touched = kNoBall;         // the ball that replaced the wall point, if any
    std::vector<BallId> laserVictims; // a laser beam's balls on this segment
};

// Traces one segment of a ball of kind `shotKind` (the model's launcher ball is never met) from
// `sourcePosition` towards `target`. `forDrawingLines` is true for the aiming line (contact points unsnapped,
// sinks met at full size, no water victims). A water beam appends the burning balls it meets to
// `waterVictims`.
LogicPoint getNextPoint(const BoardModel& board, std::string_view shotKind, const Vec3& sourcePosition,
                        const Vec3& target, bool forDrawingLines, SegmentTrace& trace,
                        std::vector<BallId>& waterVictims);

// The x of the top-row cell that a top-line hit at `x` settles in: the columns of a 9-cell top row
// (`newLine` 8) or of an 8-cell one (`newLine` 9), kept inside the row.
int snapTopRowX(int x, int newLine);

} // namespace bg::GamePlayUtils

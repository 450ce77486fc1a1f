// wall_trace.hpp -- where a moving ball meets the side walls, the top line or the bottom line.
#pragma once
#include "base/math.hpp"
#include "geometry/logic_point.hpp"

namespace bg::GamePlayUtils {

inline constexpr float kBallRadius = 39.0f; // every contact and wall test; contact means centres 78 apart
inline constexpr float kRightWall = 738.0f;
inline constexpr float kLeftWall = 30.0f;
inline constexpr float kTopMargin = 27.0f; // the top line lies this far below the stage's top edge
inline constexpr float kBottomLine = -50.0f;

// The first line that a ball of radius R, moving from `sourceTarget` towards `directionPoint`, meets with its
// centre. Side walls are not final and give the mirrored start as the next direction; the top and bottom
// lines are final; `hitTop`, when given, says whether the top line ended it. A start on or beyond a line
// counts as lying on it; a direction of zero length ends at the start (final). `top` is the top line's y.
LogicPoint getWallPoint(const Vec3& sourceTarget, const Vec3& directionPoint, float R, float top,
                        bool* hitTop = nullptr);

} // namespace bg::GamePlayUtils

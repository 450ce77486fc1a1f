// circle_contact.hpp -- where a moving ball first touches a board ball, and the rebound off a round mirror.
#pragma once
#include "base/math.hpp"
#include "geometry/logic_point.hpp"

namespace bg::GamePlayUtils {

// The contact of a ball of radius R moving from `sourceTarget` towards `directionPoint` with the ball of
// radius R centred at `testPoint` (centres 2R apart). The direction point is the rebound of
// getReflectedCirclePoint. Only a ball ahead of the start is met; a start already overlapping it touches
// it at once.
LogicPoint getCollideCirclesPoint(const Vec3& sourceTarget, const Vec3& testPoint, const Vec3& directionPoint,
                                  float R);
// The point 100 units from that contact in the direction mirrored in the line through the contact and the
// ball's centre.
LogicPoint getReflectedCirclePoint(const Vec3& sourceTarget, const Vec3& testPoint,
                                   const Vec3& directionPoint, float R);

} // namespace bg::GamePlayUtils

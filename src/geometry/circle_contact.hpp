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

// A segment's direction, worked out once for every ball the segment is tested against.
struct SegmentAim {
    float gamma = 0, cosGamma = 0, sinGamma = 0;
};
SegmentAim segmentAim(const Vec3& sourceTarget, const Vec3& directionPoint);
// getCollideCirclesPoint with the segment's direction given and the rebound left out (reflectX, reflectY 0):
// a trace meets many balls a segment and keeps one, so it asks reboundOf only for that one.
LogicPoint collideWithoutRebound(const Vec3& sourceTarget, const Vec3& testPoint, const Vec3& directionPoint,
                                 float R, const SegmentAim& aim);
// The reflectX, reflectY that getCollideCirclesPoint gives the same contact (the other fields unset).
LogicPoint reboundOf(const Vec3& sourceTarget, const Vec3& testPoint, float R, const SegmentAim& aim);

} // namespace bg::GamePlayUtils

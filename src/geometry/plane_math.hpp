// plane_math.hpp -- the small angle and distance operations every trace is built from, in 32-bit floats.
#pragma once
#include "base/math.hpp"

namespace bg::GamePlayUtils {

inline constexpr float kPi = 3.14159265358979323846f;

// Direction of the vector (u, v) in radians: atan(v / u), plus pi when u < 0. Straight up and down give
// +-pi/2; exactly to the left gives pi (a horizontal rebound must head left, not right); (0, 0) gives NaN.
float directionAngle(float u, float v);
// The same, shifted into [0, 2 pi) for the wall regions.
float wallAngle(float u, float v);

float distance(const Vec3& a, const Vec3& b);
// The angle at B of the triangle A, B, C in radians; the cosine is clamped so that near-straight
// triangles give 0 rather than NaN.
float FindAngle(const Vec3& A, const Vec3& B, const Vec3& C);
// Direction from P1 to P2 in degrees, 0 to 360.
float getAngle(const Vec3& P1, const Vec3& P2);
// The point `length` units from start towards end (z 0); NaN when the two coincide.
Vec3 GetThirdPoint(const Vec3& startPoint, const Vec3& endPoint, int length);
// A contact direction in degrees turned to the lattice: the nearest multiple of 60, exactly 30 past a
// multiple rounding down.
float snapContactAngle(float degrees);

} // namespace bg::GamePlayUtils

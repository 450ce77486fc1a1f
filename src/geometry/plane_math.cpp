// plane_math.cpp -- angle and distance operations of the shot geometry.
#include "geometry/plane_math.hpp"

#include <cmath>

#include "geometry/steady_trig.hpp"

namespace bg::GamePlayUtils {

// atan covers only the right half-plane, so adding pi for the left half gives results from -pi/2
// up to 3 pi/2: (-1, -1) gives 5 pi/4, not the -3 pi/4 of atan2.
float directionAngle(float u, float v) {
    if (u == 0.0f) {
        if (v > 0.0f) return kPi / 2.0f;
        if (v < 0.0f) return -kPi / 2.0f;
        return std::nanf("");
    }
    if (u < 0.0f && v == 0.0f) return kPi;
    float a = steady::atan(v / u);
    if (u < 0.0f) a += kPi;
    return a;
}

float wallAngle(float u, float v) {
    float a = directionAngle(u, v);
    // Only directions that point down and not left come out negative: (1, -1) turns from -pi/4
    // into 7 pi/4.
    if (u >= 0.0f && v < 0.0f) a += 2.0f * kPi;
    return a;
}

float distance(const Vec3& a, const Vec3& b) {
    return distance2d(a.x, a.y, b.x, b.y);
}

float FindAngle(const Vec3& A, const Vec3& B, const Vec3& C) {
    const float ab = distance(A, B), bc = distance(B, C), ac = distance(A, C);
    // Law of cosines: sides 3 and 4 meeting at B with 5 opposite give cosine 0, a right angle.
    const float cosine = (ab * ab + bc * bc - ac * ac) / (2.0f * ab * bc);
    return steady::acos(clampUnit(cosine));
}

float getAngle(const Vec3& P1, const Vec3& P2) {
    float a = steady::atan2(P2.y - P1.y, P2.x - P1.x) * 180.0f / kPi;
    if (a < 0.0f) a += 360.0f;
    if (a > 360.0f) a -= 360.0f;
    return a;
}

Vec3 GetThirdPoint(const Vec3& startPoint, const Vec3& endPoint, int length) {
    const float L = distance(startPoint, endPoint);
    const float len = float(length);
    const float ox = std::fabs(startPoint.x - endPoint.x) / L * len;
    const float oy = std::fabs(startPoint.y - endPoint.y) / L * len;
    return {endPoint.x >= startPoint.x ? startPoint.x + ox : startPoint.x - ox,
            endPoint.y >= startPoint.y ? startPoint.y + oy : startPoint.y - oy, 0.0f};
}

// fmod keeps the sign of its argument, so the rounding holds for angles from 0 up, as getAngle
// gives: 100 becomes 120, and 340 becomes 360 rather than 0.
float snapContactAngle(float degrees) {
    float m = std::floor(degrees / 60.0f) * 60.0f;
    if (std::fmod(degrees, 60.0f) > 30.0f) m += 60.0f;
    return m;
}

} // namespace bg::GamePlayUtils

// wall_trace.cpp -- the wall, top and bottom lines of a ball's segment.
#include "geometry/wall_trace.hpp"

#include <cmath>

#include "geometry/plane_math.hpp"
#include "geometry/steady_trig.hpp"

namespace bg::GamePlayUtils {
namespace {

// atan(num / den) of a corner seen from the start; a start on the wall line (den 0) sees the corner
// straight up or down instead of dividing by zero.
float cornerAngle(float num, float den) {
    if (den > 0.0f) return steady::atan(num / den);
    return num > 0.0f ? kPi / 2.0f : 0.0f;
}

LogicPoint make(float x, float y, float rx, float ry, bool isFinal) {
    return {toIntSat(x), toIntSat(y), true, isFinal, toIntSat(rx), toIntSat(ry)};
}

} // namespace

LogicPoint getWallPoint(const Vec3& sourceTarget, const Vec3& directionPoint, float R, float top,
                        bool* hitTop) {
    if (hitTop) *hitTop = false;
    const float sx = sourceTarget.x, sy = sourceTarget.y;
    const float px = directionPoint.x, py = directionPoint.y;
    const float dx = px - sx, dy = py - sy;

    if (!(std::isfinite(dx) && std::isfinite(dy)) || (dx == 0.0f && dy == 0.0f))
        return make(sx, sy, 0.0f, 0.0f, true);

    // Distances from the start to the lines the centre stops at; a start past a line lies on it.
    const float b = std::fmax(top - sy - R, 0.0f);
    const float cR = std::fmax(kRightWall - sx - R, 0.0f);
    const float cL = std::fmax(sx - kLeftWall - R, 0.0f);
    const float bb = std::fmax(sy + 50.0f - R, 0.0f);

    const auto rightWall = [&] {
        const float yH = sy + dy * cR / dx;
        return make(kRightWall - R, yH, sx, 2.0f * yH - sy, false);
    };
    const auto leftWall = [&] {
        const float yH = sy + dy * cL / (sx - px);
        return make(R + kLeftWall, yH, sx, 2.0f * yH - sy, false);
    };
    const auto topHit = [&] {
        if (hitTop) *hitTop = true;
        const float xH = sx + dx * b / dy;
        return make(xH, top - R, 2.0f * xH - sx, sy, true);
    };
    const auto bottomHit = [&] {
        const float xH = sx - dx * bb / dy;
        return make(xH, R + kBottomLine, 2.0f * xH - sx, sy, true);
    };

    // Axis-parallel directions go to the line they face (the region test below would divide by zero).
    if (dy == 0.0f) return dx > 0.0f ? rightWall() : leftWall();
    if (dx == 0.0f) return dy > 0.0f ? topHit() : bottomHit();

    const float a1 = cornerAngle(b, cR);  // top-right corner
    const float a2 = cornerAngle(b, cL);  // top-left
    const float a3 = cornerAngle(bb, cL); // bottom-left
    const float a4 = cornerAngle(bb, cR); // bottom-right
    const float e = wallAngle(dx, dy);

    if (0.0f < e && e < a1) return rightWall();
    if (a1 <= e && e <= kPi - a2) return topHit();
    if (kPi - a2 < e && e < kPi + a3) return leftWall();
    if (kPi + a3 <= e && e < 2.0f * kPi - a4) return bottomHit();
    if (2.0f * kPi - a4 <= e && e <= 2.0f * kPi) return rightWall();
    // Only float edge cases land here (e.g. an angle a hair above 2 pi): the nearest side decides.
    return dx > 0.0f ? rightWall() : leftWall();
}

} // namespace bg::GamePlayUtils

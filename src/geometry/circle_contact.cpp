// circle_contact.cpp -- contacts between the moving ball and a board ball.
#include "geometry/circle_contact.hpp"

#include <cmath>

#include "geometry/plane_math.hpp"
#include "geometry/steady_trig.hpp"

namespace bg::GamePlayUtils {
namespace {

struct Contact {
    bool hit = false;
    float kx = 0, ky = 0; // the moving ball's centre at the contact
    float d = 0, beta = 0, gamma = 0;
};

Contact contactOf(const Vec3& s, const Vec3& c, const Vec3& p, float R) {
    Contact k;
    k.d = distance(s, c);
    k.beta = directionAngle(c.x - s.x, c.y - s.y);
    k.gamma = directionAngle(p.x - s.x, p.y - s.y);
    const float delta = k.gamma - k.beta;
    const float cd = steady::cos(delta);
    const float D = 4.0f * R * R + k.d * k.d * cd * cd - k.d * k.d;
    // A ball beside or behind the direction is never met, and NaN (a zero direction) fails here too.
    if (!(D >= 0.0f) || !(cd > 0.0f)) return k;
    // A start that already overlaps the ball (a truncated rebound point) touches it where it stands.
    const float t = std::fmax(k.d * cd - std::sqrt(D), 0.0f);
    k.hit = true;
    k.kx = s.x + t * steady::cos(k.gamma);
    k.ky = s.y + t * steady::sin(k.gamma);
    return k;
}

// The rebound point of a contact.
LogicPoint reflectedFrom(const Contact& k, float R) {
    if (!k.hit) return {};
    // The cosine is clamped: a head-on hit rounds a hair above 1 in 32-bit floats.
    const float alpha = steady::acos(clampUnit(k.d * steady::sin(k.gamma - k.beta) / (2.0f * R)));
    const float turn = kPi - k.gamma - 2.0f * alpha;
    return {toIntSat(k.kx - 100.0f * steady::cos(turn)),
            toIntSat(k.ky + 100.0f * steady::sin(turn)),
            true,
            false,
            0,
            0};
}

} // namespace

LogicPoint getReflectedCirclePoint(const Vec3& sourceTarget, const Vec3& testPoint,
                                   const Vec3& directionPoint, float R) {
    return reflectedFrom(contactOf(sourceTarget, testPoint, directionPoint, R), R);
}

LogicPoint getCollideCirclesPoint(const Vec3& sourceTarget, const Vec3& testPoint, const Vec3& directionPoint,
                                  float R) {
    const Contact k = contactOf(sourceTarget, testPoint, directionPoint, R);
    if (!k.hit) return {};
    LogicPoint out;
    out.x = toIntSat(k.kx);
    out.y = toIntSat(k.ky);
    // The rebound of the same contact (worked out once: the trace meets many balls a shot).
    const LogicPoint rebound = reflectedFrom(k, R);
    out.reflectX = rebound.x;
    out.reflectY = rebound.y;

    const float sx = sourceTarget.x, sy = sourceTarget.y, px = directionPoint.x, py = directionPoint.y;
    const float X = float(out.x), Y = float(out.y);
    const bool behind =
        (X < sx && sx < px) || (px < sx && sx < X) || (Y < sy && sy < py) || (py < sy && sy < Y);
    out.validPoint =
        k.d * steady::sin(FindAngle(testPoint, sourceTarget, directionPoint)) < 2.0f * R && !behind;
    out.isFinal = false;
    return out;
}

} // namespace bg::GamePlayUtils

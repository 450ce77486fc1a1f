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

Contact contactOf(const Vec3& s, const Vec3& c, float R, const SegmentAim& aim) {
    Contact k;
    k.d = distance(s, c);
    k.beta = directionAngle(c.x - s.x, c.y - s.y);
    k.gamma = aim.gamma;
    const float delta = k.gamma - k.beta;
    const float cd = steady::cos(delta);
    const float D = 4.0f * R * R + k.d * k.d * cd * cd - k.d * k.d;
    // A ball beside or behind the direction is never met, and NaN (a zero direction) fails here too.
    if (!(D >= 0.0f) || !(cd > 0.0f)) return k;
    // A start that already overlaps the ball (a truncated rebound point) touches it where it stands.
    const float t = std::fmax(k.d * cd - std::sqrt(D), 0.0f);
    k.hit = true;
    k.kx = s.x + t * aim.cosGamma;
    k.ky = s.y + t * aim.sinGamma;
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

// The contact point and whether it counts, without the rebound.
LogicPoint contactPoint(const Contact& k, const Vec3& sourceTarget, const Vec3& testPoint,
                        const Vec3& directionPoint, float R) {
    LogicPoint out;
    out.x = toIntSat(k.kx);
    out.y = toIntSat(k.ky);
    const float sx = sourceTarget.x, sy = sourceTarget.y, px = directionPoint.x, py = directionPoint.y;
    const float X = float(out.x), Y = float(out.y);
    const bool behind =
        (X < sx && sx < px) || (px < sx && sx < X) || (Y < sy && sy < py) || (py < sy && sy < Y);
    out.validPoint =
        k.d * steady::sin(FindAngle(testPoint, sourceTarget, directionPoint)) < 2.0f * R && !behind;
    out.isFinal = false;
    return out;
}

} // namespace

SegmentAim segmentAim(const Vec3& sourceTarget, const Vec3& directionPoint) {
    SegmentAim a;
    a.gamma = directionAngle(directionPoint.x - sourceTarget.x, directionPoint.y - sourceTarget.y);
    a.cosGamma = steady::cos(a.gamma);
    a.sinGamma = steady::sin(a.gamma);
    return a;
}

LogicPoint getReflectedCirclePoint(const Vec3& sourceTarget, const Vec3& testPoint,
                                   const Vec3& directionPoint, float R) {
    return reflectedFrom(contactOf(sourceTarget, testPoint, R, segmentAim(sourceTarget, directionPoint)), R);
}

LogicPoint getCollideCirclesPoint(const Vec3& sourceTarget, const Vec3& testPoint, const Vec3& directionPoint,
                                  float R) {
    const Contact k = contactOf(sourceTarget, testPoint, R, segmentAim(sourceTarget, directionPoint));
    if (!k.hit) return {};
    LogicPoint out = contactPoint(k, sourceTarget, testPoint, directionPoint, R);
    // The rebound of the same contact (worked out once: no second search for it).
    const LogicPoint rebound = reflectedFrom(k, R);
    out.reflectX = rebound.x;
    out.reflectY = rebound.y;
    return out;
}

LogicPoint collideWithoutRebound(const Vec3& sourceTarget, const Vec3& testPoint, const Vec3& directionPoint,
                                 float R, const SegmentAim& aim) {
    const Contact k = contactOf(sourceTarget, testPoint, R, aim);
    if (!k.hit) return {};
    return contactPoint(k, sourceTarget, testPoint, directionPoint, R);
}

LogicPoint reboundOf(const Vec3& sourceTarget, const Vec3& testPoint, float R, const SegmentAim& aim) {
    const LogicPoint r = reflectedFrom(contactOf(sourceTarget, testPoint, R, aim), R);
    LogicPoint out;
    out.reflectX = r.x;
    out.reflectY = r.y;
    return out;
}

} // namespace bg::GamePlayUtils

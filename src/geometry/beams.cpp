// beams.cpp -- beam ends and beam victims.
#include "geometry/beams.hpp"

#include <cmath>

#include "board/kinds.hpp"
#include "geometry/plane_math.hpp"
#include "geometry/ray_reach.hpp"
#include "geometry/steady_trig.hpp"
#include "geometry/wall_trace.hpp"

namespace bg::GamePlayUtils {

// Finds where the beam crosses the top line and the side line it heads for, by similar triangles,
// and keeps the nearer crossing. From (384, 100) towards (484, 200) with T at 997, the top is
// crossed at x 1281 and the right wall, 738, at y 454, so the wall wins.
LogicPoint getWallPointLaser(const Vec3& sourceTarget, const Vec3& directionPoint, float T) {
    const float sx = sourceTarget.x, sy = sourceTarget.y, px = directionPoint.x, py = directionPoint.y;
    const float inf = INFINITY;
    // Infinity marks a line that is not met, so it loses the comparison of distances; a beam
    // straight up keeps only the top crossing.
    Vec3 topC{inf, inf, 0}, wallC{inf, inf, 0};
    if (px > sx) {
        if (py > sy) topC = {sx + (px - sx) * (T - sy) / (py - sy), T, 0};
        wallC = {kRightWall, sy + (kRightWall - sx) * (py - sy) / (px - sx), 0};
    } else {
        if (py > sy) topC = {sx - (sx - px) * (T - sy) / (py - sy), T, 0};
        if (px < sx) wallC = {kLeftWall, sy + (sx - kLeftWall) * (py - sy) / (sx - px), 0};
    }
    const float topD = distance(sourceTarget, topC), wallD = distance(sourceTarget, wallC);
    Vec3 end = topD < wallD ? topC : wallC;
    // Neither line lies ahead (no direction, or straight down): the beam has no length.
    if (!std::isfinite(end.x) || !std::isfinite(end.y)) end = sourceTarget;
    return {toIntSat(end.x), toIntSat(end.y), true, false, 0, 0};
}

LogicPoint getLaserPoint(const Vec3& p1, const Vec3& p2, const Vec3& p3, float R) {
    const float reach = kBeamReach * R;
    const float d = distance(p1, p2);
    const float beta = directionAngle(p2.x - p1.x, p2.y - p1.y);
    const float gamma = directionAngle(p3.x - p1.x, p3.y - p1.y);
    const float cd = steady::cos(gamma - beta);
    // The squared reach less the squared distance of p2 from the beam's line. With R 40, d 100 and
    // 30 degrees between the two directions, that is 2704 - 2500 = 204, so the circle is just met.
    const float D = reach * reach + d * d * cd * cd - d * d;
    LogicPoint out;
    out.isFinal = true;
    // A beam that only grazes the circle counts as a miss, and so does the NaN of a zero
    // direction.
    if (!(D > 0.0f)) return out;
    const float root = std::sqrt(D);
    // A circle that the beam left behind it is not on the beam.
    if (!(d * cd + root > 0.0f)) return out;
    const float t = std::fmax(d * cd - root, 0.0f);
    out.x = toIntSat(p1.x + t * steady::cos(gamma));
    out.y = toIntSat(p1.y + t * steady::sin(gamma));
    out.validPoint = true;
    out.isFinal = false;
    return out;
}

void collectBeamVictims(const BoardModel& m, std::string_view shotKind, const Vec3& s, const Vec3& p,
                        float reach, bool forDrawingLines, std::vector<BallId>& laserVictims,
                        std::vector<BallId>& waterVictims) {
    const bool laser = shotKind == kinds::LASER;
    const bool water = shotKind == kinds::WATER_LASER && !forDrawingLines;
    if (!laser && !water) return;
    const RayReach ray(s, p);
    for (Slot i = 0; i < m.size(); ++i) {
        const ModelBall& b = m.at(i);
        if (i == m.launcher || !b.alive) continue;
        // The radius must agree with the one getLaserPoint uses, or balls it would accept could be
        // dropped here.
        if (ray.missed(b.x, b.y, kBeamReach * kBallRadius, reach)) continue;
        const LogicPoint l = getLaserPoint(s, Vec3{b.x, b.y, 0}, p, kBallRadius);
        if (!l.validPoint) continue;
        // Measured to the truncated entry point; a ball entered exactly at the end is left out.
        if (!(distance(s, Vec3{float(l.x), float(l.y), 0}) < reach)) continue;
        if (laser && b.kind != kinds::SINK && b.kind != kinds::BURNING) laserVictims.push_back(b.id);
        if (water && b.kind == kinds::BURNING) waterVictims.push_back(b.id);
    }
}

} // namespace bg::GamePlayUtils

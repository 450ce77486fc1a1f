// trajectory.cpp -- tracing one segment of a shot.
#include "geometry/trajectory.hpp"

#include <cmath>

#include "board/game_play_utils.hpp"
#include "geometry/ball_kind.hpp"
#include "geometry/beams.hpp"
#include "geometry/circle_contact.hpp"
#include "geometry/plane_math.hpp"
#include "geometry/ray_reach.hpp"
#include "geometry/steady_trig.hpp"
#include "geometry/wall_trace.hpp"

namespace bg::GamePlayUtils {

int snapTopRowX(int x, int newLine) {
    const int W = BoardState::BALL_WIDTH;
    // An 8-cell top row's cells lie half a ball right of a 9-cell row's: its columns start there too.
    const bool eight = newLine == 9;
    int k = (x - (eight ? 66 : 27)) / W;
    const int last = eight ? 7 : 8;
    k = k < 0 ? 0 : (k > last ? last : k);
    return W * k + (eight ? 105 : 66);
}

LogicPoint getNextPoint(ShotState& game, const Vec3& sourcePosition, const Vec3& target, bool forDrawingLines,
                        SegmentEnd* end) {
    game.laserDropBalls.clear();
    const Sprite* shooter = game.ballShoot.get();
    const std::string_view shot = kindOf(shooter);
    const bool laser = shot == "ball14", water = shot == "ball17", beam = laser || water;
    const Vec3 s{sourcePosition.x, sourcePosition.y, 0};
    Vec3 p{target.x, target.y, 0};
    SegmentEnd how;

    const float dx = p.x - s.x, dy = p.y - s.y;
    if (!(std::isfinite(dx) && std::isfinite(dy) && std::isfinite(s.x) && std::isfinite(s.y)) ||
        (dx == 0.0f && dy == 0.0f)) {
        lastHitTop = false;
        if (end) *end = SegmentEnd::NoMove;
        return {toIntSat(s.x), toIntSat(s.y), true, true, 0, 0};
    }

    // A ball that starts on a side wall heading into it rebounds at once: the wall line formula has no
    // length to work with there.
    if (!beam) {
        const float right = kRightWall - kBallRadius, left = kLeftWall + kBallRadius;
        if ((s.x >= right && p.x > s.x) || (s.x <= left && p.x < s.x)) p.x = 2.0f * s.x - p.x;
    }

    LogicPoint best;
    if (beam) {
        best = getWallPointLaser(s, p);
        how = SegmentEnd::BeamLine;
    } else {
        best = getWallPoint(s, p, kBallRadius);
        how = lastHitTop ? SegmentEnd::Top : (best.isFinal ? SegmentEnd::Bottom : SegmentEnd::SideWall);
        if (lastHitTop && !forDrawingLines) best.x = snapTopRowX(best.x, game.newLine);
    }

    const RayReach ray(s, p);
    // The largest circle about a ball's centre that the shot can meet: centres 2R apart, or a beam's reach.
    const float reach = beam ? kBeamReach * kBallRadius : 2.0f * kBallRadius;
    float bestDistance = distance(s, Vec3{float(best.x), float(best.y), 0});
    for (const SpriteRef& b : game.balls) {
        if (!b || b.get() == shooter || !b->alive()) continue;
        const Vec3 centre = b->position();
        if (ray.missed(centre.x, centre.y, reach, bestDistance)) continue;
        const std::string_view kind = kindOf(b.get());
        LogicPoint c;
        if (beam) {
            c = getLaserPoint(s, centre, p, kBallRadius);
        } else {
            const float R = (!forDrawingLines && kind == "ball11") ? kSinkRadius : kBallRadius;
            c = getCollideCirclesPoint(s, centre, p, R);
        }
        if (!c.validPoint) continue;
        // Strictly nearer: of two equally near contacts the ball earlier in the list stays.
        if (!(distance(s, Vec3{float(c.x), float(c.y), 0}) < bestDistance)) continue;
        if (laser && kind != "ball13" && kind != "ball9") continue;
        if (water && kind == "ball18") continue;

        const bool mirror = kind == "ball9";
        game.lastBallTouch = b;
        best.isFinal = !mirror;
        how = mirror && !beam ? SegmentEnd::Mirror : SegmentEnd::Ball;
        if (!beam && !mirror && !forDrawingLines) {
            const float a = getAngle(centre, Vec3{float(c.x), float(c.y), 0});
            const float m = snapContactAngle(a) * kPi / 180.0f;
            best.x = toIntSat(centre.x + kSnapDistance * steady::cos(m));
            best.y = toIntSat(centre.y + kSnapDistance * steady::sin(m));
        } else {
            best.x = c.x;
            best.y = c.y;
        }
        best.validPoint = c.validPoint;
        best.reflectX = c.reflectX;
        best.reflectY = c.reflectY;
        bestDistance = distance(s, Vec3{float(best.x), float(best.y), 0});
    }

    if (beam) {
        collectBeamVictims(game, s, p, distance(s, Vec3{float(best.x), float(best.y), 0}), forDrawingLines);
        best.isFinal = true;
    }
    if (end) *end = how;
    return best;
}

} // namespace bg::GamePlayUtils

// trajectory.cpp -- tracing one segment of a shot.
#include "geometry/trajectory.hpp"

#include <cmath>
#include <limits>

#include "board/kinds.hpp"
#include "geometry/beams.hpp"
#include "geometry/circle_contact.hpp"
#include "geometry/plane_math.hpp"
#include "geometry/ray_reach.hpp"
#include "geometry/steady_trig.hpp"
#include "geometry/wall_trace.hpp"

namespace bg::GamePlayUtils {

int snapTopRowX(int x, int newLine) {
    const int W = lattice::BALL_WIDTH;
    // An 8-cell top row's cells lie half a ball right of a 9-cell row's: its columns start there too (in
    // whole units, 105 and 66), and each column reaches half a ball to the left of its centre.
    const bool eight = newLine == 9;
    const int first = eight ? int(lattice::SCROLLED_EIGHT_ROW_FIRST_X) : int(lattice::NINE_ROW_FIRST_X);
    int k = (x - (first - lattice::HALF_WIDTH)) / W;
    const int last = lattice::rowCells(eight ? 2 : 1) - 1;
    k = k < 0 ? 0 : (k > last ? last : k);
    return W * k + first;
}

LogicPoint getNextPoint(const BoardModel& board, std::string_view shot, const Vec3& sourcePosition,
                        const Vec3& target, bool forDrawingLines, SegmentTrace& trace,
                        std::vector<BallId>& waterVictims) {
    trace.laserVictims.clear();
    trace.touched = kNoBall;
    const bool laser = shot == kinds::LASER, water = shot == kinds::WATER_LASER, beam = laser || water;
    const float top = board.stageHeight - kTopMargin;
    const Vec3 s{sourcePosition.x, sourcePosition.y, 0};
    Vec3 p{target.x, target.y, 0};
    SegmentEnd how;

    const float dx = p.x - s.x, dy = p.y - s.y;
    if (!(std::isfinite(dx) && std::isfinite(dy) && std::isfinite(s.x) && std::isfinite(s.y)) ||
        (dx == 0.0f && dy == 0.0f)) {
        trace.end = SegmentEnd::NoMove;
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
        best = getWallPointLaser(s, p, top);
        how = SegmentEnd::BeamLine;
    } else {
        bool hitTop = false;
        best = getWallPoint(s, p, kBallRadius, top, &hitTop);
        how = hitTop ? SegmentEnd::Top : (best.isFinal ? SegmentEnd::Bottom : SegmentEnd::SideWall);
        if (hitTop && !forDrawingLines) best.x = snapTopRowX(best.x, board.newLine);
    }

    const RayReach ray(s, p);
    // The largest circle about a ball's centre that the shot can meet: centres 2R apart, or a beam's reach.
    const float reach = beam ? kBeamReach * kBallRadius : 2.0f * kBallRadius;
    float bestDistance = distance(s, Vec3{float(best.x), float(best.y), 0});
    // Where the shot meets what it ends at (the wall point or the contact point, before any snap), and the
    // first sink the flight reaches on the way: a real shot that reaches a sink is swallowed by it, even
    // where a ball farther along snaps to a cell that lies nearer (beside or in the sink's own cell).
    float chosenContact = bestDistance;
    const bool swallowing = !beam && !forDrawingLines;
    Slot sink = kNoSlot;
    LogicPoint sinkContact;
    float sinkDistance = 0;
    // The segment's direction, once for all the balls; the ball whose contact is kept has its rebound worked
    // out after the loop (the only one the path needs).
    const SegmentAim aim = segmentAim(s, p);
    Slot rebounding = kNoSlot;
    for (Slot i = 0; i < board.size(); ++i) {
        const ModelBall& b = board.at(i);
        if (i == board.launcher || !b.alive) continue;
        const Vec3 centre{b.x, b.y, 0};
        const std::string_view kind = b.kind;
        const bool isSink = swallowing && kind == kinds::SINK;
        if (ray.missed(centre.x, centre.y, reach, isSink ? std::numeric_limits<float>::max() : bestDistance))
            continue;
        LogicPoint c;
        if (beam) {
            c = getLaserPoint(s, centre, p, kBallRadius);
        } else {
            c = collideWithoutRebound(s, centre, p, isSink ? kSinkRadius : kBallRadius, aim);
        }
        if (!c.validPoint) continue;
        const float contact = distance(s, Vec3{float(c.x), float(c.y), 0});
        if (isSink && (sink == kNoSlot || contact < sinkDistance)) {
            sink = i;
            sinkContact = c;
            sinkDistance = contact;
        }
        // Strictly nearer: of two equally near contacts the ball earlier in the list stays.
        if (!(contact < bestDistance)) continue;
        if (laser && kind != kinds::DRY_WOOD && kind != kinds::WOODEN_BLOCK) continue;
        if (water && kind == kinds::BURNING) continue;

        const bool mirror = kind == kinds::WOODEN_BLOCK;
        trace.touched = b.id;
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
        rebounding = beam ? kNoSlot : i;
        bestDistance = distance(s, Vec3{float(best.x), float(best.y), 0});
        chosenContact = contact;
    }
    if (sink != kNoSlot && sinkDistance < chosenContact && trace.touched != board.at(sink).id) {
        const Vec3 centre{board.at(sink).x, board.at(sink).y, 0};
        const float m =
            snapContactAngle(getAngle(centre, Vec3{float(sinkContact.x), float(sinkContact.y), 0})) * kPi /
            180.0f;
        trace.touched = board.at(sink).id;
        best.x = toIntSat(centre.x + kSnapDistance * steady::cos(m));
        best.y = toIntSat(centre.y + kSnapDistance * steady::sin(m));
        best.validPoint = sinkContact.validPoint;
        best.isFinal = true;
        best.reflectX = sinkContact.reflectX;
        best.reflectY = sinkContact.reflectY;
        rebounding = sink;
        how = SegmentEnd::Ball;
    }
    if (rebounding != kNoSlot) {
        const ModelBall& b = board.at(rebounding);
        const bool isSink = swallowing && std::string_view(b.kind) == kinds::SINK;
        const LogicPoint r = reboundOf(s, Vec3{b.x, b.y, 0}, isSink ? kSinkRadius : kBallRadius, aim);
        best.reflectX = r.reflectX;
        best.reflectY = r.reflectY;
    }

    if (beam) {
        collectBeamVictims(board, shot, s, p, distance(s, Vec3{float(best.x), float(best.y), 0}),
                           forDrawingLines, trace.laserVictims, waterVictims);
        best.isFinal = true;
    }
    trace.end = how;
    return best;
}

} // namespace bg::GamePlayUtils

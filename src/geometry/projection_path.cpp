// projection_path.cpp -- chaining the segments of a shot.
#include "geometry/projection_path.hpp"

#include "geometry/beams.hpp"
#include "geometry/lattice.hpp"
#include "geometry/plane_math.hpp"

namespace bg::GamePlayUtils {

float flightLength(const Vec3& from, const std::vector<Vec3>& path) {
    float length = 0;
    Vec3 at = from;
    for (const Vec3& p : path) {
        length += distance(at, p);
        at = p;
    }
    return length;
}

bool aimFlies(const std::vector<Vec3>& path) {
    // A path whose final point is exactly the hundredth is refused too, since only the count is
    // looked at.
    return path.size() < std::size_t(kMaxPathPoints);
}

TraceResult traceShot(const BoardModel& board, std::string_view shotKind, const Vec3& from,
                      const Vec3& target, bool forDrawingLines) {
    TraceResult r;
    const bool beam = isBeamKind(shotKind);
    Vec3 s = from;
    Vec3 p = target;
    SegmentTrace seg;
    r.points.reserve(8);
    for (int i = 0; i < kMaxPathPoints; ++i) {
        const LogicPoint q = getNextPoint(board, shotKind, s, p, forDrawingLines, seg, r.waterVictims);
        // Kept from an earlier segment when this one touched no ball, whereas the laser victims
        // and the end are overwritten each time; water victims build up in the list passed to the
        // call.
        if (seg.touched != kNoBall) r.touched = seg.touched;
        r.laserVictims = seg.laserVictims;
        r.end = seg.end;
        r.points.push_back({float(q.x), float(q.y), 0.0f});
        // The next segment starts from the truncated point, not from the exact crossing.
        s = {float(q.x), float(q.y), 0.0f};
        p = {float(q.reflectX), float(q.reflectY), 0.0f};
        if (q.isFinal) {
            r.ended = true;
            break;
        }
    }

    // Where the ball settles: the cell of the board's lattice that the traced landing points to.
    const bool landing = !r.ended || r.end == SegmentEnd::Top || r.end == SegmentEnd::Ball;
    // Done after the loop because only the last point is a resting place; the rebounds before it
    // stay as traced, and an aiming line keeps its raw end.
    if (!forDrawingLines && !beam && landing && !r.points.empty())
        r.points.back() = snapToLattice(board, r.points.back());
    return r;
}

} // namespace bg::GamePlayUtils

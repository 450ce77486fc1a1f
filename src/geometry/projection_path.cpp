// projection_path.cpp -- chaining the segments of a shot.
#include "geometry/projection_path.hpp"

#include "board/board_snapshot.hpp"
#include "geometry/ball_kind.hpp"
#include "geometry/beams.hpp"
#include "geometry/lattice.hpp"
#include "geometry/plane_math.hpp"

namespace bg::GamePlayUtils {

TraceResult traceShot(const BoardModel& board, std::string_view shotKind, const Vec3& from, const Vec3& target,
                      bool forDrawingLines) {
    TraceResult r;
    const bool beam = isBeamKind(shotKind);
    Vec3 s = from;
    Vec3 p = target;
    SegmentTrace seg;
    r.points.reserve(8);
    for (int i = 0; i < kMaxPathPoints; ++i) {
        const LogicPoint q = getNextPoint(board, shotKind, s, p, forDrawingLines, seg, r.waterVictims);
        if (seg.touched != kNoBall) r.touched = seg.touched;
        r.laserVictims = seg.laserVictims;
        r.end = seg.end;
        r.points.push_back({float(q.x), float(q.y), 0.0f});
        s = {float(q.x), float(q.y), 0.0f};
        p = {float(q.reflectX), float(q.reflectY), 0.0f};
        if (q.isFinal) {
            r.ended = true;
            break;
        }
    }

    // Where the ball settles: the cell of the board's lattice that the traced landing points to.
    const bool landing = !r.ended || r.end == SegmentEnd::Top || r.end == SegmentEnd::Ball;
    if (!forDrawingLines && !beam && landing && !r.points.empty()) r.points.back() = snapToLattice(board, r.points.back());
    return r;
}

std::vector<Vec3> getProjecPath(ShotState& game, const Vec3& target, bool forDrawingLines) {
    game.lastBallTouch = nullptr;
    const SpriteRef shooter = game.ballShoot;
    if (!shooter || !shooter->alive()) return {};
    const BoardSnapshot snap = snapshotBoard(game);
    const std::string_view kind = kindOf(shooter.get());
    TraceResult r = traceShot(snap.model, kind, shooter->position(), target, forDrawingLines);
    game.lastBallTouch = snap.sprite(r.touched);
    game.laserDropBalls = snap.spritesOf(r.laserVictims);
    for (const SpriteRef& w : snap.spritesOf(r.waterVictims)) game.waterLaserDropBalls.push_back(w);
    if (r.ended && kind == "ball14")
        if (SceneObject* o = shooter->gameObject()) o->localRotation = getAngle(shooter->position(), target) + 128.0f;
    return std::move(r.points);
}

} // namespace bg::GamePlayUtils

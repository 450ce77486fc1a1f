// projection_path.cpp -- chaining the segments of a shot.
#include "geometry/projection_path.hpp"

#include "geometry/ball_kind.hpp"
#include "geometry/beams.hpp"
#include "geometry/lattice.hpp"
#include "geometry/plane_math.hpp"
#include "geometry/trajectory.hpp"

namespace bg::GamePlayUtils {

std::vector<Vec3> getProjecPath(ShotState& game, const Vec3& target, bool forDrawingLines) {
    // Cleared before the launcher check, so even an empty path leaves no touched ball from an
    // earlier trace.
    game.lastBallTouch = nullptr;
    std::vector<Vec3> path;
    const SpriteRef shooter = game.ballShoot;
    if (!shooter || !shooter->alive()) return path;
    const bool beam = isBeamKind(kindOf(shooter.get()));

    Vec3 s = shooter->position();
    Vec3 p = target;
    SegmentEnd how = SegmentEnd::NoMove;
    bool ended = false;
    path.reserve(8);
    for (int i = 0; i < kMaxPathPoints; ++i) {
        // The variable how is overwritten by each segment, so after the loop it describes the last
        // one.
        const LogicPoint q = getNextPoint(game, s, p, forDrawingLines, &how);
        path.push_back({float(q.x), float(q.y), 0.0f});
        // The next segment starts from the same truncated point that the path stores, so trace and
        // path stay in step.
        s = {float(q.x), float(q.y), 0.0f};
        p = {float(q.reflectX), float(q.reflectY), 0.0f};
        if (q.isFinal) {
            ended = true;
            // Turned by the original aim, not by the last segment, and also when only drawing
            // lines.
            if (kindOf(shooter.get()) == "ball14")
                if (SceneObject* o = shooter->gameObject())
                    o->localRotation = getAngle(shooter->position(), target) + 128.0f;
            break;
        }
    }

    // Where the ball settles: the cell of the board's lattice that the traced landing points to.
    const bool landing = !ended || how == SegmentEnd::Top || how == SegmentEnd::Ball;
    // Replaces both coordinates, so the settled cell may lie slightly off the traced line.
    if (!forDrawingLines && !beam && landing && !path.empty()) path.back() = snapToLattice(game, path.back());
    return path;
}

} // namespace bg::GamePlayUtils

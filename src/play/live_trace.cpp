// live_trace.cpp -- the traces on the live board.
#include "play/live_trace.hpp"

#include "board/kinds.hpp"
#include "geometry/plane_math.hpp"
#include "geometry/projection_path.hpp"
#include "geometry/wall_trace.hpp"
#include "play/ball_kind.hpp"
#include "play/board_snapshot.hpp"
#include "play/game_play_utils.hpp"

namespace bg::GamePlayUtils {

// Runs the shot geometry on the live board. Each trace copies the board into a snapshot, lets the
// geometry work on ball ids, and turns the ids back into sprites before the snapshot is let go.
// One function traces a single segment into a result the caller keeps, the other a whole shot into
// a fresh result. Both borrow the same per-thread snapshot, so one trace must finish before the
// next begins on that thread.
float stageHeight() {
    return stage ? stage->height() : 1024.0f;
}
float topLine() {
    return stageHeight() - kTopMargin;
}

namespace {

// The board read for one trace: its storage is kept from trace to trace (an aim traces in every frame), its
// sprites let go when the trace is done.
struct TraceBoard {
    BoardSnapshot& snap;
    explicit TraceBoard(const ShotState& game) : snap(kept()) { snapshotBoard(game, snap); }
    // Ids can be turned into sprites only while the TraceBoard lives; after this the snapshot's
    // sprite list is empty.
    ~TraceBoard() { snap.sprites.clear(); }
    TraceBoard(const TraceBoard&) = delete;
    TraceBoard& operator=(const TraceBoard&) = delete;
    static BoardSnapshot& kept() {
        thread_local BoardSnapshot s;
        return s;
    }
};

} // namespace

LogicPoint getNextPoint(const ShotState& game, const Vec3& sourcePosition, const Vec3& target,
                        bool forDrawingLines, LiveTrace& into, SegmentEnd* end) {
    const TraceBoard board(game);
    const BoardSnapshot& snap = board.snap;
    SegmentTrace trace;
    std::vector<BallId> water;
    const LogicPoint q = getNextPoint(snap.model, kindOf(game.ballShoot.get()), sourcePosition, target,
                                      forDrawingLines, trace, water);
    // A segment that meets no ball leaves `touched` alone, so a hit from an earlier segment
    // survives in the caller's result.
    if (trace.touched != kNoBall) into.touched = snap.sprite(trace.touched);
    into.laserVictims = snap.spritesOf(trace.laserVictims);
    for (const SpriteRef& w : snap.spritesOf(water))
        into.waterVictims.push_back(w);
    if (end) *end = trace.end;
    return q;
}

LiveTrace traceLive(ShotState& game, const Vec3& target, bool forDrawingLines) {
    LiveTrace out;
    const SpriteRef shooter = game.ballShoot;
    if (!shooter || !shooter->alive()) return out;
    const TraceBoard board(game);
    const BoardSnapshot& snap = board.snap;
    const std::string_view kind = kindOf(shooter.get());
    TraceResult r = traceShot(snap.model, kind, shooter->position(), target, forDrawingLines);
    out.touched = snap.sprite(r.touched);
    out.laserVictims = snap.spritesOf(r.laserVictims);
    out.waterVictims = snap.spritesOf(r.waterVictims);
    // The turn does not depend on forDrawingLines, so a laser ball follows the aim line as well as
    // the shot; a trace that did not end leaves it as it was.
    if (r.ended && kind == kinds::LASER)
        if (SceneObject* o = shooter->gameObject())
            o->localRotation = getAngle(shooter->position(), target) + 128.0f;
    out.points = std::move(r.points);
    return out;
}

} // namespace bg::GamePlayUtils

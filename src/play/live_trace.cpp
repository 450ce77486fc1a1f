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
    ~TraceBoard() { snap.sprites.clear(); }
    TraceBoard(const TraceBoard&) = delete;
    TraceBoard& operator=(const TraceBoard&) = delete;
    static BoardSnapshot& kept() {
        thread_local BoardSnapshot s;
        return s;
    }
};

} // namespace

LogicPoint getNextPoint(ShotState& game, const Vec3& sourcePosition, const Vec3& target, bool forDrawingLines,
                        SegmentEnd* end) {
    const TraceBoard board(game);
    const BoardSnapshot& snap = board.snap;
    SegmentTrace trace;
    std::vector<BallId> water;
    const LogicPoint q = getNextPoint(snap.model, kindOf(game.ballShoot.get()), sourcePosition, target,
                                      forDrawingLines, trace, water);
    if (trace.touched != kNoBall) game.lastBallTouch = snap.sprite(trace.touched);
    game.laserDropBalls = snap.spritesOf(trace.laserVictims);
    for (const SpriteRef& w : snap.spritesOf(water))
        game.waterLaserDropBalls.push_back(w);
    if (end) *end = trace.end;
    return q;
}

std::vector<Vec3> getProjecPath(ShotState& game, const Vec3& target, bool forDrawingLines) {
    game.lastBallTouch = nullptr;
    const SpriteRef shooter = game.ballShoot;
    if (!shooter || !shooter->alive()) return {};
    const TraceBoard board(game);
    const BoardSnapshot& snap = board.snap;
    const std::string_view kind = kindOf(shooter.get());
    TraceResult r = traceShot(snap.model, kind, shooter->position(), target, forDrawingLines);
    game.lastBallTouch = snap.sprite(r.touched);
    game.laserDropBalls = snap.spritesOf(r.laserVictims);
    for (const SpriteRef& w : snap.spritesOf(r.waterVictims))
        game.waterLaserDropBalls.push_back(w);
    if (r.ended && kind == kinds::LASER)
        if (SceneObject* o = shooter->gameObject())
            o->localRotation = getAngle(shooter->position(), target) + 128.0f;
    return std::move(r.points);
}

} // namespace bg::GamePlayUtils

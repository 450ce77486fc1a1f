/*
 * Collects aim points with the time they were made, then picks one when the shot is due. Each
 * recent aim is traced and scored as a trial landing on one snapshot of the board, and the latest
 * of the best wins. Choosing empties the list; the last point recorded is the fallback. projRef
 * must be set before a result is asked for.
 */
#include "play/auto_aimer.hpp"
#include "play/live_trace.hpp"

#include "board/decide_landing.hpp"
#include "board/kinds.hpp"
#include "engine/engine.hpp"
#include "geometry/projection_path.hpp"
#include "play/board_snapshot.hpp"

namespace bg {

float aimerNow() {
    return Engine::current() ? Engine::current()->realtimeSinceStartup() : 0.0f;
}

void AutoAimer::doProjection(float srcX, float srcY) {
    lastSrcX = srcX;
    lastSrcY = srcY;
    items.emplace_back(srcX, srcY, aimerNow());
}

Vec3 AutoAimer::getAimedResult() {
    ShotState& p = *projRef;
    const SpriteRef shot = p.ballShoot;
    // Without a ball, or with a laser, nothing is scored and the recorded aims stay in the list.
    if (!shot) return {lastSrcX, lastSrcY, 0};
    const std::string kind = shot->refName();
    if (kind == kinds::WATER_LASER || kind == kinds::LASER) return {lastSrcX, lastSrcY, 0};

    std::vector<AimerDataHolder*> recent;
    // The pointers lead into `items`, which must not change until the choice is made.
    for (auto& i : items)
        if (double(i.time) > double(aimerNow()) - kWindow) recent.push_back(&i);

    // Every aim is scored on the board as it stands; the launcher ball itself never moves.
    const BoardSnapshot snap = snapshotBoard(p);
    const Vec3 home = shot->position();
    const LandingShot trial{snap.idOf(shot.get()), kind};
    // Below zero, so an aim that drops nothing can still be chosen.
    float best = -1;
    for (AimerDataHolder* i : recent) {
        const GamePlayUtils::TraceResult path =
            GamePlayUtils::traceShot(snap.model, kind, home, {i->x, i->y, 0}, false);
        const Vec3 land = path.points.empty() ? home : path.points.back();
        // Scored from this aim's own flight trace, which is what a real shot of it would touch.
        const LandingOutcome o =
            decideLanding(snap.model, trial, land.x, land.y, path.touched, LandingMode::Trial);
        i->droppedBalls = trialCount(snap.model, o);
        if (i->droppedBalls > best) best = i->droppedBalls;
    }
    // Newest first settles ties: with drops of 3, 5 and 5 the third aim is taken.
    for (auto it = recent.rbegin(); it != recent.rend(); ++it) {
        if ((*it)->droppedBalls == best) {
            // Copied, because clearing the list destroys the original.
            const AimerDataHolder chosen = **it;
            items.clear();
            return {chosen.x, chosen.y, 0};
        }
    }
    items.clear();
    return {lastSrcX, lastSrcY, 0};
}

} // namespace bg

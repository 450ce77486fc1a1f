/*
 * Scores the aims a player passed through shortly before release by playing each one out as a
 * trial on the real launcher ball. doProjection stores aims with their time; getAimedResult drops
 * the old ones, traces the rest, moves the ball to each landing and lets getDroppedBalls count the
 * loss. The ball and the ShotState are shared with the game, so the ball's place is restored and
 * lastBallTouch is set to match the aim returned.
 */
#include "geometry/auto_aimer.hpp"

#include "board/connection_search.hpp"
#include "board/game_play_utils.hpp"
#include "board/kinds.hpp"
#include "board/landing.hpp"
#include "board/special_rules.hpp"
#include "engine/engine.hpp"
#include "geometry/projection_path.hpp"

namespace bg {

float aimerNow() { return Engine::current() ? Engine::current()->realtimeSinceStartup() : 0.0f; }

void AutoAimer::doProjection(float srcX, float srcY) {
    lastSrcX = srcX;
    lastSrcY = srcY;
    items.emplace_back(srcX, srcY, aimerNow(), projRef->lastBallTouch);
}

float AutoAimer::getDroppedBalls(const SpriteRef& touched) {
    using namespace GamePlayUtils;
    ShotState& p = *projRef;
    const SpriteRef shot = p.ballShoot;
    BallList list;
    // Paired with a removeFromCache on all three ways out; a further return needs one too.
    addToCache(shot);
    getColorConnected2(list, shot, touched);
    if (p.levelType == "puzzle2" && checkIfOnHolder(p, shot)) {
        removeFromCache(shot);
        // A flat score: a burst of 11 balls still beats it, one of 9 does not.
        return 10;
    }
    if (landingBursts(list, shot, touched)) {
        if (touched && touched->refName() == "ball11") list = BallList{shot};
        // The same list the real landing takes: beside a touched special, the shot's own kind stays.
        keepOwnKindBesideSpecial(list, shot, touched);
        // The fireball's burn as a trial: a flammable group's neighbours or the touched ball count, nothing
        // is set alight.
        if (!(touched && touched->refName() == "ball11")) GamePlayUtils::fireballRuleSimulated(list, shot, touched);
        // Taken from the finished burst list, so it must follow the trials above. With 3 bursting
        // and 4 falling the score is 7.
        const BallList falling = getExtraDropBalls(list);
        list.insert(list.end(), falling.begin(), falling.end());
        removeFromCache(shot);
        return float(list.size());
    }
    bool burns = false;
    for (const SpriteRef& n : getSurroundings(shot))
        if (n && n->refName() == "ball18") burns = true;
    removeFromCache(shot);
    return burns ? -1.0f : float(list.size());
}

Vec3 AutoAimer::getAimedResult() {
    ShotState& p = *projRef;
    const SpriteRef shot = p.ballShoot;
    if (!shot) return {lastSrcX, lastSrcY, 0};
    const float homeX = shot->x(), homeY = shot->y();
    const SpriteRef savedTouch = p.lastBallTouch;
    const std::string kind = shot->refName();
    if (kind == "ball17" || kind == "ball14") return {lastSrcX, lastSrcY, 0};

    std::vector<AimerDataHolder*> recent;
    // These pointers into items hold only while the vector is left unchanged.
    for (auto& i : items)
        if (double(i.time) > double(aimerNow()) - kWindow) recent.push_back(&i);

    auto restore = [&] {
        shot->setX(homeX);
        shot->setY(homeY);
    };
    // Equals the burn score, so when every recent aim burns, the newest of them is still found
    // below.
    float best = -1;
    for (AimerDataHolder* i : recent) {
        // getProjecPath starts at the ball's present position; without this, the second aim would
        // be traced from the first one's landing.
        restore();
        const std::vector<Vec3> path = GamePlayUtils::getProjecPath(p, {i->x, i->y, 0}, false);
        if (!path.empty()) {
            shot->setX(path.back().x);
            shot->setY(path.back().y);
        }
        // Scored from this aim's own flight trace, which is what a real shot of it would touch.
        i->lastBallHit = p.lastBallTouch;
        i->droppedBalls = getDroppedBalls(i->lastBallHit);
        if (i->droppedBalls > best) best = i->droppedBalls;
    }
    for (auto it = recent.rbegin(); it != recent.rend(); ++it) {
        if ((*it)->droppedBalls == best) {
            // Copied because clearing items destroys the holder that the iterator leads to.
            const AimerDataHolder chosen = **it;
            items.clear();
            p.lastBallTouch = chosen.lastBallHit;
            restore();
            return {chosen.x, chosen.y, 0};
        }
    }
    // Reached only when no aim was recent enough; otherwise some score equals best.
    items.clear();
    p.lastBallTouch = savedTouch;
    restore();
    return {lastSrcX, lastSrcY, 0};
}

} // namespace bg

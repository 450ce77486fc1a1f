// landing.cpp -- landing resolution and the removal of balls from the board.
#include "play/landing.hpp"

#include <unordered_set>

#include "base/log.hpp"
#include "board/decide_landing.hpp"
#include "board/kinds.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "play/board_snapshot.hpp"
#include "play/game_play_utils.hpp"

namespace bg {
namespace {

// Where a collected special flies to: beside the launcher, where the waiting row is.
constexpr Vec3 kCollectTarget{649.0f, 103.0f, 0.0f};

void eraseBall(BallList& balls, const SpriteRef& b) {
    balls.erase(std::remove(balls.begin(), balls.end(), b), balls.end());
}

void place(SceneObject* effect, Vec3 at, float degrees = 0) {
    if (!effect) return;
    effect->setPosition(at);
    effect->localRotation = degrees;
}

// The sweep effects of a bursting "ball8" (reaching `sweepLeft` and `sweepRight` cells) and the six blast
// rays of a bursting "ball7"; nothing for others.
void landingEffects(LandingHost& host, const SpriteRef& shot, int sweepLeft, int sweepRight) {
    const std::string kind = shot->refName();
    const float x = shot->x(), y = shot->y();
    constexpr float W = float(BoardState::BALL_WIDTH);
    if (kind == kinds::LINE_SWEEPER) {
        for (int i = 1; i <= 3; ++i) {
            if (sweepRight >= i)
                place(host.instantiateTemplate("sweepEffectTemplate"), {x + W * float(i), y, 9.0f});
            if (sweepLeft >= i)
                place(host.instantiateTemplate("sweepEffectTemplate"), {x - W * float(i), y, 9.0f});
        }
    } else if (kind == kinds::BOMB) {
        for (int k = 0; k < 6; ++k)
            place(host.instantiateTemplate("bombBurstTemplate"), {x - 1.0f, y + 10.0f, 9.0f}, float(60 * k));
    }
}

} // namespace

bool landingBursts(const BallList& list, const SpriteRef& shot, const SpriteRef& touched) {
    const std::string shotKind = shot ? shot->refName() : std::string();
    const bool touchedSpecial = touched && kinds::isCollectable(touched->refName());
    const bool touchedHole = touched && touched->refName() == kinds::SINK;
    return list.size() > 2 || shotKind == kinds::LINE_SWEEPER || shotKind == kinds::BOMB || touchedSpecial ||
           touchedHole || shotKind == kinds::FIREBALL;
}

void keepOwnKindBesideSpecial(BallList& list, const SpriteRef& shot, const SpriteRef& touched) {
    if (!touched || !kinds::isCollectable(touched->refName())) return;
    const std::string shotKind = shot->refName();
    // The touched special is collected even when it is of the shot's kind.
    for (std::size_t i = list.size(); i-- > 0;) {
        const SpriteRef& b = list[i];
        if (b != shot && b != touched && b && b->refName() == shotKind)
            list.erase(list.begin() + std::ptrdiff_t(i));
    }
}

LandingResult resolveLanding(BoardState& state, LandingHost& host, const SpriteRef& touched) {
    LandingResult result;
    const SpriteRef shot = state.ballShoot;
    if (!shot) return result;
    BoardSnapshot snap = snapshotBoard(state);
    BallId shotId = snap.idOf(shot.get());
    if (shotId == kNoBall) snap.sprites.push_back(shot); // a shot that is not listed joins as a new ball
    const LandingOutcome o = decideLanding(snap.model, {shotId, shot->refName()}, shot->x(), shot->y(),
                                           snap.idOf(touched.get()), LandingMode::Real);
    result.burst = o.burst;
    result.sweepLeft = o.sweepLeft;
    result.sweepRight = o.sweepRight;

    // The outcome played out on the live board, in the order the rules decided it.
    GamePlayUtils::addToCache(shot);
    if (o.burst) {
        for (const LandingOutcome::Burn& burn : o.burns) {
            const SpriteRef g = snap.sprite(burn.ball);
            if (g) {
                g->setRefName(std::string(kinds::BURNING)); // it burns from now on
                SceneObject* fire = host.instantiateTemplate("burningEffectTemplate");
                if (SceneObject* ball = g->gameObject(); fire && ball) {
                    fire->setParent(ball, false);
                    fire->localPosition = {0, 0, -11};
                }
                if (fire) host.addToHideOnMenu(fire);
            }
            for (BallId a : burn.added)
                if (const SpriteRef n = snap.sprite(a)) debugLog("adding to the list " + n->refName());
        }
        if (SceneObject* obj = shot->gameObject()) {
            const std::vector<SceneObject*> markers = obj->children(); // copied: destroying edits the tree
            for (SceneObject* child : markers)
                obj->scene().destroy(child);
        }
        if (!o.swallowed) landingEffects(host, shot, o.sweepLeft, o.sweepRight);
        BallList list = snap.spritesOf(o.destroyed);
        result.fallen = o.falling;
        destroyList(state, host, list, touched);
        result.destroyed = std::move(list);
        return result;
    }

    if (o.burnsShot) {
        result.destroyed = BallList{shot};
        destroyList(state, host, result.destroyed, touched);
    }
    // The wobble is asked for even when the shot has just burnt: it is gone with its object.
    if (SceneObject* obj = shot->gameObject())
        obj->scene().tweens().punchScale(obj, {0.1f, 0.1f, 0.1f}, 0.7f);
    return result;
}

void destroyList(BoardState& state, LandingHost& host, const BallList& entries, const SpriteRef& touched) {
    const BallList list = entries; // a copy: the caller may pass one of the lists this edits
    const int n = int(list.size());
    float side = host.rulesStream().value() < 0.5f ? -50.0f : 50.0f;

    if (state.scoresRequired != -1 && state.scoresRequired != 0) {
        state.scoresObtained += n;
        if (state.scoresObtained >= 200) {
            state.levelStarted = false;
            host.scoreTargetReached();
        }
    }
    host.ballsLeaving(list);
    host.ballsBurst(n);
    host.addGotScores(10 * n);
    state.startCount = true;
    state.lastDestroyed = list;

    // A ball named twice is scored twice above but leaves the board once.
    std::unordered_set<const Sprite*> done;
    for (const SpriteRef& b : list) {
        if (!b || !done.insert(b.get()).second) continue;
        GamePlayUtils::removeFromCache(b);
        SceneObject* obj = b->gameObject();
        const std::string kind = b->refName();
        const bool collected = kinds::isCollectable(kind) && (!state.ballShoot || b != state.ballShoot);

        if (collected) {
            state.nextBall = kind;
            host.collectSpecial(kind); // may set the next ball itself (an arcade level's fairy takes it)
            if (SceneObject* effect = host.instantiateTemplate("colllectingBallEffect2"); effect && obj) {
                effect->setParent(obj, false);
                effect->localPosition = {0.0f, 0.0f, -5.0f};
            }
            const float x = b->x(), y = b->y(), z = b->z();
            side = x > 350.0f ? -50.0f : 50.0f;
            host.removeShakingComponent(*b);
            if (obj) {
                obj->scene().tweens().movePath(obj,
                                               {{x, y, z},
                                                {x + side, y + 50.0f, z},
                                                {x + 2.0f * side, y - 10.0f, z},
                                                {kCollectTarget.x, kCollectTarget.y, z}},
                                               1.79f, Ease::Linear);
            }
            eraseBall(state.balls, b);
            if (obj) obj->scene().destroy(obj, 1.8f);
            continue;
        }

        const float x = b->x(), y = b->y(), z = b->z();
        const SpriteRef& hole = touched;
        if (obj) {
            if (b == state.ballShoot && hole && hole->refName() == kinds::SINK)
                obj->scene().tweens().moveTo(obj, {hole->x(), hole->y(), z}, 0.8f, Ease::Linear);
            else
                obj->scene().tweens().movePath(
                    obj, {{x, y, z}, {x - side, y + 50.0f, z}, {x - 2.0f * side, y - 10.0f, z}}, 2.5f,
                    Ease::Linear);
        }
        b->fadeOut("linear", 0.6f);
        side = -side;
        eraseBall(state.balls, b);
        if (obj) obj->scene().destroy(obj, 0.59f);
    }
}

} // namespace bg

/*
 * Steps a ball along a list of points, one move per tween() call. Each call aims at
 * points[indexSet]; a step that would reach or pass that point goes through arrive(), which puts
 * the ball exactly on it and advances the index. Reaching the last point sets finished, moves the
 * effect out of sight and ends the spin, and later calls return true without moving anything.
 */
#include "play/ball_tween.hpp"

#include <cmath>
#include <sstream>

#include "base/log.hpp"
#include "board/kinds.hpp"
#include "geometry/plane_math.hpp"
#include "presentation/spin_behaviours.hpp"

namespace bg {

BallTween::BallTween(SpriteRef target, std::vector<Vec3> source)
    : targetSprite(std::move(target)), points(std::move(source)) {}

BallTween::BallTween(SpriteRef target, SceneObject* effect, std::vector<Vec3> source)
    : targetSprite(std::move(target)), points(std::move(source)), effectBall(effect) {}

void BallTween::positionEffect(bool destroy) {
    SceneObject* fx = effectBall.get();
    if (!fx || !targetSprite) return;
    const Vec3 b = targetSprite->position();
    fx->setPosition({b.x, b.y, b.z - 1.0f});
    if (destroy) fx->setPosition({-9000, 0, 0});
}

bool BallTween::arrive(const Vec3& p) {
    // Depth is 9.9 on a point but 0 between points; smaller z is nearer the viewer, so the ball
    // flies in front of the board.
    targetSprite->setPosition({p.x, p.y, 9.9f});
    positionEffect(false);
    indexSet += 1;
    if (indexSet >= int(points.size())) {
        finished = true;
        positionEffect(true);
        stopSpinning();
        return true;
    }
    return false;
}

void BallTween::stopSpinning() {
    SceneObject* ball = targetSprite ? targetSprite->gameObject() : nullptr;
    if (!ball) return;
    const std::string kind = targetSprite->refName();
    if (kind == kinds::CHAMELEON) ball->removeComponent<HameleonBehaviour>();
    if (kind == kinds::FIREBALL) ball->removeComponent<FireBallBehaviour>();
}

bool BallTween::tween() {
    if (finished) return true;
    if (!targetSprite || !targetSprite->alive() || points.empty()) {
        // Nothing left to fly: the flight is over rather than waited for for ever.
        finished = true;
        positionEffect(true);
        stopSpinning();
        return true;
    }
    // The index is in range here: arrive() sets finished as soon as it reaches points.size(), and
    // the check at the top then returns first.
    const Vec3 p = points[std::size_t(indexSet)];
    const Vec3 c = targetSprite->position();
    const float toPoint = GamePlayUtils::distance(c, p);
    // A point the ball already stands on is reached at once: there is no direction to step in.
    if (toPoint == 0.0f) return arrive(p);
    const Vec3 n = GamePlayUtils::GetThirdPoint(c, p, speed);
    if (std::isnan(n.x) || std::isnan(n.y)) {
        std::ostringstream m;
        m << "newPos is NaN because .... targetPosition=(" << c.x << ", " << c.y << ", " << c.z
          << ") currentPointIndex=(" << p.x << ", " << p.y << ", " << p.z << ") speed=" << speed;
        debugLog(m.str());
        return arrive(p);
    }
    // With speed 30 and a point 70 away, two calls step 30 each; the third has 10 left, less than
    // a step, so the ball lands on the point.
    if (GamePlayUtils::distance(c, n) < toPoint) {
        targetSprite->setPosition({n.x, n.y, 0});
        positionEffect(false);
        if (SceneObject* fx = effectBall.get())
            fx->localRotation = GamePlayUtils::getAngle(targetSprite->position(), p) + 90.0f;
        return false;
    }
    return arrive(p);
}

} // namespace bg

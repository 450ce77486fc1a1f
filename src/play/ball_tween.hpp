// ball_tween.hpp -- the flight of a shot: 30 stage units per fixed step along its path, arriving exactly on
// each point; a fireball's flame rides along and turns with it.
#pragma once
#include <vector>

#include "base/math.hpp"
#include "engine/life.hpp"
#include "engine/scene_object.hpp"
#include "presentation/sprite.hpp"

namespace bg {

class BallTween {
  public:
    BallTween(SpriteRef target, std::vector<Vec3> source);
    BallTween(SpriteRef target, SceneObject* effect, std::vector<Vec3> source);

    // One fixed step; true once the ball has reached the last point (and on every call after).
    bool tween();
    // Puts the effect at the ball, one unit in front; `destroy` parks it out of sight.
    void positionEffect(bool destroy);

    int indexSet = 0;
    SpriteRef targetSprite;
    std::vector<Vec3> points;
    int speed = 30;
    bool finished = false;
    Ref<SceneObject> effectBall;
    SpriteRef touched; // the board ball the shot's trace met: the landing is decided against it

  private:
    bool arrive(const Vec3& p);
    // The chameleon and the fireball stop turning when they arrive.
    void stopSpinning();
};

} // namespace bg

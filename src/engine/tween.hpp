// tween.hpp -- value, move, path, scale-punch tweens on scene objects, stepped once per frame on game time.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/math.hpp"
#include "engine/easing.hpp"
#include "engine/life.hpp"

namespace bg {

class SceneObject;

using TweenId = std::uint64_t;

struct TweenSpec {
    float from = 0, to = 1;
    float time = 1;  // seconds
    float delay = 0; // seconds before it starts
    Ease ease = Ease::Linear;
    std::string tag; // lets an owner cancel one kind of its tweens (a fade) without the others
    std::function<void(float)> onStep;
    std::function<void()> onComplete;
};

class Tweens {
  public:
    // A value tween from -> to; onStep gets every value, the last exactly `to`, then onComplete.
    TweenId value(SceneObject* owner, TweenSpec spec);
    // Moves the object's world position to `target`.
    TweenId moveTo(SceneObject* obj, Vec3 target, float time, Ease ease = Ease::EaseOutExpo, float delay = 0,
                   std::function<void()> onComplete = {});
    // Moves along a smooth curve (Catmull-Rom) through the points, starting at the first.
    TweenId movePath(SceneObject* obj, std::vector<Vec3> points, float time, Ease ease = Ease::Linear,
                     float delay = 0, std::function<void()> onComplete = {});
    // Shakes the local scale by `amount` (added at the peak) and settles back to the scale it had.
    TweenId punchScale(SceneObject* obj, Vec3 amount, float time, float delay = 0);

    void stopAll(SceneObject* obj);
    void stopTagged(SceneObject* obj, const std::string& tag);
    // Runs the object's tweens of that tag to their end now, those still waiting out a delay too: each takes
    // its last step (exactly `to`) and completes, in the order they were made.
    void finishTagged(SceneObject* obj, const std::string& tag);
    void stop(TweenId id);
    bool anyRunning(SceneObject* obj) const;
    // Whether a tween of that tag ("move", "fade", "punch") is on the object, waiting out its delay or
    // running.
    bool anyRunning(SceneObject* obj, const std::string& tag) const;
    std::size_t count() const;

    // Advances every tween by dt seconds of game time; completions run in the order the tweens were made.
    void tick(float dt);
    void clear() { tweens_.clear(); }

  private:
    struct Tween {
        TweenId id = 0;
        SceneObject* owner = nullptr;
        std::weak_ptr<char> ownerLife;
        TweenSpec spec;
        float elapsed = 0;
        bool started = false;
        bool dead = false;
        std::function<void()> onStart; // captures the start state when the delay ends
    };
    TweenId add(SceneObject* owner, TweenSpec spec, std::function<void()> onStart = {});
    std::vector<std::shared_ptr<Tween>> tweens_;
    TweenId next_ = 1;
};

// Catmull-Rom through points with the ends repeated; t in [0, 1] spread evenly over the segments.
Vec3 catmullRom(const std::vector<Vec3>& pts, float t);

} // namespace bg

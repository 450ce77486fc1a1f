/*
 * Keeps a list of tweens in the order they were made and steps them in tick. The move, path and
 * punch helpers only build a spec whose onStep turns a number into a position or scale, then hand
 * it to add. Stopping a tween merely marks it dead, and tick erases the marked ones at its end, so
 * callbacks can stop or add tweens while the list is being walked. A tween whose owner has died is
 * dropped without running its callbacks.
 */
#include "engine/tween.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene_object.hpp"

namespace bg {

TweenId Tweens::add(SceneObject* owner, TweenSpec spec, std::function<void()> onStart) {
    auto t = std::make_shared<Tween>();
    t->id = next_++;
    t->owner = owner;
    // The raw pointer serves only for comparison and null checks here; this token tells whether
    // the object still lives.
    if (owner) t->ownerLife = owner->life().watch();
    t->spec = std::move(spec);
    t->onStart = std::move(onStart);
    tweens_.push_back(t);
    return t->id;
}

TweenId Tweens::value(SceneObject* owner, TweenSpec spec) {
    return add(owner, std::move(spec));
}

TweenId Tweens::moveTo(SceneObject* obj, Vec3 target, float time, Ease ease, float delay,
                       std::function<void()> onComplete) {
    // Shared by both lambdas: the start hook fills it when the delay ends and each step reads it,
    // so the move begins where the object is by then.
    auto from = std::make_shared<Vec3>();
    Ref<SceneObject> ref(obj);
    TweenSpec s;
    s.time = time;
    s.delay = delay;
    s.ease = ease;
    s.tag = "move";
    s.onStep = [ref, from, target](float v) {
        if (auto* o = ref.get()) o->setPosition(*from + (target - *from) * v);
    };
    s.onComplete = std::move(onComplete);
    return add(obj, std::move(s), [ref, from] {
        if (auto* o = ref.get()) *from = o->position();
    });
}

Vec3 catmullRom(const std::vector<Vec3>& pts, float t) {
    if (pts.empty()) return {};
    if (pts.size() == 1) return pts[0];
    const int segments = int(pts.size()) - 1;
    const float u = std::clamp(t, 0.0f, 1.0f) * float(segments);
    // With 5 points and t = 0.6, u is 2.4, so i = 2 and f = 0.4. At t = 1, u is 4; the cap keeps i
    // at 3 with f = 1, which lands exactly on the last point.
    int i = std::min(int(u), segments - 1);
    const float f = u - float(i);
    auto at = [&](int k) { return pts[std::clamp(k, 0, segments)]; };
    const Vec3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    auto c = [&](float a, float b, float cc, float d) {
        return 0.5f * ((2 * b) + (-a + cc) * f + (2 * a - 5 * b + 4 * cc - d) * f * f +
                       (-a + 3 * b - 3 * cc + d) * f * f * f);
    };
    return {c(p0.x, p1.x, p2.x, p3.x), c(p0.y, p1.y, p2.y, p3.y), c(p0.z, p1.z, p2.z, p3.z)};
}

TweenId Tweens::movePath(SceneObject* obj, std::vector<Vec3> points, float time, Ease ease, float delay,
                         std::function<void()> onComplete) {
    Ref<SceneObject> ref(obj);
    auto pts = std::make_shared<std::vector<Vec3>>(std::move(points));
    TweenSpec s;
    s.time = time;
    s.delay = delay;
    s.ease = ease;
    s.tag = "move";
    s.onStep = [ref, pts](float v) {
        if (auto* o = ref.get()) o->setPosition(catmullRom(*pts, v));
    };
    s.onComplete = std::move(onComplete);
    return add(obj, std::move(s));
}

TweenId Tweens::punchScale(SceneObject* obj, Vec3 amount, float time, float delay) {
    Ref<SceneObject> ref(obj);
    auto base = std::make_shared<Vec3>();
    TweenSpec s;
    s.time = time;
    s.delay = delay;
    s.tag = "punch";
    // At t = 0.1 the sine peaks at 1 and the damping is 0.9, so 0.9 of the amount is added to the
    // captured scale.
    s.onStep = [ref, base, amount](float t) {
        // A damped oscillation that is exactly zero at both ends.
        const float k = std::sin(t * 3.14159265f * 5.0f) * (1.0f - t);
        if (auto* o = ref.get()) o->localScale = *base + amount * k;
    };
    return add(obj, std::move(s), [ref, base] {
        if (auto* o = ref.get()) *base = o->localScale;
    });
}

void Tweens::stopAll(SceneObject* obj) {
    for (auto& t : tweens_)
        if (t->owner == obj) t->dead = true;
}

void Tweens::stopTagged(SceneObject* obj, const std::string& tag) {
    for (auto& t : tweens_)
        if (t->owner == obj && t->spec.tag == tag) t->dead = true;
}

void Tweens::finishTagged(SceneObject* obj, const std::string& tag) {
    auto snapshot = tweens_; // callbacks may add or stop tweens
    for (auto& t : snapshot) {
        if (t->dead || t->owner != obj || t->spec.tag != tag) continue;
        if (t->owner && t->ownerLife.expired()) {
            t->dead = true;
            continue;
        }
        // A tween still in its delay has not captured its start state, so that happens before the
        // final step.
        if (!t->started) {
            t->started = true;
            if (t->onStart) t->onStart();
        }
        // Marked before the callbacks, so a nested finishTagged or tick cannot run it again.
        t->dead = true;
        if (t->spec.onStep) t->spec.onStep(t->spec.to);
        if (t->spec.onComplete && !(t->owner && t->ownerLife.expired())) t->spec.onComplete();
    }
}

void Tweens::stop(TweenId id) {
    for (auto& t : tweens_)
        if (t->id == id) t->dead = true;
}

bool Tweens::anyRunning(SceneObject* obj) const {
    for (auto& t : tweens_)
        if (!t->dead && t->owner == obj && !t->ownerLife.expired()) return true;
    return false;
}

bool Tweens::anyRunning(SceneObject* obj, const std::string& tag) const {
    for (auto& t : tweens_)
        if (!t->dead && t->owner == obj && !t->ownerLife.expired() && t->spec.tag == tag) return true;
    return false;
}

std::size_t Tweens::count() const {
    std::size_t n = 0;
    for (auto& t : tweens_)
        if (!t->dead && !(t->owner && t->ownerLife.expired())) ++n;
    return n;
}

void Tweens::tick(float dt) {
    auto snapshot = tweens_; // callbacks may add or stop tweens
    for (auto& t : snapshot) {
        if (t->dead) continue;
        if (t->owner && t->ownerLife.expired()) {
            t->dead = true;
            continue;
        }
        float step = dt;
        if (!t->started) {
            if (t->spec.delay > 0) {
                // Time left over from the delay goes into the tween: with delay 0.05 and dt 0.08,
                // it starts with 0.03 already elapsed.
                const float used = std::min(step, t->spec.delay);
                t->spec.delay -= used;
                step -= used;
                if (t->spec.delay > 0) continue;
            }
            t->started = true;
            if (t->onStart) t->onStart();
        }
        t->elapsed += step;
        // A time of zero or less finishes on the first step and avoids the division below.
        const bool done = t->spec.time <= 0 || t->elapsed >= t->spec.time;
        const float u = done ? 1.0f : t->elapsed / t->spec.time;
        const float v =
            done ? t->spec.to : t->spec.from + (t->spec.to - t->spec.from) * applyEase(t->spec.ease, u);
        if (t->spec.onStep) t->spec.onStep(v);
        // The step may have stopped this tween, in which case it does not complete.
        if (done && !t->dead) {
            t->dead = true;
            if (t->spec.onComplete && !(t->owner && t->ownerLife.expired())) t->spec.onComplete();
        }
    }
    // Tweens added by callbacks are in this list but not in the snapshot, so they take their first
    // step on the next tick.
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](auto& t) { return t->dead; }),
                  tweens_.end());
}

} // namespace bg

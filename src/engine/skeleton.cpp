// skeleton.cpp -- sampling the keyed channels of the current animation onto the bones, once per frame.
#include "engine/skeleton.hpp"

#include <algorithm>
#include <cmath>

#include "base/log.hpp"
#include "engine/engine.hpp"
#include "engine/scene_object.hpp"
#include "engine/visuals.hpp"

namespace bg {
namespace {

float lerp(float a, float b, float u) {
    return a + (b - a) * u;
}

// The keys bracketing t and how far t is between them; outside the keys the nearest one holds.
template <class Key>
void bracket(const std::vector<Key>& keys, double t, const Key*& a, const Key*& b, float& u) {
    if (t <= keys.front().time) {
        a = b = &keys.front();
        u = 0;
        return;
    }
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](double v, const Key& k) { return v < k.time; });
    if (next == keys.end()) {
        a = b = &keys.back();
        u = 0;
        return;
    }
    b = &*next;
    a = &*(next - 1);
    // b.time > t >= a.time, so the span is never zero.
    u = float((t - a->time) / double(b->time - a->time));
}

float sampleAngle(const std::vector<AngleKey>& keys, double t) {
    const AngleKey *a, *b;
    float u;
    bracket(keys, t, a, b, u);
    return lerp(a->degrees, b->degrees, u);
}

void samplePair(const std::vector<PairKey>& keys, double t, float& x, float& y) {
    const PairKey *a, *b;
    float u;
    bracket(keys, t, a, b, u);
    x = lerp(a->x, b->x, u);
    y = lerp(a->y, b->y, u);
}

template <class Key> void sortByTime(std::vector<Key>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const Key& l, const Key& r) { return l.time < r.time; });
}

} // namespace

void SkeletonAnimation::addAnimation(const std::string& name, float length, std::vector<BoneTimeline> bones) {
    for (auto& tl : bones) {
        sortByTime(tl.rotation);
        sortByTime(tl.offset);
        sortByTime(tl.scale);
    }
    // A bad length would loop forever or never end; such an animation is a single instant.
    if (!std::isfinite(length) || length < 0) length = 0;
    Animation& a = animations_[name];
    a.length = length;
    a.bones = std::move(bones);
}

float SkeletonAnimation::animationLength(const std::string& name) const {
    auto it = animations_.find(name);
    if (it == animations_.end()) {
        errorLog("skeleton has no animation named " + name);
        return 0;
    }
    return it->second.length;
}

SkeletonAnimation::Bone* SkeletonAnimation::bone(const std::string& name) {
    auto it = bones_.find(name);
    if (it != bones_.end() && it->second.object) return &it->second;
    SceneObject* o = gameObject() ? gameObject()->findChild(name) : nullptr;
    if (!o) return nullptr;
    // The pose the part had before it was first animated is the one it returns to.
    Bone& b = bones_[name];
    b.object = Ref<SceneObject>(o);
    b.restPosition = o->localPosition;
    b.restScale = o->localScale;
    b.restRotation = o->localRotation;
    return &b;
}

void SkeletonAnimation::restoreRestPose() {
    if (!playing_) return;
    for (const auto& tl : playing_->bones) {
        auto it = bones_.find(tl.bone);
        SceneObject* o = it != bones_.end() ? it->second.object.get() : nullptr;
        if (!o) continue;
        // Only what the animation keyed: other code may own the rest (a tween moving the part).
        if (!tl.rotation.empty()) o->localRotation = it->second.restRotation;
        if (!tl.offset.empty()) o->localPosition = it->second.restPosition;
        if (!tl.scale.empty()) o->localScale = it->second.restScale;
    }
}

bool SkeletonAnimation::play(const std::string& name, bool loop) {
    auto it = animations_.find(name);
    if (it == animations_.end()) {
        errorLog("skeleton has no animation named " + name);
        return false;
    }
    restoreRestPose();
    playing_ = &it->second;
    current_ = name;
    loop_ = loop;
    complete_ = false;
    time_ = 0;
    // The frame in which it starts shows the first instant; time runs from the next frame on.
    startFrame_ = gameObject() ? engine().frameCount() : -1;
    for (const auto& tl : playing_->bones)
        if (!bone(tl.bone)) errorLog("skeleton has no bone named " + tl.bone);
    applyPose();
    return true;
}

void SkeletonAnimation::applyPose() {
    if (!playing_) return;
    for (const auto& tl : playing_->bones) {
        Bone* b = bone(tl.bone);
        SceneObject* o = b ? b->object.get() : nullptr;
        if (!o) continue;
        if (!tl.rotation.empty()) o->localRotation = b->restRotation + sampleAngle(tl.rotation, time_);
        if (!tl.offset.empty()) {
            float x, y;
            samplePair(tl.offset, time_, x, y);
            o->localPosition = {b->restPosition.x + x, b->restPosition.y + y, b->restPosition.z};
        }
        if (!tl.scale.empty()) {
            float x, y;
            samplePair(tl.scale, time_, x, y);
            o->localScale = {b->restScale.x * x, b->restScale.y * y, b->restScale.z};
        }
    }
}

void SkeletonAnimation::update() {
    if (!playing_ || complete_) return;
    if (engine().frameCount() == startFrame_) return;
    time_ += double(engine().deltaTime());
    const double length = playing_->length;
    if (loop_) {
        time_ = length > 0 ? std::fmod(time_, length) : 0;
    } else if (time_ >= length) {
        time_ = length;
        complete_ = true;
    }
    applyPose();
    if (complete_ && onComplete) {
        // A copy: the handler may replace itself or start the next animation.
        auto handler = onComplete;
        const std::string finished = current_;
        handler(finished);
    }
}

void SkeletonAnimation::addSlot(const std::string& slot, const std::string& objectName) {
    slots_[slot] = objectName;
}

SpriteRenderer* SkeletonAnimation::slotRenderer(const std::string& slot) const {
    auto it = slots_.find(slot);
    if (it == slots_.end()) {
        errorLog("skeleton has no slot named " + slot);
        return nullptr;
    }
    SceneObject* o = gameObject() ? gameObject()->findChild(it->second) : nullptr;
    auto* sr = o ? o->getComponent<SpriteRenderer>() : nullptr;
    if (!sr) errorLog("skeleton slot " + slot + " has no sprite object named " + it->second);
    return sr;
}

std::string SkeletonAnimation::attachment(const std::string& slot) const {
    const SpriteRenderer* sr = slotRenderer(slot);
    return sr ? sr->definition() : std::string();
}

bool SkeletonAnimation::setAttachment(const std::string& slot, const std::string& definition) {
    SpriteRenderer* sr = slotRenderer(slot);
    if (!sr) return false;
    sr->setDefinition(definition);
    return true;
}

} // namespace bg

// skeleton.hpp -- a skeletal character: named animations that key the local pose of part objects (bones) over
// time, played by name, looping or held at the end, and named slots whose attachment is a sprite definition.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/math.hpp"
#include "engine/component.hpp"
#include "engine/life.hpp"

namespace bg {

class SpriteRenderer;

// One key of a channel; between keys values are interpolated linearly, outside them the nearest key holds.
struct AngleKey {
    float time = 0;    // seconds from the animation's start
    float degrees = 0; // added to the bone's rest rotation, counter-clockwise
};
struct PairKey {
    float time = 0;
    float x = 0, y = 0; // an offset added to the rest position, or factors of the rest scale
};

// What one animation does to one bone; an empty channel leaves that part of the pose alone.
struct BoneTimeline {
    std::string bone; // the name of a scene object under the skeleton's object
    std::vector<AngleKey> rotation;
    std::vector<PairKey> offset;
    std::vector<PairKey> scale;
};

class SkeletonAnimation : public Component {
  public:
    // Registers (or replaces) an animation. Keys may come in any order; they are sorted by time.
    void addAnimation(const std::string& name, float length, std::vector<BoneTimeline> bones);
    bool hasAnimation(const std::string& name) const { return animations_.count(name) != 0; }
    // The length in seconds as the animation data gives it; 0 (logged) for an unknown name.
    float animationLength(const std::string& name) const;

    // Starts an animation from its beginning, replacing the current one (even when it is the same one);
    // the pose of its first instant shows at once. Bones the old animation moved return to their rest pose.
    // Refused (logged, false) for an unknown name, and the current animation goes on.
    bool play(const std::string& name, bool loop);
    // "" before anything was played.
    const std::string& currentAnimation() const { return current_; }
    bool looping() const { return loop_; }
    // Seconds into the current animation (wrapped when looping, at most its length otherwise).
    float animationTime() const { return float(time_); }
    // A non-looping animation has reached its end and holds its last pose.
    bool complete() const { return complete_; }
    // Called once when a non-looping animation reaches its end, with its name; it may start another.
    std::function<void(const std::string&)> onComplete;

    // A slot shows its attachment through the SpriteRenderer of the named object under the skeleton.
    void addSlot(const std::string& slot, const std::string& objectName);
    // The sprite definition the slot shows; "" (logged) for an unknown slot.
    std::string attachment(const std::string& slot) const;
    // Shows another sprite definition in the slot; false (logged) for an unknown slot.
    bool setAttachment(const std::string& slot, const std::string& definition);

    // Advances the current animation by this frame's game time.
    void update() override;

  private:
    struct Animation {
        float length = 0;
        std::vector<BoneTimeline> bones;
    };
    // A bone and the pose it had before any animation touched it.
    struct Bone {
        Ref<SceneObject> object;
        Vec3 restPosition, restScale{1, 1, 1};
        float restRotation = 0;
    };
    Bone* bone(const std::string& name);
    SpriteRenderer* slotRenderer(const std::string& slot) const;
    void applyPose();
    void restoreRestPose();

    std::map<std::string, Animation> animations_;
    std::map<std::string, Bone> bones_;
    std::map<std::string, std::string> slots_;
    std::string current_;
    const Animation* playing_ = nullptr;
    bool loop_ = false;
    bool complete_ = false;
    double time_ = 0;
    std::int64_t startFrame_ = -1;
};

} // namespace bg

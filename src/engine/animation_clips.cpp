// animation_clips.cpp -- named clips of a scene object.
#include "engine/animation_clips.hpp"

#include "base/log.hpp"
#include "engine/scene_object.hpp"

namespace bg {

void AnimationClips::add(const std::string& name, float length, Clip play) {
    clips_[name] = Entry{length, std::move(play)};
}

bool AnimationClips::play(const std::string& name) {
    auto it = clips_.find(name);
    if (it == clips_.end() || !gameObject()) {
        debugLog("clip " + name + " not found on " +
                 (gameObject() ? gameObject()->name() : std::string("?")));
        return false;
    }
    last_ = name;
    // The clip may replace itself (a scene that redefines its clips); keep it alive while it runs.
    const Clip clip = it->second.play;
    if (clip) clip(*gameObject());
    return true;
}

float AnimationClips::length(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? 0.0f : it->second.length;
}

} // namespace bg

// animation_clips.hpp -- named clips played on a scene object ("AnimateInventar", "hintIntro"): each clip is
// a short piece of motion the scene defines (usually tweens of the object and its children) with a length.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/component.hpp"

namespace bg {

class AnimationClips : public Component {
  public:
    using Clip = std::function<void(SceneObject& object)>;
    bool isBehaviour() const override { return false; }

    // Registers (or replaces) a clip of `length` seconds.
    void add(const std::string& name, float length, Clip play);
    bool has(const std::string& name) const { return clips_.count(name) != 0; }
    // Plays a clip from its start; false (logged) for an unknown name.
    bool play(const std::string& name);
    // The length in seconds; 0 for an unknown name.
    float length(const std::string& name) const;
    // The clip played last, "" before any.
    const std::string& lastPlayed() const { return last_; }

  private:
    struct Entry {
        float length = 0;
        Clip play;
    };
    std::map<std::string, Entry> clips_;
    std::string last_;
};

} // namespace bg

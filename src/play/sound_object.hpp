// sound_object.hpp -- a scene object that plays one sound for as long as it exists (the loss jingle):
// it starts with the object and stops when the object is destroyed, whatever the sound had left to play.
#pragma once
#include <string>
#include <utility>

#include "engine/component.hpp"
#include "engine/engine.hpp"

namespace bg {

class SoundObject : public Component {
  public:
    explicit SoundObject(std::string file, float volume = 1.0f) : file_(std::move(file)), volume_(volume) {}
    void start() override { id_ = engine().platform().playSound(file_, volume_, false); }
    void onDestroy() override {
        if (id_ >= 0) engine().platform().stopSound(id_);
        id_ = -1;
    }
    const std::string& file() const { return file_; }

  private:
    std::string file_;
    float volume_;
    SoundId id_ = -1;
};

} // namespace bg

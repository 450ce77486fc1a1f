// line_playback.hpp -- the solver's line of a level of the player's own, played by itself in the game scene:
// the book's picks, the start, then each shot as soon as a ball is ready, as a player watching it would see.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/component.hpp"

namespace bg {

class LinePlayback : public Component {
  public:
    // `actions`: the scenario runner's actions (call, wait, frames, until ready, shoot).
    explicit LinePlayback(const std::string& actions);
    void update() override;

    // Every action has been played (or the level ended before).
    bool finished() const { return finished_; }
    std::size_t played() const { return next_; }

  private:
    nlohmann::json actions_;
    std::size_t next_ = 0;
    int waitFrames_ = 0;
    int patience_ = 0; // frames left for a ball to become ready
    bool finished_ = false;
};

} // namespace bg

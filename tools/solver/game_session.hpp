// game_session.hpp -- one run of the real game scene on the headless platform, driven by the same actions
// as a scenario file (down/move/up/shoot/wait/frames/call/until), so that a line the solver finds here
// replays identically through the scenario runner.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "platform/headless/headless_driver.hpp"
#include "play/main_project.hpp"

namespace bg::levels {

class GameSession {
  public:
    explicit GameSession(float stageHeight = 1024);

    // Loads the game scene on level `level` (its own file, or `levelFile` when not empty) and runs the
    // set-up frame. `replay`: as the player's replay, with every hint page already dismissed.
    void start(int level, const std::string& levelFile, unsigned seed, bool replay);

    // Applies one scenario action; false for an action this session does not know.
    bool apply(const nlohmann::json& action);
    bool applyAll(const nlohmann::json& actions);

    // Runs frames until the shot in flight has settled (the next ball is ready or the level has ended).
    void settle(double timeout = 30);
    void frames(long long n);

    MainProject* game();
    Engine& engine() { return driver_.engine; }
    bool won();
    bool lost();
    // Seconds of game time since the level's clock started.
    float elapsed();

  private:
    HeadlessDriver driver_;
};

} // namespace bg::levels

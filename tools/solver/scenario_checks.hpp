// scenario_checks.hpp -- a solution checked as the level tests replay it: through the game's own headless
// scenario runner, each check in a fresh process of the game (`bubblegrove --headless --scenario FILE`),
// several at a time beside the solver's own work. Without the game's program, in this process, one after
// another.
#pragma once
#include <future>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "solver.hpp"

namespace bg::levels {

struct Verified {
    bool won = false;
    int stars = 0;
    float seconds = 0; // game time from the level's clock start to the end
    // Why the check could not be made (its process did not start, crashed or printed no result); empty
    // when the game ran the scenario to its end. A failed check says nothing of the line.
    std::string failure;
};

// A line as recorded by a process of this tool's own, or why it could not be.
struct Recorded {
    PlayResult play;
    std::string failure;
};

// What a runner's result says of a scenario of level `level`.
Verified verdictOf(const nlohmann::json& result, int level);

class ScenarioChecks {
  public:
    // `game`: the game's program ("" or missing: the checks run in this process); at most `processes` at a
    // time. `assets`: the game's data folder, handed to every process (BG_ASSET_DIR) so that each plays the
    // levels with the same data as this one ("": theirs as they find it).
    ScenarioChecks(const std::string& game, int processes, const std::string& assets = "");
    ~ScenarioChecks();
    // Whether the checks run in processes of their own.
    bool apart() const;
    // Starts the check of `scenario` (its level file, if any, named by an absolute path). In this process
    // the check is done before this returns: only the thread that runs the game may ask for one then.
    std::shared_future<Verified> check(const nlohmann::json& scenario);
    // Plays `line` through the real game at the fast pace and records it (playLine), in a process of this
    // tool's own (`--play-line FILE`), or in this process when the checks run here.
    std::shared_future<Recorded> record(const LevelContext& ctx, const Line& line);

    struct State;

  private:
    std::shared_ptr<State> s_;
};

} // namespace bg::levels

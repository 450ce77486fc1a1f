// solver.hpp -- proves a level winnable: the game's solver (solver/solver_run.hpp) searches on the board
// model, then the line it found is played through the real headless game, timed and rated, and written as
// a scenario (inventory calls and shoot actions in stage units) that the scenario runner replays to the
// same win.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "level_check.hpp"
#include "pace.hpp"
#include "solver/solver_run.hpp"
#include "solver/workers.hpp"

namespace bg::levels {

class GameSession;

using solver::Line;
using solver::Move;
using solver::Target;

struct LevelContext {
    int level = 0;
    std::string file; // the level document
    LevelDesc desc;
    unsigned seed = 1;
    // Play as the player's first visit (hint pages dismissed, an arcade count from 0) rather than as a
    // replay.
    bool firstPlay = false;
    float stageHeight = 1024;
};

struct PlayResult {
    bool won = false, lost = false;
    int shots = 0;
    float elapsed = 0; // seconds of game time since the level's clock started, at the end
    int stars = 0;     // as rated, or as the table would rate `elapsed` when the win is not rated
    bool rated = false;
    nlohmann::json actions = nlohmann::json::array();
};

using solver::aimGrid;

// Plays a line in a fresh session at the fast pace: nothing but what the game needs between two actions,
// and 1.65 s between two releases, so that the auto-aim never looks back to the previous shot's aim.
// Records the actions as applied when `record`.
PlayResult playLine(const LevelContext& ctx, const Line& line, bool record);
// A line to play and its level, as one process hands them to another (and the result of the play back).
nlohmann::json lineJob(const LevelContext& ctx, const Line& line);
void fromLineJob(const nlohmann::json& job, LevelContext& ctx, Line& line);
nlohmann::json playResultJson(const PlayResult& r);
PlayResult playResultOf(const nlohmann::json& j);
// Replays recorded actions in a fresh session.
PlayResult replayActions(const LevelContext& ctx, const nlohmann::json& actions);

struct SolveReport {
    int level = 0;
    std::string type;
    bool won = false;
    int shots = 0;
    unsigned seed = 1;       // the seed the line is played with
    double seconds = 0;      // search time, the real game's plays of the line included
    double modelSeconds = 0; // of which the search on the model
    Line line;
    std::vector<std::string> queue; // the kinds of the picks
    PlayResult fast, human;
    // Branching: of the first-shot aims of the grid (puzzles), how many still lead to a win with the
    // solution's queue; arcade: of the seeds tried, how many the bot wins.
    int branchingWins = -1, branchingTotal = 0;
    double meanShots = 0; // arcade: the bot's mean shots over the seeds it won
    // Arcade: the bot's game on each seed of the figure, in seed order: its shots, negative when it lost.
    std::vector<int> seedShots;
    std::vector<std::string> problems; // the level checker's
    long long work = 0;                // shots the search tried
    std::string note;
};

struct SolverOptions {
    int beam = 16;
    int maxShots = 20;
    int branchingBeam = 4;
    bool branching = true;
    int arcadeSeeds = 12; // seeds the bot plays for its difficulty figure
    int maxSeeds = 60;    // seeds tried for a winning arcade line
    std::string spritesManifest;
    // Design check: only aims that fly straight to their landing (no wall, no wooden block on the way).
    bool noRebound = false;
    int threads = 1; // the search shared out to threads (the same answer with any number)
    std::shared_ptr<solver::Workers> workers; // lent to every level's search instead (one set for all)
    std::map<int, double> priority;           // per level: its search's share of the workers (higher first)
    // Puzzles: play the line found at a human pace too (bg_solver leaves it to the scenario runner's check).
    bool replayHuman = true;
    // Puzzles: play the line found at the fast pace (bg_solver records it in a process of its own instead).
    bool playFound = true;
};

// The search on the model alone: no game runs, so any thread may run it (one level a thread).
struct ModelAnswer {
    solver::RunResult found;
    // Arcade: each seed's won line of the bot, in seed order: the real game then keeps the first that earns
    // its stars.
    std::vector<std::pair<unsigned, Line>> wins;
    double seconds = 0;
};
ModelAnswer searchModel(const LevelContext& ctx, const SolverOptions& options);
// The rest, on the real game (the thread that runs the game): the line played, timed and rated; for an arcade
// level the seed kept.
SolveReport finishLevel(const LevelContext& ctx, const SolverOptions& options, const ModelAnswer& answer);
// An arcade seed's line played at the fast pace is kept when the game wins it with three stars, a tenth of
// each limit to spare (so that a small change of the rules does not cost a star); at a human pace with two.
// Else false, with `note` saying why where it is worth saying.
bool fastPaceKept(const LevelContext& seedContext, const PlayResult& fast, std::string& note);
bool humanPaceKept(const LevelContext& seedContext, const PlayResult& human, std::string& note);
// The model's answer into the report: the line, the queue, the figures, won or why not (an arcade level's
// line as the seed kept; its fast play already in `r.fast`).
void takeFound(const LevelContext& ctx, const solver::RunResult& found, SolveReport& r);
// Both, one after the other.
SolveReport solveLevel(const LevelContext& ctx, const SolverOptions& options);
// The scenario file of a solved level.
nlohmann::json scenarioOf(const LevelContext& ctx, const SolveReport& report);

} // namespace bg::levels

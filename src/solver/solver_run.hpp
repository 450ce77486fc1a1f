// solver_run.hpp -- the level solver as a run that is advanced in slices: made from a level document, it
// searches on the board model alone (no game scene), so a thread on the desktop or a few milliseconds of
// each frame in the browser can drive it, with its progress shown and a cancel. The work is counted in
// shots tried, never in time: the same document and options give the same answer wherever it runs.
//
// Puzzle levels: a beam search over the book's picks and the aim of every shot, shortest line first; then
// (the difficulty figure) of the first aims of a fine grid, how many still lead to a win with that queue.
// Arcade levels: a greedy bot (the aim that takes the most balls) over several seeds; the figure is how many
// of them it wins.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bg::solver {

class Workers;

// A point to aim at, in whole stage units (the pointer reports whole numbers).
struct Target {
    int x = 0, y = 0;
    bool operator==(const Target& o) const { return x == o.x && y == o.y; }
};

struct Move {
    // "" shoots the ball the queue brings; a kind first brings the last queued ball of that kind to the
    // launcher through the book (a collected special, usually).
    std::string front;
    Target aim;
};

struct Line {
    std::vector<int> picks; // stock buttons (1 to 10) pressed before the start, in queue order
    std::vector<Move> moves;
    std::string pendingFront; // search nodes: the front of the move still to be chosen
};

struct RunOptions {
    float stageHeight = 1024;
    int beam = 16;
    int maxShots = 20;
    int branchingBeam = 4;
    bool branching = true; // work out the difficulty figure
    int arcadeSeeds = 12;  // seeds the bot plays for its figure
    int maxSeeds = 60;     // seeds tried for a winning arcade line
    int arcadeMaxShots = 600;
    // Arcade: the score target's count drains a point a second (the level with the score bottle).
    bool scoreBottle = false;
    // Arcade: played as the player's first visit (the tools replay such a line so). The score target's count
    // starts from nothing either way; only the bottle starts half full.
    bool firstPlay = false;
    // Design check: only aims that fly straight to their landing (no wall, no wooden block on the way).
    bool noRebound = false;
    // The most shots the search may try before it gives up (the beam search and the figure each).
    long long searchLimit = 60'000'000, branchingLimit = 30'000'000;
    // Threads that share out the search (the same answer with any number; one in the browser): the run's
    // own workers, or those lent by `workers` (one set may serve several runs at once).
    int threads = 1;
    std::shared_ptr<Workers> workers;
    // Among runs sharing workers, the items of a run with a higher priority are taken first (the longest
    // search, so that it is not the last one done); it changes when, never what, a run answers.
    double priority = 0;
    // Tests: every trace a position takes over from the one before is traced again and compared.
    bool checkTraces = false;
};

struct RunResult {
    bool finished = false; // the run has come to an answer (or was cancelled)
    bool cancelled = false;
    bool winnable = false;
    std::string note; // why not, when not
    std::string type; // the level type
    Line line;        // the winning line: puzzles the picks and moves; arcade the aims of `seed`
    std::vector<std::string> queue; // the kinds of the picks
    unsigned seed = 1;
    // The difficulty figure: of the first aims of the grid (puzzles) or of the seeds (arcade), how many
    // still win. -1: not worked out.
    int branchingWins = -1, branchingTotal = 0;
    double share() const {
        return branchingTotal > 0 && branchingWins >= 0 ? double(branchingWins) / branchingTotal : 0;
    }
    // Arcade: the bot's game on each seed of the figure, in seed order (its shots, negative when lost), and
    // its mean shots over the seeds it won.
    std::vector<int> seedShots;
    double meanShots = 0;
    long long work = 0; // shots tried
    // RunOptions::checkTraces: the traces taken over and compared, and those that differed.
    long long tracesChecked = 0, traceMismatches = 0;
};

class SolverRun {
  public:
    // A run on the level document `xml`. A document the solver cannot read ends the run at once, with a
    // note.
    SolverRun(const std::string& xml, const RunOptions& options = {});
    ~SolverRun();
    SolverRun(const SolverRun&) = delete;
    SolverRun& operator=(const SolverRun&) = delete;

    // Advances the run by about `budget` shots tried (at least one step of the search); true once done.
    bool step(long long budget);
    // Runs to the end.
    const RunResult& finish();
    // How far the run has come, 0 to 1; it never goes back.
    double progress() const;
    void cancel();
    bool done() const;
    const RunResult& result() const;

    // Arcade levels: asks whether a seed's won line is kept (the tool plays it through the real game and
    // rates it); without it the first won seed is kept. Called from step().
    using ArcadeAccept = bool (*)(void* user, unsigned seed, const Line& line);
    void setArcadeAccept(ArcadeAccept accept, void* user);

    struct State;

  private:
    std::unique_ptr<State> s_;
};

// The aims of one grid: targets from the launcher at angles a fine step apart.
std::vector<Target> aimGrid(float stageHeight, float stepDegrees = 0.25f);

} // namespace bg::solver

// prover.hpp -- proving a draft winnable with the game's solver, which searches on the board model alone, in
// slices: the desktop advances it on a thread of its own, the browser (no threads) a slice each frame, so the
// game keeps its frame rate either way. The work is counted in shots tried, so the answer is the same however
// the slices fall. The answer: winnable or not, the line of shots found, and a difficulty from the share of
// first aims that still win with the line's queue.
#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "editor/level_draft.hpp"

namespace bg::editor {

// One shot of the line: "front" brings the last queued ball of that kind to the launcher through the book
// first ("" shoots the ball the queue brings); the aim is a point of the stage, in whole units.
struct ProofShot {
    std::string front;
    int aimX = 0, aimY = 0;
};

struct ProofAnswer {
    enum class Status { Winnable, NotWinnable, Refused, Cancelled };
    Status status = Status::NotWinnable;
    std::vector<std::string> queue; // puzzle levels: the stock picks, in queue order
    std::vector<ProofShot> shots;
    unsigned seed = 1; // the seed the line is played with (arcade levels deal at random)
    // Of the first-shot aims of the grid, how many still win with the line's queue (arcade levels: of the
    // seeds tried, how many boards the bot wins), and that share in whole percent: the level table's figure.
    int firstAimWins = -1, firstAimTotal = 0;
    int winShare = -1;
    int difficulty = -1;  // 0 easy to 100 hard: 100 - winShare
    std::string scenario; // the line as the scenario runner's JSON actions, to play it back
    std::string message;  // for the player: why refused, or what was found
};

struct ProverOptions {
    float stageHeight = 1024;
    // The level number the game plays the draft as, in the playback's scenario (the level file stands in for
    // that level's own).
    int playAs = 1;
    // The difficulty figure costs most of a puzzle's proof: a search on from every first aim of the grid.
    bool firstAimShare = true;
    // Arcade levels: the boards the bot plays for the figure, and the seeds tried for a winning line.
    int arcadeSeeds = 12;
    int maxSeeds = 60;
};

// One proof, advanced in slices.
class ProofRun {
  public:
    virtual ~ProofRun() = default;
    // Works for about `budgetMs` milliseconds (at least one unit of work); true once the answer is in.
    virtual bool step(double budgetMs) = 0;
    // 0 to 1.
    virtual float progress() const = 0;
    virtual void cancel() = 0;
    virtual bool done() const = 0;
    virtual ProofAnswer answer() const = 0;
};

// Starts a proof of `draft`; a draft the live check refuses answers Refused at its first step.
std::unique_ptr<ProofRun> startProof(const LevelDraft& draft, const ProverOptions& options = {});

// A proof in the background: on the desktop a thread of its own runs the slices; where there are no threads
// (the browser) `frame()` runs one slice of `sliceMs` each frame. Either way the screen calls frame() every
// frame and reads progress() and done().
class BackgroundProof {
  public:
    explicit BackgroundProof(const LevelDraft& draft, const ProverOptions& options = {}, double sliceMs = 8);
    ~BackgroundProof(); // cancels and joins
    BackgroundProof(const BackgroundProof&) = delete;
    BackgroundProof& operator=(const BackgroundProof&) = delete;

    void frame();
    float progress() const;
    bool done() const;
    void cancel();
    ProofAnswer answer() const; // once done
    static bool threaded();

  private:
    void runThread();
    std::unique_ptr<ProofRun> run_;
    double sliceMs_;
    mutable std::mutex mutex_;
    std::atomic<bool> done_{false}, cancel_{false};
    std::atomic<float> progress_{0};
    ProofAnswer answer_;
#ifndef __EMSCRIPTEN__
    std::thread thread_;
#endif
};

} // namespace bg::editor

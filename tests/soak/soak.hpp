// soak.hpp -- the bot soak: the headless game plays every level file many times with a random player while
// the invariants are checked after every frame; every run ends, won, lost, left or at its frame cap.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "soak/invariants.hpp"

namespace bg::soak {

class Driver;

struct LevelFile {
    int level = 0;
    std::string path;
};

// Every "level<N>.xml" in the folder, by level number.
std::vector<LevelFile> levelFilesIn(const std::string& folder);

struct SoakOptions {
    std::vector<LevelFile> levels;
    long long shots = 200;      // the soak ends once this many shots have been released
    long long shotsPerRun = 60; // a run ends after this many, so that every level gets its turn
    std::uint32_t seed = 1;
    long long maxFramesPerRun = 18000; // ten minutes of play
    int maxRuns = 0;                   // 0: as many as the shots need
    int firstRun = 0;                  // the first run, and every runStep-th after it: the runs of one seed
    int runStep = 1;                   // are shared out between parallel jobs this way
    bool verbose = false;
    // Called once a shot the bot released has settled (the next ball ready, the level over or the scene
    // left), with the run's number: a test follows the soak shot by shot this way.
    std::function<void(Driver& driver, int run)> afterShot;
};

struct RunReport {
    int level = 0;
    std::uint32_t seed = 0;
    std::string end; // "won", "lost", "left", "refused" (the level could not be read), "capped", "budget",
                     // "died" (a parallel job that gave no summary)
    long long frames = 0, shots = 0;
    int replays = 0;
    std::string state;                 // where a capped run stood
    std::vector<Violation> violations; // the first of each invariant in this run, with the frame in the text
    std::array<long long, kInvariantCount> counts{};
};

struct SoakSummary {
    std::vector<RunReport> runs;
    long long shots = 0, frames = 0;
    std::array<long long, kInvariantCount> counts{};
    bool clean() const;
};

// The saved progress in a temporary folder of its own, keyed as the game keys it at start (the level-complete
// screen saves); gone with the object.
class PrefsSandbox {
  public:
    PrefsSandbox();
    ~PrefsSandbox();
    PrefsSandbox(const PrefsSandbox&) = delete;
    PrefsSandbox& operator=(const PrefsSandbox&) = delete;

  private:
    std::string folder_;
};

// One run: level `file` from its set-up until it ends, the bot seeded with `seed`, at most `shotBudget`
// shots. With `dump`, the first violation of each invariant carries the board of its frame and of the frame
// before. `afterShot`, when set, is called once each released shot has settled.
RunReport playRun(const LevelFile& file, std::uint32_t seed, long long maxFrames, long long shotBudget,
                  bool dump = false, const std::function<void(Driver& driver)>& afterShot = {});
SoakSummary runSoak(const SoakOptions& options, std::ostream& log);
// The same runs shared out between `jobs` processes (job j plays every jobs-th run from j), the shots split
// evenly; each job writes its lines to `log` as it goes, and the summaries are merged. A job that dies (a
// sanitizer report ends the process) is a failure of the soak.
SoakSummary runSoakInJobs(const SoakOptions& options, int jobs, std::ostream& log);
void printSummary(const SoakSummary& summary, std::ostream& out);

} // namespace bg::soak

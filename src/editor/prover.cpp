// prover.cpp -- the game's solver run on a draft, in slices of the frame or on a thread of its own.
#include "editor/prover.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <nlohmann/json.hpp>

#include "editor/draft_check.hpp"
#include "editor/draft_xml.hpp"
#include "solver/level_start.hpp"
#include "solver/solver_run.hpp"

namespace bg::editor {

namespace {

// The solver counts its work in shots tried; a slice runs small steps of it until its time is up, so the
// answer is the same however the work is cut.
constexpr long long kShotsPerStep = 200;
// Frames the line leaves between two releases: the auto-aim never looks back to the shot before.
constexpr long long kReleaseFrames = (long long)(solver::kReleaseGap * 30.0f) + 1;

// The line as the scenario runner's actions: the picks from the book, then each shot, a special brought to
// the launcher through the book first. The queue is followed on the model to know the book's slot of it.
std::string scenarioOf(const LevelDraft& draft, const std::string& xml, const solver::RunResult& r,
                       const ProverOptions& o) {
    nlohmann::json actions = nlohmann::json::array();
    const bool puzzle = draft.type != LevelType::Arcade;
    solver::ModelGame game;
    if (puzzle) {
        std::vector<int> picks = r.line.picks;
        // The start button shows from the second queued ball on: a line of one pick takes a spare one too.
        if (picks.size() == 1)
            for (std::size_t i = 0; i < draft.stock.size() && i < 10; ++i) {
                const auto& s = draft.stock[i];
                const int used = int(std::count(picks.begin(), picks.end(), int(i + 1)));
                if (s.infinite || s.count > used) {
                    picks.push_back(int(i + 1));
                    break;
                }
            }
        actions.push_back({{"call", "onInventar"}});
        for (int k : picks)
            actions.push_back({{"call", "inventarBallSelect"}, {"arg", std::to_string(k)}});
        actions.push_back({{"wait", 0.5}});
        actions.push_back({{"call", "startGame"}});
        std::vector<std::string> queue;
        for (int k : picks)
            if (k >= 1 && std::size_t(k) <= draft.stock.size())
                queue.push_back(draft.stock[std::size_t(k - 1)].kind);
        game = solver::puzzleStart(solver::readLevelSpec(xml), queue, o.stageHeight);
    }
    actions.push_back({{"until", "ready"}, {"timeout", 10}});
    bool first = true;
    for (const auto& m : r.line.moves) {
        if (!first) actions.push_back({{"frames", kReleaseFrames}});
        first = false;
        if (puzzle && !m.front.empty() && game.launcherKind() != m.front) {
            int slot = 0;
            for (std::size_t i = 1; i < game.queue.size() && i < 20; ++i)
                if (game.queue[i] == m.front) slot = int(i + 1);
            if (slot == 0) return ""; // the model and the line disagree: no playback rather than a wrong one
            actions.push_back({{"call", "onInventar"}});
            actions.push_back({{"call", "useThisBalll"}, {"arg", std::to_string(slot)}});
            actions.push_back({{"until", "ready"}, {"timeout", 10}});
            game.bringFront(m.front);
        }
        actions.push_back({{"shoot", {m.aim.x, m.aim.y}}});
        if (puzzle) solver::shoot(game, Vec3{float(m.aim.x), float(m.aim.y), 0});
    }
    nlohmann::json j;
    j["level"] = o.playAs;
    j["seed"] = r.seed;
    j["stage_height"] = o.stageHeight;
    j["replay"] = true;
    j["actions"] = actions;
    return j.dump();
}

class SolverProof final : public ProofRun {
  public:
    SolverProof(const LevelDraft& d, const ProverOptions& o) : draft_(d), options_(o) {
        const auto problems = checkDraft(d);
        if (!problems.empty()) {
            answer_.status = ProofAnswer::Status::Refused;
            answer_.message = problems.front().text;
            done_ = true;
            return;
        }
        xml_ = toXml(d);
        solver::RunOptions ro;
        ro.stageHeight = o.stageHeight;
        ro.branching = o.firstAimShare;
        ro.arcadeSeeds = std::max(1, o.arcadeSeeds);
        ro.maxSeeds = std::max(1, o.maxSeeds);
        run_ = std::make_unique<solver::SolverRun>(xml_, ro);
    }
    bool step(double budgetMs) override {
        if (done_) return true;
        const auto t0 = std::chrono::steady_clock::now();
        do {
            if (run_->step(kShotsPerStep)) {
                finish();
                return true;
            }
        } while (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() <
                 budgetMs);
        return false;
    }
    float progress() const override { return done_ ? 1.0f : float(run_->progress()); }
    void cancel() override {
        if (run_ && !done_) run_->cancel();
    }
    bool done() const override { return done_; }
    ProofAnswer answer() const override { return answer_; }

  private:
    void finish() {
        done_ = true;
        const solver::RunResult& r = run_->result();
        if (r.cancelled) {
            answer_.status = ProofAnswer::Status::Cancelled;
            answer_.message = "the proof was cancelled";
            return;
        }
        answer_.status = r.winnable ? ProofAnswer::Status::Winnable : ProofAnswer::Status::NotWinnable;
        answer_.queue = r.queue;
        for (const auto& m : r.line.moves)
            answer_.shots.push_back({m.front, m.aim.x, m.aim.y});
        answer_.seed = r.seed;
        answer_.firstAimWins = r.branchingWins;
        answer_.firstAimTotal = r.branchingTotal;
        if (r.branchingWins >= 0 && r.branchingTotal > 0) {
            answer_.winShare = int(std::lround(100.0 * r.share()));
            answer_.difficulty = 100 - answer_.winShare;
        }
        if (r.winnable) {
            answer_.scenario = scenarioOf(draft_, xml_, r, options_);
            answer_.message = "winnable in " + std::to_string(answer_.shots.size()) + " shots";
        } else {
            answer_.message = r.note.empty() ? "no winning line found" : r.note;
        }
    }
    LevelDraft draft_;
    ProverOptions options_;
    std::string xml_;
    std::unique_ptr<solver::SolverRun> run_;
    bool done_ = false;
    ProofAnswer answer_;
};

} // namespace

std::unique_ptr<ProofRun> startProof(const LevelDraft& draft, const ProverOptions& options) {
    return std::make_unique<SolverProof>(draft, options);
}
bool BackgroundProof::threaded() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return true;
#endif
}

BackgroundProof::BackgroundProof(const LevelDraft& draft, const ProverOptions& options, double sliceMs)
    : run_(startProof(draft, options)), sliceMs_(sliceMs) {
#ifndef __EMSCRIPTEN__
    thread_ = std::thread([this] { runThread(); });
#endif
}

BackgroundProof::~BackgroundProof() {
    cancel();
#ifndef __EMSCRIPTEN__
    if (thread_.joinable()) thread_.join();
#endif
}

void BackgroundProof::runThread() {
    for (;;) {
        bool finished = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (cancel_) run_->cancel();
            finished = run_->step(sliceMs_);
            progress_ = run_->progress();
            if (finished) answer_ = run_->answer();
        }
        if (finished) break;
    }
    done_ = true;
}

void BackgroundProof::frame() {
#ifdef __EMSCRIPTEN__
    if (done_) return;
    if (cancel_) run_->cancel();
    if (run_->step(sliceMs_)) {
        answer_ = run_->answer();
        done_ = true;
    }
    progress_ = run_->progress();
#endif
}

float BackgroundProof::progress() const {
    return progress_;
}

bool BackgroundProof::done() const {
    return done_;
}

void BackgroundProof::cancel() {
    cancel_ = true;
}

ProofAnswer BackgroundProof::answer() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return answer_;
}

} // namespace bg::editor

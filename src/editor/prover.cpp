// prover.cpp -- the game's solver run on a draft, in slices.
#include "editor/prover.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "editor/draft_check.hpp"
#include "editor/draft_xml.hpp"
#include "solver.hpp"

namespace bg::editor {

namespace {

// The solver searches a whole level in one call: a run of one slice, until the search itself is steppable.
class WholeRun final : public ProofRun {
  public:
    WholeRun(LevelDraft d, ProverOptions o) : draft_(std::move(d)), options_(o) {}
    bool step(double) override {
        if (done_) return true;
        if (cancelled_) {
            answer_.status = ProofAnswer::Status::Cancelled;
            answer_.message = "the proof was cancelled";
            done_ = true;
            return true;
        }
        solve();
        done_ = true;
        return true;
    }
    float progress() const override { return done_ ? 1.0f : 0.0f; }
    void cancel() override { cancelled_ = true; }
    bool done() const override { return done_; }
    ProofAnswer answer() const override { return answer_; }

  private:
    void solve() {
        const auto problems = checkDraft(draft_);
        if (!problems.empty()) {
            answer_.status = ProofAnswer::Status::Refused;
            answer_.message = problems.front().text;
            return;
        }
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::path dir = fs::temp_directory_path(ec);
        if (ec) dir = ".";
        // Named by the process as well as the run: two processes (tests side by side, or two games) may hold
        // their runs at the same address.
        const fs::path file = dir / ("bubblegrove-proof-" + std::to_string(long(getpid())) + "-" +
                                     std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".xml");
        {
            std::ofstream out(file, std::ios::binary);
            out << toXml(draft_);
        }
        levels::LevelContext ctx;
        ctx.level = 1;
        ctx.file = file.string();
        ctx.desc = levels::readLevelText(toXml(draft_));
        ctx.seed = options_.seed;
        ctx.stageHeight = options_.stageHeight;
        levels::SolverOptions so;
        so.branching = options_.firstAimShare;
        so.arcadeSeeds = std::max(1, options_.arcadeSeeds);
        so.maxSeeds = std::max(1, options_.maxSeeds);
        const auto r = levels::solveLevel(ctx, so);
        fs::remove(file, ec);
        answer_.status = r.won ? ProofAnswer::Status::Winnable : ProofAnswer::Status::NotWinnable;
        answer_.queue = r.queue;
        for (const auto& m : r.line.moves)
            answer_.shots.push_back({m.front, m.aim.x, m.aim.y});
        // The arcade bot keeps no line of moves: its shots are the recorded game's.
        if (answer_.shots.empty() && r.won)
            for (const auto& action : r.fast.actions)
                if (action.contains("shoot") && action["shoot"].is_array() && action["shoot"].size() == 2)
                    answer_.shots.push_back(
                        {"", action["shoot"][0].get<int>(), action["shoot"][1].get<int>()});
        answer_.seed = r.seed;
        answer_.firstAimWins = r.branchingWins;
        answer_.firstAimTotal = r.branchingTotal;
        if (r.branchingWins >= 0 && r.branchingTotal > 0) {
            answer_.winShare = int(std::lround(100.0 * r.branchingWins / r.branchingTotal));
            answer_.difficulty = 100 - answer_.winShare;
        }
        if (r.won) answer_.scenario = levels::scenarioOf(ctx, r).dump();
        answer_.message =
            r.won ? "winnable in " + std::to_string(r.shots) + " shots" : "no winning line found";
    }
    LevelDraft draft_;
    ProverOptions options_;
    bool done_ = false, cancelled_ = false;
    ProofAnswer answer_;
};

} // namespace

std::unique_ptr<ProofRun> startProof(const LevelDraft& draft, const ProverOptions& options) {
    return std::make_unique<WholeRun>(draft, options);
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

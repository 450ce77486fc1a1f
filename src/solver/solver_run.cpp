// solver_run.cpp -- the run: a puzzle's passes of ever wider beams and then its figure, or an arcade level's
// seeds, cut into steps (the parts are in aim_probe, expansion, beam_search and arcade_bot).
#include "solver/solver_run.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/plane_math.hpp"
#include "solver/arcade_bot.hpp"
#include "solver/beam_search.hpp"

namespace bg::solver {

using namespace detail;

// The run as a state machine: a step does one piece of work for the current phase, and finishRun
// is how a phase reaches Done. Search leads to Branching or Done, Arcade leads to Done. The limits
// are measured against cx.work, the shared count of shots tried.
struct SolverRun::State {
    enum class Phase { Search, Branching, Arcade, Done };
    Level level;
    std::unique_ptr<Workers> ownWorkers; // RunOptions::threads, when no workers are lent
    std::shared_ptr<Workers> lentWorkers;
    // Holds references into `level`, so `level` has to be declared first, and a State cannot be
    // copied or moved without leaving them on the old one. The constructor fills the grids
    // afterwards and cx sees them.
    Context cx{level, nullptr};
    RunResult result;
    Phase phase = Phase::Done;
    double shown = 0; // the progress reported so far
    // Puzzle: the passes of ever wider beams, then the figure.
    std::vector<Node> start;
    int pass = 0;
    std::unique_ptr<BeamSearch> search;
    // An absolute value of cx.work, not an allowance per pass: the three passes spend from the
    // same limit.
    long long searchEnd = 0;
    std::unique_ptr<Expander> branchStart; // the first shots being played, a part a step
    std::vector<ChildEval> branches;
    std::size_t branch = 0;
    std::unique_ptr<BeamSearch> branchSearch;
    long long branchEnd = 0;
    // Arcade: the last seed begun and its game.
    unsigned seed = 0;
    BotGame bot;
    int seedWins = 0;
    double shotSum = 0;
    ArcadeAccept accept = nullptr;
    void* acceptUser = nullptr;

    // The beam for the current pass, which must be 0 to 2: with opt.beam at 100 the passes are
    // 100, 300 and 800 wide.
    int passWidth() const {
        const int k[] = {1, 3, 8};
        return cx.opt.beam * k[pass];
    }
    // Begins again from the same opening nodes, with what the earlier passes left of the limit. A
    // pass may overrun it, hence the floor at 0.
    void startPass() {
        search = std::make_unique<BeamSearch>(cx, start, passWidth(), cx.opt.maxShots, false,
                                              std::max(0LL, searchEnd - cx.work));
    }
    void finishRun(const std::string& note = "") {
        phase = Phase::Done;
        result.finished = true;
        if (!note.empty()) result.note = note;
    }
    void startBranching();
    void beginBranches(Expansion firstShots);
    void stepPuzzle();
    void stepBranching();
    void stepArcade();
    void stepBranchingSideBySide();
    void stepArcadeSideBySide();
    // Whether the seed after `seed` is played; else the run ends.
    bool seedsGoOn(unsigned next) const;
    void endSeeds();
    void settleSeed(unsigned seed, const BotGame& game);
    double progress() const;
};

// Works out how forgiving the first shot is. Picks are button numbers counted from 1, so picks 3,
// 1 queue kinds[2] and then kinds[0].
void SolverRun::State::startBranching() {
    const StockInfo st = stockOf(cx.spec);
    std::vector<std::string> queue;
    for (int b : result.line.picks)
        queue.push_back(st.kinds[std::size_t(b - 1)]);
    const ModelGame whole = puzzleStart(cx.spec, queue, cx.opt.stageHeight);
    // Every first-shot outcome with the solution's queue: does a win still follow?
    ExpandRequest req;
    req.filter = Filter::All;
    phase = Phase::Branching;
    // With workers at once; else a part a step, as the search expands a position.
    if (cx.parallel())
        beginBranches(expand(cx, whole, req));
    else
        branchStart = std::make_unique<Expander>(whole, req, nullptr);
}

// A child stands for `count` aims, so wins are added up in aims and the total is the size of the
// fine grid. The work limit starts here, after the first shots have been played out.
void SolverRun::State::beginBranches(Expansion e) {
    branches = std::move(e.children);
    branch = 0;
    result.branchingTotal = int(cx.grid.size());
    result.branchingWins = 0;
    branchEnd = cx.work + cx.opt.branchingLimit;
}

void SolverRun::State::stepPuzzle() {
    search->step();
    if (!search->done()) return;
    const SearchOutcome found = search->outcome();
    if (!found.found) {
        // A failed pass gives way to a wider one until the third has failed or the shared work has
        // gone past searchEnd.
        if (pass < 2 && cx.work <= searchEnd) {
            ++pass;
            startPass();
            return;
        }
        finishRun("no winning line found");
        return;
    }
    // `found` is a copy of the outcome, so the search can be freed before its line is read.
    search.reset();
    result.winnable = true;
    result.line = found.line;
    const StockInfo st = stockOf(cx.spec);
    for (int b : result.line.picks)
        result.queue.push_back(st.kinds[std::size_t(b - 1)]);
    if (cx.opt.branching)
        startBranching();
    else
        finishRun();
}

// Goes through the branches in a fixed order: first the expansion of the first shots, then one
// branch at a time, either settled by its status or searched over several calls. Each return gives
// step() a chance to check its budget.
void SolverRun::State::stepBranching() {
    if (branchStart) {
        if (!branchStart->step(cx)) return;
        beginBranches(branchStart->take());
        branchStart.reset();
        return;
    }
    // Taken just once, before any branch is counted: the side-by-side version handles all the
    // branches in one call and finishes the run, even when there are none.
    if (cx.parallel() && !branchSearch && branch == 0) {
        stepBranchingSideBySide();
        return;
    }
    if (branchSearch) {
        branchSearch->step();
        if (!branchSearch->done()) return;
        if (branchSearch->outcome().found) result.branchingWins += branches[branch].count;
        branchSearch.reset();
        ++branch;
        return;
    }
    if (branch >= branches.size()) {
        finishRun();
        return;
    }
    const ChildEval& c = branches[branch];
    // The solution's own first shot leads to a win by construction.
    if (c.sum.status == 1 || c.move.aim == result.line.moves.front().aim) {
        result.branchingWins += c.count;
        ++branch;
        return;
    }
    // Status 0 is the undecided case, the one worth a search. Once the work has passed branchEnd
    // an undecided branch counts as no win, but the loop still goes on, so later branches with
    // status 1 are added.
    if (c.sum.status != 0 || cx.work > branchEnd) {
        ++branch;
        return;
    }
    Node n;
    n.line.picks = result.line.picks;
    n.line.moves = {c.move};
    n.game = c.game;
    n.traces = c.traces;
    // The shot limit is two more than the picks: a line of 10 picks may take 12 shots here.
    branchSearch = std::make_unique<BeamSearch>(cx, std::vector<Node>{n}, cx.opt.branchingBeam,
                                                int(result.line.picks.size()) + 2, true,
                                                std::max(0LL, branchEnd - cx.work));
}

// Every branch's search at once on the workers, then counted in order as one thread counts them: a branch
// is searched only while the figure's work lasts, and with what is left of it. A branch whose search took
// more than that is searched again, alone, from its traces as they were.
void SolverRun::State::stepBranchingSideBySide() {
    const std::size_t n = branches.size();
    // Must agree with the tests in the counting loop below; a branch skipped here but wanted there
    // would be read as not found.
    auto searched = [&](const ChildEval& c) {
        return !(c.sum.status == 1 || c.move.aim == result.line.moves.front().aim) && c.sum.status == 0;
    };
    // Chars and not vector<bool>, whose packed bits would make workers writing neighbouring
    // entries race.
    std::vector<char> found(n, 0);
    std::vector<Context> parts(n, cx.part());
    // Which traces each branch had before its search, so that a search thrown away can be undone.
    std::vector<std::vector<std::uint8_t>> had(n);
    auto start = [&](std::size_t b) {
        Node node;
        node.line.picks = result.line.picks;
        node.line.moves = {branches[b].move};
        node.game = branches[b].game;
        node.traces = branches[b].traces;
        return node;
    };
    cx.workers->run(
        n,
        [&](std::size_t b) {
            if (!searched(branches[b])) return;
            if (branches[b].traces) had[b] = branches[b].traces->have;
            // In effect no limit, since what is left for this branch is known only once those
            // before it are counted. The division leaves room for adding a work count without
            // overflow.
            BeamSearch search(parts[b], {start(b)}, cx.opt.branchingBeam, int(result.line.picks.size()) + 2,
                              true, std::numeric_limits<long long>::max() / 4);
            while (!search.done())
                search.step();
            found[b] = search.outcome().found;
        },
        cx.opt.priority);
    for (branch = 0; branch < n; ++branch) {
        const ChildEval& c = branches[branch];
        if (c.sum.status == 1 || c.move.aim == result.line.moves.front().aim) {
            result.branchingWins += c.count;
            continue;
        }
        if (c.sum.status != 0 || cx.work > branchEnd) continue;
        const long long allowed = std::max(0LL, branchEnd - cx.work);
        // With 500 left, a part that took 300 is accepted and its work added. One that took 800 is
        // dropped uncounted and searched again with 500, which may end differently.
        if (parts[branch].work > allowed) {
            // Clearing the flags is enough: an entry in `fine` counts only while its flag in
            // `have` is set.
            if (c.traces) c.traces->have = had[branch];
            BeamSearch again(cx, {start(branch)}, cx.opt.branchingBeam, int(result.line.picks.size()) + 2,
                             true, allowed);
            while (!again.done())
                again.step();
            found[branch] = again.outcome().found;
        } else {
            cx.add(parts[branch]);
        }
        if (found[branch]) result.branchingWins += c.count;
    }
    finishRun();
}

// With arcadeSeeds 5 and maxSeeds 20, seeds 1 to 5 are played whatever happens, and 6 to 20 only
// while no winning line has been accepted.
bool SolverRun::State::seedsGoOn(unsigned next) const {
    const int seeds = std::max(cx.opt.arcadeSeeds, 1);
    const unsigned lastSeed = unsigned(std::max(cx.opt.maxSeeds, seeds));
    return !(next > lastSeed || (result.winnable && int(next) > seeds));
}

// Expects `seed` to be the first one not played, so seed - 1 were. Stopping at seed 13 with
// arcadeSeeds 5 gives a total of 5, as the extra seeds stay out of the figure. The mean covers won
// games alone.
void SolverRun::State::endSeeds() {
    const int seeds = std::max(cx.opt.arcadeSeeds, 1);
    result.branchingWins = seedWins;
    result.branchingTotal = int(std::min<unsigned>(seed - 1, unsigned(seeds)));
    result.meanShots = seedWins ? shotSum / seedWins : 0;
    finishRun(result.winnable ? "" : "the bot won no seed");
}

// A seed's game over: its figure, and its line kept when it is the first won one the tool accepts.
void SolverRun::State::settleSeed(unsigned s, const BotGame& b) {
    const int seeds = std::max(cx.opt.arcadeSeeds, 1);
    const ModelGame& g = *b.game;
    if (int(s) <= seeds) {
        // The sign carries the result: a game lost after 23 shots is stored as -23.
        result.seedShots.push_back(g.won ? g.shots : -g.shots);
        if (g.won) {
            ++seedWins;
            shotSum += g.shots;
        }
    }
    // `accept` is asked only about won games, and only until one is taken. A refused win still
    // counts in the figure above.
    if (!result.winnable && g.won && (!accept || accept(acceptUser, s, b.line))) {
        result.winnable = true;
        result.note.clear();
        result.line = b.line;
        result.seed = s;
    }
}

// A call starts a game, plays one shot or settles a finished game; whether bot.game is set tells
// which.
void SolverRun::State::stepArcade() {
    if (cx.parallel()) {
        stepArcadeSideBySide();
        return;
    }
    if (!bot.game) {
        ++seed;
        if (!seedsGoOn(seed)) {
            endSeeds();
            return;
        }
        bot.start(cx, seed);
        return;
    }
    if (bot.shot(cx)) return;
    settleSeed(seed, bot);
    bot.game.reset();
}

// Seeds played side by side: the figure's and one more first, then as many at a time as there are workers;
// each settled in seed order, as one thread settles them, and none after the run's end counted.
void SolverRun::State::stepArcadeSideBySide() {
    const int seeds = std::max(cx.opt.arcadeSeeds, 1);
    const unsigned first = seed + 1;
    if (!seedsGoOn(first)) {
        seed = first;
        endSeeds();
        return;
    }
    // With arcadeSeeds 5 the first batch is 5 - 1 + 2 = 6 games. The sixth is a guess that none of
    // the five gives an accepted line.
    const unsigned count =
        int(first) <= seeds ? unsigned(seeds) - first + 2 : unsigned(std::max(cx.workers->size(), 1));
    std::vector<BotGame> games(count);
    std::vector<Context> parts(count, cx.part());
    cx.workers->run(
        count,
        [&](std::size_t k) {
            games[k].start(parts[k], first + unsigned(k));
            while (games[k].shot(parts[k])) {
            }
        },
        cx.opt.priority);
    for (unsigned k = 0; k < count; ++k) {
        seed = first + k;
        if (!seedsGoOn(seed)) {
            // Games past the end are dropped with their work, so the counts match a run on one
            // thread.
            endSeeds();
            return;
        }
        cx.add(parts[k]);
        settleSeed(seed, games[k]);
    }
}

double SolverRun::State::progress() const {
    switch (phase) {
    case Phase::Done:
        return 1;
    case Phase::Search: {
        const double inPass = search ? search->progress() : 0;
        // The passes count as equal thirds: halfway through the second is (1 + 0.5) / 3 = 0.5, or
        // 0.25 when the branching figure is still to come.
        const double part = (pass + inPass) / 3.0;
        return cx.opt.branching ? 0.5 * part : part;
    }
    case Phase::Branching: {
        const double n = double(std::max<std::size_t>(branches.size(), 1));
        const double inBranch = branchSearch ? branchSearch->progress() : 0;
        return 0.5 + 0.5 * std::min(1.0, (double(branch) + inBranch) / n);
    }
    case Phase::Arcade: {
        const int seeds = std::max(cx.opt.arcadeSeeds, 1);
        // A game is taken to last 100 shots and held at 0.9 until settled: 50 shots into seed 3 of
        // 5 gives (2 + 0.45) / 5 = 0.49.
        const double inSeed = bot.game ? std::min(1.0, double(bot.game->shots) / 100.0) * 0.9 : 0;
        return std::min(1.0, (double(seed > 0 ? seed - 1 : 0) + inSeed) / seeds);
    }
    }
    return 1;
}

SolverRun::SolverRun(const std::string& xml, const RunOptions& options) : s_(std::make_unique<State>()) {
    State& s = *s_;
    Level& lv = s.level;
    lv.opt = options;
    lv.spec = readLevelSpec(xml);
    s.result.type = lv.spec.read ? levelTypeName(lv.spec.type) : lv.spec.typeText;
    if (!lv.spec.read) {
        s.finishRun(lv.spec.problem);
        return;
    }
    // Lent workers win over opt.threads. cx keeps a bare pointer, so the State holds the owner.
    if (options.workers) {
        s.lentWorkers = options.workers;
        s.cx.workers = options.workers.get();
    } else if (options.threads > 1) {
        s.ownWorkers = std::make_unique<Workers>(options.threads - 1);
        s.cx.workers = s.ownWorkers.get();
    }
    lv.grid = aimGrid(options.stageHeight);
    // The coarse grid's aims are aims of the fine one (every fourth angle): their traces serve both.
    for (const Target& t : aimGrid(options.stageHeight, 1.0f)) {
        const auto at = std::find(lv.grid.begin(), lv.grid.end(), t);
        // Both grids are rounded to whole units, so an aim without an exact match in the fine grid
        // is left out, keeping coarse and coarseInGrid in step.
        if (at == lv.grid.end()) continue;
        lv.coarse.push_back(t);
        lv.coarseInGrid.push_back(int(at - lv.grid.begin()));
    }
    if (s.cx.spec.isArcade()) {
        if (s.cx.spec.typePicks.empty()) {
            s.finishRun("the launcher has no kind to deal");
            return;
        }
        s.phase = State::Phase::Arcade;
        return;
    }
    const StockInfo st = stockOf(s.cx.spec);
    const std::vector<int> open = openButtons(st, {});
    if (open.empty()) {
        s.finishRun("the level does not start: the book has no ball");
        return;
    }
    // The openings differ only in the launcher's kind, so they share one set of traces.
    const Traces first = std::make_shared<TraceSet>();
    for (int b : open) {
        Node n;
        n.line.picks = {b};
        n.game = puzzleStart(s.cx.spec, {st.kinds[std::size_t(b - 1)]}, options.stageHeight);
        n.traces = first;
        s.start.push_back(std::move(n));
    }
    s.searchEnd = options.searchLimit;
    s.phase = State::Phase::Search;
    s.startPass();
}

SolverRun::~SolverRun() = default;

// Does at least one piece of work, even for a budget of 0, and looks at the budget only between
// pieces. A side-by-side piece can go far beyond it.
bool SolverRun::step(long long budget) {
    State& s = *s_;
    const long long until = s.cx.work + std::max(1LL, budget);
    do {
        switch (s.phase) {
        case State::Phase::Search:
            s.stepPuzzle();
            break;
        case State::Phase::Branching:
            s.stepBranching();
            break;
        case State::Phase::Arcade:
            s.stepArcade();
            break;
        case State::Phase::Done:
            break;
        }
    } while (s.phase != State::Phase::Done && s.cx.work < until);
    s.result.work = s.cx.work;
    s.result.tracesChecked = s.cx.tracesChecked;
    s.result.traceMismatches = s.cx.traceMismatches;
    // Keeps the highest value so far, so the reported progress does not slip back when a phase's
    // estimate does.
    s.shown = std::max(s.shown, s.progress());
    return done();
}

const RunResult& SolverRun::finish() {
    while (!step(1'000'000)) {
    }
    return result();
}

double SolverRun::progress() const {
    return std::max(s_->shown, s_->progress());
}

// Has no effect on a run already done. What was found so far stays in the result, which is marked
// both finished and cancelled.
void SolverRun::cancel() {
    if (s_->phase == State::Phase::Done) return;
    s_->result.cancelled = true;
    s_->finishRun("cancelled");
}

bool SolverRun::done() const {
    return s_->phase == State::Phase::Done;
}

const RunResult& SolverRun::result() const {
    return s_->result;
}

// The pointer is kept as given, so `user` must stay valid while seeds are settled. Set it before
// the first step: seeds already settled are not offered again.
void SolverRun::setArcadeAccept(ArcadeAccept accept, void* user) {
    s_->accept = accept;
    s_->acceptUser = user;
}

// Aims from 6 to 174 degrees, right to left, each pushed out to 2 units inside the top or the
// side, whichever is nearer.
std::vector<Target> aimGrid(float H, float step) {
    std::vector<Target> out;
    for (float a = 6; a <= 174.0001f; a += step) {
        const float rad = a * GamePlayUtils::kPi / 180.0f;
        const float c = std::cos(rad), s = std::sin(rad);
        float R = (H - 2 - kLauncherY) / s;
        // Straight up the cosine is almost 0 and the side is out of reach, so the division is
        // skipped.
        if (std::fabs(c) > 1e-6f) R = std::min(R, (kLauncherX - 2) / std::fabs(c));
        const Target t{roundi(kLauncherX + R * c), roundi(kLauncherY + R * s)};
        if (t.y <= int(kLauncherY)) continue;
        // Near angles can round to the same point. They come in order of angle, so comparing with
        // the last one kept is enough.
        if (!out.empty() && out.back() == t) continue;
        out.push_back(t);
    }
    return out;
}

} // namespace bg::solver

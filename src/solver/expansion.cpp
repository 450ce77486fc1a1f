// expansion.cpp -- the summary of a position, and the candidate shots of a position played side by side
// where there are workers, kept in their order.
#include "solver/expansion.hpp"

#include <algorithm>
#include <cmath>

#include "board/kinds.hpp"

namespace bg::solver::detail {

Summary summarize(Context& cx, const ModelGame& g, int waitingFrom, const std::set<std::string>& lookKinds,
                  TraceSet& set) {
    Summary out;
    out.status = g.won ? 1 : (g.lost ? 2 : 0);
    out.elapsed = g.flight;
    const BoardModel& m = g.board;
    // The position's signature: the balls left as a set of kinds on cells.
    struct Cell {
        const std::string* kind;
        int x, y;
    };
    std::vector<Cell> cells;
    cells.reserve(std::size_t(m.size()));
    for (Slot s = 0; s < m.size(); ++s) {
        if (s == m.launcher) continue;
        const ModelBall& b = m.at(s);
        if (!kinds::isUncounted(b.kind)) ++out.counted;
        cells.push_back({&b.kind, roundi(b.x), roundi(b.y)});
    }
    for (const ModelHolder& h : m.holders) {
        bool covered = false;
        for (const ModelBall& b : m.balls)
            if (b.kind == h.kind && std::fabs(b.x - h.x) < 4 && std::fabs(b.y - h.y) < 4) covered = true;
        if (!covered) ++out.uncovered;
    }
    std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
        if (a.x != b.x) return a.x < b.x;
        if (a.y != b.y) return a.y < b.y;
        return *a.kind < *b.kind;
    });
    std::uint64_t sig = 1469598103934665603ull;
    for (const Cell& c : cells) {
        sig = fnv(*c.kind, sig);
        sig = mix(mix(sig, std::uint64_t(std::int64_t(c.x))), std::uint64_t(std::int64_t(c.y)));
    }
    out.sig = sig;
    if (out.status == 0) {
        for (std::size_t i = std::size_t(std::max(waitingFrom - 1, 0)); i < g.queue.size(); ++i)
            if (!g.queue[i].empty() && g.queue[i] != kinds::EMPTY) out.waiting.push_back(g.queue[i]);
        std::set<std::string> kindsToLook = lookKinds;
        for (const auto& w : out.waiting)
            kindsToLook.insert(w);
        std::vector<const TraceResult*> traces;
        for (const auto& k : kindsToLook) {
            if (traces.empty() && k != kinds::LASER && k != kinds::WATER_LASER)
                traces = tracesOf(cx, m, set, &cx.coarseInGrid);
            out.look[k] = bestScore(cx, m, k, cx.coarse, traces.empty() ? nullptr : &traces);
        }
    }
    return out;
}

std::vector<AimGroup> candidates(const std::vector<AimGroup>& groups, const ExpandRequest& req) {
    if (req.filter == Filter::All) return groups;
    std::vector<AimGroup> keep, setup;
    for (const auto& g : groups) {
        if (g.bursts || g.holder)
            keep.push_back(g);
        else if (g.score >= 1)
            setup.push_back(g);
    }
    // Besides the shots that take something, a few that build a pair high on the board.
    std::stable_sort(setup.begin(), setup.end(), [](const AimGroup& a, const AimGroup& b) {
        if (a.score != b.score) return a.score > b.score;
        return a.landY > b.landY;
    });
    for (int i = 0; i < req.setupAims && i < int(setup.size()); ++i)
        keep.push_back(setup[std::size_t(i)]);
    return keep;
}

namespace {

// One candidate shot played on a copy of the position `g` (its launcher's kind brought to the front): false
// when the aim does not fly.
bool playShot(Context& cx, const ModelGame& g, const ExpandRequest& req, const Traces& traces,
              const AimGroup& group, ChildEval& c) {
    c.game = g;
    if (!req.padKind.empty()) {
        c.game.queueNext(req.padKind);
        c.padded = true;
    }
    cx.work += 1;
    if (!shoot(c.game, {float(group.aim.x), float(group.aim.y), 0}).flew) return false;
    c.traces = traces && !(c.game.won || c.game.lost) ? inheritTraces(cx, g.board, *traces, c.game.board)
                                                      : std::make_shared<TraceSet>();
    c.move.front = req.pendingFront;
    c.move.aim = group.aim;
    c.count = group.count;
    c.group = group;
    // The look ahead only ranks positions: the coarser grid does.
    c.sum = summarize(cx, c.game, req.waitingFrom, req.lookKinds, *c.traces);
    return true;
}

bool isBeam(const std::string& kind) {
    return kind == kinds::LASER || kind == kinds::WATER_LASER;
}

// The position with the request's special brought to the launcher; false when it cannot shoot.
bool shooting(const ModelGame& position, const ExpandRequest& req, ModelGame& g) {
    g = position;
    if (!req.pendingFront.empty() && !g.bringFront(req.pendingFront)) return false;
    return !(g.won || g.lost || g.board.launcher == kNoSlot);
}

} // namespace

Expansion expand(Context& cx, const ModelGame& position, const ExpandRequest& req, Traces traces) {
    Expansion e;
    ModelGame g;
    if (!shooting(position, req, g)) return e;
    e.ok = true;
    const std::string kind = g.launcherKind();
    std::vector<const TraceResult*> plain;
    if (!isBeam(kind)) {
        if (!traces) traces = std::make_shared<TraceSet>();
        plain = tracesOf(cx, g.board, *traces, nullptr);
    }
    const std::vector<AimGroup> shots =
        candidates(probeAims(cx, g.board, kind, cx.grid, plain.empty() ? nullptr : &plain), req);
    // Each candidate shot on a copy of its own (side by side where there are workers), kept in their order.
    std::vector<ChildEval> played(shots.size());
    std::vector<char> flew(shots.size(), 0);
    std::vector<Context> parts(shots.size(), cx.part());
    auto play = [&](std::size_t k) { flew[k] = playShot(parts[k], g, req, traces, shots[k], played[k]); };
    if (cx.parallel() && shots.size() > 1)
        cx.workers->run(shots.size(), play, cx.opt.priority);
    else
        for (std::size_t k = 0; k < shots.size(); ++k)
            play(k);
    for (std::size_t k = 0; k < shots.size(); ++k) {
        cx.add(parts[k]);
        if (flew[k]) e.children.push_back(std::move(played[k]));
    }
    return e;
}

Expander::Expander(const ModelGame& position, const ExpandRequest& req, Traces traces)
    : position_(position), req_(req), traces_(std::move(traces)) {}

bool Expander::step(Context& cx) {
    switch (stage_) {
    case Stage::Begin: {
        if (!shooting(position_, req_, g_)) {
            stage_ = Stage::Done;
            return true;
        }
        e_.ok = true;
        kind_ = g_.launcherKind();
        stage_ = Stage::Probe;
        if (isBeam(kind_)) return false;
        if (!traces_) traces_ = std::make_shared<TraceSet>();
        const TraceSet& set = *traces_;
        for (std::size_t i = 0; i < cx.grid.size(); ++i)
            if (set.have.empty() || !set.have[i]) missing_.push_back(int(i));
        stage_ = missing_.empty() ? Stage::Probe : Stage::Trace;
        return false;
    }
    case Stage::Trace: {
        const std::size_t end = std::min(missing_.size(), traced_ + kTracesAStep);
        const std::vector<int> some(missing_.begin() + std::ptrdiff_t(traced_),
                                    missing_.begin() + std::ptrdiff_t(end));
        tracesOf(cx, g_.board, *traces_, &some);
        traced_ = end;
        if (traced_ >= missing_.size()) stage_ = Stage::Probe;
        return false;
    }
    case Stage::Probe: {
        std::vector<const TraceResult*> plain;
        if (!isBeam(kind_)) plain = tracesOf(cx, g_.board, *traces_, nullptr);
        shots_ = candidates(probeAims(cx, g_.board, kind_, cx.grid, plain.empty() ? nullptr : &plain), req_);
        stage_ = Stage::Play;
        return shots_.empty() ? (stage_ = Stage::Done, true) : false;
    }
    case Stage::Play: {
        ChildEval c;
        if (playShot(cx, g_, req_, traces_, shots_[played_], c)) e_.children.push_back(std::move(c));
        if (++played_ < shots_.size()) return false;
        stage_ = Stage::Done;
        return true;
    }
    case Stage::Done:
        return true;
    }
    return true;
}

Expansion Expander::take() {
    return std::move(e_);
}

// The position after a padded shot with `kind` in the stand-in's place (the pick made for the next ball), or
// with the stand-in taken away ("" : the next ball is a collected special brought through the book).
ModelGame withNext(const ChildEval& c, const std::string& kind) {
    ModelGame g = c.game;
    if (!c.padded || g.queue.empty() || g.board.launcher == kNoSlot) return g;
    if (!kind.empty()) {
        g.queue.front() = kind;
    } else {
        g.queue.erase(g.queue.begin());
        if (g.queue.empty()) {
            g.lost = true;
            return g;
        }
    }
    g.board.at(g.board.launcher).kind = g.queue.front();
    return g;
}

} // namespace bg::solver::detail

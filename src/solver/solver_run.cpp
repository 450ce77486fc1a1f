// solver_run.cpp -- the search: every candidate shot is played on the board model with the game's own trace
// and landing (a position is a value the search copies), the aims worth trying are picked from a fine angle
// grid, and the run is cut into steps of one expanded position (or one arcade shot) each.
#include "solver/solver_run.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <unordered_map>

#include "board/decide_landing.hpp"
#include "board/kinds.hpp"
#include "geometry/plane_math.hpp"
#include "geometry/projection_path.hpp"
#include "solver/level_start.hpp"
#include "solver/model_game.hpp"
#include "solver/workers.hpp"

namespace bg::solver {

namespace {

using GamePlayUtils::TraceResult;

std::uint64_t fnv(const std::string& s, std::uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : s)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

int roundi(float v) {
    return int(std::lround(v));
}

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h = (h ^ v) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

std::uint64_t floatBits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// What every part of a run reads: the level, the options, the grids.
struct Level {
    LevelSpec spec;
    RunOptions opt;
    std::vector<Target> grid, coarse;
    std::vector<int> coarseInGrid; // each aim of the coarse grid as an index of the fine one
};

// A part of a run at work: what it reads, and its count of shots tried. Work shared out to the workers is
// counted in parts of its own, each added back in the order the run would have done it in one thread.
struct Context {
    Context(const Level& l, Workers* w)
        : spec(l.spec), opt(l.opt), grid(l.grid), coarse(l.coarse), coarseInGrid(l.coarseInGrid), workers(w) {
    }
    const LevelSpec& spec;
    const RunOptions& opt;
    const std::vector<Target>&grid, &coarse;
    const std::vector<int>& coarseInGrid;
    Workers* workers; // null or none: everything in turn on this thread
    long long work = 0;
    long long tracesChecked = 0, traceMismatches = 0; // RunOptions::checkTraces

    bool parallel() const { return workers && workers->size() > 0; }
    // A part with counts of its own, for work done beside this one.
    Context part() const {
        Context c = *this;
        c.work = c.tracesChecked = c.traceMismatches = 0;
        return c;
    }
    void add(const Context& part) {
        work += part.work;
        tracesChecked += part.tracesChecked;
        traceMismatches += part.traceMismatches;
    }
};

// The real-shot traces of one board's launcher over the fine grid, made as they are needed and shared by
// every position on that board (the picks for the next ball change only the launcher's kind, and the trace
// is the same for every kind but the beams).
struct TraceSet {
    std::vector<GamePlayUtils::TraceResult> fine;
    std::vector<std::uint8_t> have;
};
using Traces = std::shared_ptr<TraceSet>;

// ---------------------------------------------------------------------------------------------------------
// Probing aims with the game's own rules on the board model, without playing them.

struct AimGroup {
    Target aim;
    int count = 0; // grid points with this outcome
    bool bursts = false;
    bool holder = false; // lands on a holder of its kind ("puzzle2")
    float score = 0;     // balls it takes off the board (-1: it burns beside a fire)
    float landY = 0;
    std::uint64_t sig = 0;
    std::vector<int> indices;
};

// The traces of the fine grid's aims `indices` (all of them when null), made where `set` lacks them.
std::vector<const TraceResult*> tracesOf(Context& cx, const BoardModel& board, TraceSet& set,
                                         const std::vector<int>* indices) {
    std::vector<const TraceResult*> out;
    if (board.launcher == kNoSlot) return out;
    if (set.fine.empty()) {
        set.fine.resize(cx.grid.size());
        set.have.assign(cx.grid.size(), 0);
    }
    const ModelBall& launcher = board.at(board.launcher);
    const Vec3 home{launcher.x, launcher.y, 0};
    const std::size_t n = indices ? indices->size() : cx.grid.size();
    out.reserve(n);
    std::vector<std::size_t> missing;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = indices ? std::size_t((*indices)[k]) : k;
        if (!set.have[i]) missing.push_back(i);
        out.push_back(&set.fine[i]);
    }
    auto trace = [&](std::size_t k) {
        const std::size_t i = missing[k];
        const Target& t = cx.grid[i];
        set.fine[i] = GamePlayUtils::traceShot(board, "ball1", home, {float(t.x), float(t.y), 0}, false);
    };
    if (cx.parallel() && missing.size() >= 32) {
        cx.workers->run(missing.size(), trace);
    } else {
        for (std::size_t k = 0; k < missing.size(); ++k)
            trace(k);
    }
    for (std::size_t i : missing)
        set.have[i] = 1;
    cx.work += (long long)missing.size();
    return out;
}

// Which traces of `from`'s board still stand on `to`'s: a shot changes a few balls (the one that landed,
// those removed, a kind or two), and a trace that passes none of them within a wide margin meets the same
// balls at the same points. Either launcher is never met. None stands when the launcher moved, the next row
// changed (the top row's cells follow it) or a sink changed (a sink is met from anywhere along the line).
Traces inheritTraces(Context& cx, const BoardModel& from, const TraceSet& have, const BoardModel& to) {
    auto out = std::make_shared<TraceSet>();
    if (have.fine.empty() || from.launcher == kNoSlot || to.launcher == kNoSlot) return out;
    const ModelBall& la = from.at(from.launcher);
    const ModelBall& lb = to.at(to.launcher);
    if (floatBits(la.x) != floatBits(lb.x) || floatBits(la.y) != floatBits(lb.y) ||
        from.newLine != to.newLine || floatBits(from.stageHeight) != floatBits(to.stageHeight) ||
        from.hasStage != to.hasStage)
        return out;
    std::vector<Vec3> changed;
    std::unordered_map<BallId, Slot> inFrom;
    for (Slot s = 0; s < from.size(); ++s)
        if (s != from.launcher) inFrom.emplace(from.at(s).id, s);
    std::size_t kept = 0;
    for (Slot s = 0; s < to.size(); ++s) {
        if (s == to.launcher) continue;
        const ModelBall& b = to.at(s);
        const auto it = inFrom.find(b.id);
        if (it != inFrom.end()) {
            const ModelBall& a = from.at(it->second);
            ++kept;
            if (a.kind == b.kind && floatBits(a.x) == floatBits(b.x) && floatBits(a.y) == floatBits(b.y) &&
                a.alive == b.alive)
                continue;
            if (a.kind == kinds::SINK) return out;
            changed.push_back({a.x, a.y, 0});
        }
        if (b.kind == kinds::SINK) return out;
        changed.push_back({b.x, b.y, 0});
    }
    if (kept != inFrom.size()) {
        std::unordered_map<BallId, bool> inTo;
        for (Slot s = 0; s < to.size(); ++s)
            if (s != to.launcher) inTo.emplace(to.at(s).id, true);
        for (Slot s = 0; s < from.size(); ++s) {
            if (s == from.launcher || inTo.count(from.at(s).id)) continue;
            if (from.at(s).kind == kinds::SINK) return out;
            changed.push_back({from.at(s).x, from.at(s).y, 0});
        }
    }
    // A ball's centre this near a segment (or this far past its end) may change what the segment meets: the
    // contact reach (two radii), the snap of a landing to its cell, and slack for the traces' rounding.
    constexpr double kNear = 200, kPast = 160;
    out->fine.resize(have.fine.size());
    out->have.assign(have.fine.size(), 0);
    const Vec3 home{la.x, la.y, 0};
    for (std::size_t i = 0; i < have.fine.size(); ++i) {
        if (!have.have[i]) continue;
        const TraceResult& t = have.fine[i];
        bool clear = true;
        Vec3 a = home;
        for (std::size_t k = 0; k < t.points.size() && clear; ++k) {
            const Vec3 b = t.points[k];
            const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
            const double len = std::sqrt(dx * dx + dy * dy);
            for (const Vec3& c : changed) {
                const double rx = double(c.x) - a.x, ry = double(c.y) - a.y;
                double along = 0, across = std::sqrt(rx * rx + ry * ry);
                if (len > 1e-6) {
                    along = (rx * dx + ry * dy) / len;
                    across = std::fabs(rx * dy - ry * dx) / len;
                }
                const bool near = along < -kNear ? false
                                  : along > len + kPast
                                      ? false
                                      : (along < 0 ? std::sqrt(rx * rx + ry * ry) < kNear : across < kNear);
                if (near || !std::isfinite(along) || !std::isfinite(across)) {
                    clear = false;
                    break;
                }
            }
            a = b;
        }
        if (!clear) continue;
        out->fine[i] = t;
        out->have[i] = 1;
        if (cx.opt.checkTraces) {
            const Target& g = cx.grid[i];
            const TraceResult again =
                GamePlayUtils::traceShot(to, "ball1", home, {float(g.x), float(g.y), 0}, false);
            bool same = again.points.size() == t.points.size() && again.touched == t.touched &&
                        again.end == t.end && again.ended == t.ended &&
                        again.waterVictims == t.waterVictims && again.laserVictims == t.laserVictims;
            for (std::size_t k = 0; same && k < t.points.size(); ++k)
                same = floatBits(again.points[k].x) == floatBits(t.points[k].x) &&
                       floatBits(again.points[k].y) == floatBits(t.points[k].y);
            if (!same) ++cx.traceMismatches;
            ++cx.tracesChecked;
        }
    }
    return out;
}

// The aims of `grid` for a ball of `kind` in the launcher of `board`, grouped by what they come to. `traces`,
// when given, are the plain traces of the same board and grid (used for every kind but the beams).
std::vector<AimGroup> probeAims(Context& cx, const BoardModel& boardIn, const std::string& kind,
                                const std::vector<Target>& grid,
                                const std::vector<const TraceResult*>* traces = nullptr) {
    std::vector<AimGroup> out;
    if (boardIn.launcher == kNoSlot) return out;
    BoardModel board = boardIn;
    board.at(board.launcher).kind = kind;
    const ModelBall& launcher = board.at(board.launcher);
    const Vec3 home{launcher.x, launcher.y, 0};
    const LandingShot shot{launcher.id, kind};
    cx.work += (long long)grid.size();

    // Many aims of the grid come to the same landing (or, for a beam, the same victims): each distinct one
    // is decided once.
    struct Decided {
        bool holder = false, bursts = false;
        float score = 0;
    };
    std::unordered_map<std::uint64_t, Decided> decided;
    std::unordered_map<std::uint64_t, std::size_t> index;
    decided.reserve(128);
    index.reserve(128);
    std::vector<BallId> distinct;
    for (std::size_t i = 0; i < grid.size(); ++i) {
        const Vec3 target{float(grid[i].x), float(grid[i].y), 0};
        const bool beamKind = kind == kinds::LASER || kind == kinds::WATER_LASER;
        TraceResult traced;
        if (beamKind || !traces) traced = GamePlayUtils::traceShot(board, kind, home, target, false);
        const TraceResult& path = beamKind || !traces ? traced : *(*traces)[i];
        if (path.points.empty() || !GamePlayUtils::aimFlies(path.points)) continue;
        AimGroup g;
        std::uint64_t sig = 1469598103934665603ull;
        if (beamKind) {
            const std::vector<BallId> victims =
                kind == kinds::LASER ? path.laserVictims : waterBeamVictims(board, home, target, path);
            distinct.clear();
            for (BallId v : victims)
                if (std::find(distinct.begin(), distinct.end(), v) == distinct.end()) distinct.push_back(v);
            if (distinct.empty()) continue;
            // Grouped by the set of victims; decided by the list in its order.
            std::vector<BallId> sorted = distinct;
            std::sort(sorted.begin(), sorted.end());
            for (BallId v : sorted)
                sig = mix(sig, std::uint64_t(std::uint32_t(v)));
            std::uint64_t order = 1469598103934665603ull;
            for (BallId v : distinct)
                order = mix(order, std::uint64_t(std::uint32_t(v)));
            auto d = decided.find(order);
            if (d == decided.end()) {
                Decided x;
                x.bursts = true;
                x.score = float(decideBeam(board, distinct).size());
                d = decided.emplace(order, x).first;
            }
            g.bursts = true;
            g.score = d->second.score;
            g.landY = 0;
        } else {
            if (cx.opt.noRebound && path.points.size() > 1) continue;
            const Vec3 land = path.points.back();
            // A ball that stops this low loses the level (or, at the very bottom, is simply gone).
            if (land.y < 230) continue;
            std::uint64_t exact = mix(mix(mix(1469598103934665603ull, floatBits(land.x)), floatBits(land.y)),
                                      std::uint64_t(std::uint32_t(path.touched)));
            auto d = decided.find(exact);
            if (d == decided.end()) {
                const LandingOutcome o =
                    decideLanding(board, shot, land.x, land.y, path.touched, LandingMode::Trial);
                Decided x;
                x.holder = board.levelType == LevelType::Puzzle2 && o.onHolder;
                x.bursts = o.burst;
                x.score = o.burst ? float(o.destroyed.size()) : (o.burnsShot ? -1.0f : float(o.groupSize));
                d = decided.emplace(exact, x).first;
            }
            g.holder = d->second.holder;
            g.bursts = d->second.bursts;
            g.score = d->second.score;
            g.landY = land.y;
            sig = mix(mix(mix(sig, std::uint64_t(std::int64_t(roundi(land.x)))),
                          std::uint64_t(std::int64_t(roundi(land.y)))),
                      std::uint64_t(std::uint32_t(path.touched)));
        }
        g.sig = sig;
        auto it = index.find(g.sig);
        if (it == index.end()) {
            index.emplace(g.sig, out.size());
            g.count = 1;
            g.indices.push_back(int(i));
            out.push_back(std::move(g));
        } else {
            out[it->second].count += 1;
            out[it->second].indices.push_back(int(i));
        }
    }
    // Each outcome is aimed at the middle of its widest run of neighbouring grid points: the safest aim.
    for (auto& g : out) {
        std::size_t bestStart = 0, bestLen = 0;
        for (std::size_t s = 0; s < g.indices.size();) {
            std::size_t e = s + 1;
            while (e < g.indices.size() && g.indices[e] == g.indices[e - 1] + 1)
                ++e;
            if (e - s > bestLen) bestLen = e - s, bestStart = s;
            s = e;
        }
        g.aim = grid[std::size_t(g.indices[bestStart + bestLen / 2])];
    }
    return out;
}

float bestScore(Context& cx, const BoardModel& board, const std::string& kind,
                const std::vector<Target>& grid, const std::vector<const TraceResult*>* traces) {
    float best = 0;
    for (const auto& g : probeAims(cx, board, kind, grid, traces))
        best = std::max(best, g.holder ? 10.0f : g.score);
    return best;
}

// ---------------------------------------------------------------------------------------------------------
// What the search knows of a position.

struct Summary {
    int status = 0; // 0 playing, 1 won, 2 lost
    int counted = 0;
    int uncovered = 0;
    std::uint64_t sig = 0;
    float elapsed = 0;                 // stage units flown: the quicker of two wins flies less
    std::vector<std::string> waiting;  // collected balls waiting in the queue
    std::map<std::string, float> look; // per kind: the most the next shot of that kind could take
};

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

// ---------------------------------------------------------------------------------------------------------
// Expanding a position: every candidate shot played on a copy of it.

struct ChildEval {
    Move move;
    int count = 0;
    AimGroup group;
    Summary sum;
    ModelGame game;      // the position after the shot
    bool padded = false; // a stand-in ball sits right behind the launcher, for the next pick to replace
    Traces traces;       // of the position's board
};

struct Expansion {
    bool ok = false;
    std::vector<ChildEval> children;
};

enum class Filter { Promising, All };

struct ExpandRequest {
    std::string pendingFront; // brought to the launcher through the book before the shot
    std::string padKind;      // queued behind the launcher before the shot ("" none)
    int waitingFrom = 2;      // the first queue slot that holds collected balls after the shot
    std::set<std::string> lookKinds;
    Filter filter = Filter::Promising;
    int setupAims = 2; // non-bursting aims kept besides the bursting ones
};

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

// `traces`: those of the position's board made so far (null: none yet).
Expansion expand(Context& cx, const ModelGame& position, const ExpandRequest& req, Traces traces = nullptr) {
    Expansion e;
    ModelGame g = position;
    if (!req.pendingFront.empty() && !g.bringFront(req.pendingFront)) return e;
    if (g.won || g.lost || g.board.launcher == kNoSlot) return e;
    e.ok = true;
    const std::string kind = g.launcherKind();
    std::vector<const TraceResult*> plain;
    if (kind != kinds::LASER && kind != kinds::WATER_LASER) {
        if (!traces) traces = std::make_shared<TraceSet>();
        plain = tracesOf(cx, g.board, *traces, nullptr);
    }
    const std::vector<AimGroup> shots =
        candidates(probeAims(cx, g.board, kind, cx.grid, plain.empty() ? nullptr : &plain), req);
    // Each candidate shot on a copy of its own (side by side where there are workers), kept in their order.
    std::vector<ChildEval> played(shots.size());
    std::vector<char> flew(shots.size(), 0);
    std::vector<Context> parts(shots.size(), cx.part());
    auto play = [&](std::size_t k) {
        Context& pc = parts[k];
        const AimGroup& group = shots[k];
        ChildEval& c = played[k];
        c.game = g;
        if (!req.padKind.empty()) {
            c.game.queueNext(req.padKind);
            c.padded = true;
        }
        pc.work += 1;
        if (!shoot(c.game, {float(group.aim.x), float(group.aim.y), 0}).flew) return;
        flew[k] = 1;
        c.traces = traces && !(c.game.won || c.game.lost) ? inheritTraces(pc, g.board, *traces, c.game.board)
                                                          : std::make_shared<TraceSet>();
        c.move.front = req.pendingFront;
        c.move.aim = group.aim;
        c.count = group.count;
        c.group = group;
        // The look ahead only ranks positions: the coarser grid does.
        c.sum = summarize(pc, c.game, req.waitingFrom, req.lookKinds, *c.traces);
    };
    if (cx.parallel() && shots.size() > 1)
        cx.workers->run(shots.size(), play);
    else
        for (std::size_t k = 0; k < shots.size(); ++k)
            play(k);
    for (std::size_t k = 0; k < shots.size(); ++k) {
        cx.add(parts[k]);
        if (flew[k]) e.children.push_back(std::move(played[k]));
    }
    return e;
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

// ---------------------------------------------------------------------------------------------------------
// Puzzle levels.

struct StockInfo {
    std::vector<std::string> kinds;
    std::vector<int> amount; // -1: unlimited
};

StockInfo stockOf(const LevelSpec& d) {
    StockInfo s;
    for (std::size_t i = 0; i < d.stock.size() && i < 10; ++i) {
        s.kinds.push_back(d.stock[i].kind);
        s.amount.push_back(d.stock[i].amount);
    }
    return s;
}

// Stock buttons that can still give a ball after the picks of `picks`.
std::vector<int> openButtons(const StockInfo& st, const std::vector<int>& picks) {
    std::vector<int> out;
    if (picks.size() >= 20) return out;
    for (std::size_t i = 0; i < st.kinds.size(); ++i) {
        const int used = int(std::count(picks.begin(), picks.end(), int(i + 1)));
        if (st.amount[i] < 0 || st.amount[i] > used) out.push_back(int(i + 1));
    }
    return out;
}

struct Node {
    Line line;
    ModelGame game; // the position the line has come to, its next move still to choose
    Traces traces;  // of its board, as far as made
    double score = 0;
    std::uint64_t key = 0;
};

double heuristic(const LevelSpec& spec, const Summary& s, const std::string& nextKind) {
    const auto it = s.look.find(nextKind);
    const double look = it == s.look.end() ? 0 : it->second;
    if (spec.type == LevelType::Puzzle2) return s.uncovered * 60.0 + s.counted - look * 4;
    return s.counted * 10.0 - look * 4;
}

struct SearchOutcome {
    bool found = false;
    Line line;
    float elapsed = 0;
};

// Beam search over the queue (unless `fixedQueue`) and the aims, shortest line first: one position of the
// beam expanded a step.
class BeamSearch {
  public:
    BeamSearch(Context& cx, std::vector<Node> start, int width, int maxShots, bool fixedQueue,
               long long limit)
        : cx_(cx), st_(stockOf(cx.spec)), beam_(std::move(start)), width_(width), maxShots_(maxShots),
          fixed_(fixedQueue), limit_(cx.work + limit) {
        stockKinds_.insert(st_.kinds.begin(), st_.kinds.end());
        done_ = beam_.empty() || maxShots_ <= 0;
    }
    bool done() const { return done_; }
    const SearchOutcome& outcome() const { return best_; }
    // How far down the shots this search has come, 0 to 1.
    double progress() const {
        if (done_) return 1;
        const double inDepth = beam_.empty() ? 0 : double(index_) / double(beam_.size());
        return (depth_ + inDepth) / double(maxShots_);
    }
    bool outOfWork() const { return cx_.work > limit_; }

    void step() {
        if (done_) return;
        // With workers a step is a whole depth, its positions expanded side by side.
        if (cx_.parallel() && index_ == 0) {
            stepDepth();
            return;
        }
        if (outOfWork()) {
            done_ = true;
            return;
        }
        std::vector<int> open;
        const ExpandRequest req = requestFor(beam_[index_], open);
        mergeExpansion(beam_[index_], open, expand(cx_, beam_[index_].game, req, beam_[index_].traces));
        if (++index_ < beam_.size()) return;
        endDepth();
    }

  private:
    // The depth is done: the shortest win ends the search, else the best positions go on.
    void endDepth() {
        if (best_.found) {
            done_ = true;
            return;
        }
        std::stable_sort(next_.begin(), next_.end(),
                         [](const Node& a, const Node& b) { return a.score < b.score; });
        if (int(next_.size()) > width_) next_.resize(std::size_t(width_));
        beam_ = std::move(next_);
        next_.clear();
        seen_.clear();
        index_ = 0;
        ++depth_;
        if (depth_ >= maxShots_ || beam_.empty()) done_ = true;
    }

    // Every position of the depth expanded on the workers, then taken in order as one thread takes them: the
    // same children, the same count of shots tried before each position, the same end when the work runs out.
    void stepDepth() {
        const std::size_t n = beam_.size();
        std::vector<ExpandRequest> reqs(n);
        std::vector<std::vector<int>> opens(n);
        for (std::size_t i = 0; i < n; ++i)
            reqs[i] = requestFor(beam_[i], opens[i]);
        // Positions that differ only by the next pick share their board's traces, which the first of them to
        // be expanded makes: they are made first, all side by side, and counted to that position.
        std::vector<long long> made(n, 0);
        struct Fill {
            TraceSet* set;
            const BoardModel* board;
            std::vector<std::size_t> missing;
        };
        std::vector<Fill> fills;
        std::map<const TraceSet*, std::size_t> claimed; // each set's maker
        for (std::size_t i = 0; i < n; ++i) {
            const Node& node = beam_[i];
            if (!node.traces) continue;
            ModelGame g = node.game;
            if (!reqs[i].pendingFront.empty() && !g.bringFront(reqs[i].pendingFront)) continue;
            if (g.won || g.lost || g.board.launcher == kNoSlot) continue;
            const std::string kind = g.launcherKind();
            if (kind == kinds::LASER || kind == kinds::WATER_LASER) continue;
            if (!claimed.emplace(node.traces.get(), i).second) continue;
            TraceSet& set = *node.traces;
            if (set.fine.empty()) {
                set.fine.resize(cx_.grid.size());
                set.have.assign(cx_.grid.size(), 0);
            }
            Fill f{&set, &node.game.board, {}};
            for (std::size_t k = 0; k < set.have.size(); ++k)
                if (!set.have[k]) f.missing.push_back(k);
            made[i] = (long long)f.missing.size();
            if (!f.missing.empty()) fills.push_back(std::move(f));
        }
        // A position before the maker of its set (one with a beam in the launcher) sees the set as it was:
        // it expands from a copy made before they are traced.
        std::vector<Traces> seen(n);
        for (std::size_t i = 0; i < n; ++i) {
            seen[i] = beam_[i].traces;
            if (!seen[i]) continue;
            const auto maker = claimed.find(seen[i].get());
            if (maker != claimed.end() && maker->second > i) seen[i] = std::make_shared<TraceSet>(*seen[i]);
        }
        std::vector<std::pair<std::size_t, std::size_t>> traces; // (fill, missing aim)
        for (std::size_t f = 0; f < fills.size(); ++f)
            for (std::size_t k = 0; k < fills[f].missing.size(); ++k)
                traces.emplace_back(f, k);
        cx_.workers->run(traces.size(), [&](std::size_t t) {
            const Fill& f = fills[traces[t].first];
            const std::size_t i = f.missing[traces[t].second];
            const ModelBall& launcher = f.board->at(f.board->launcher);
            const Target& aim = cx_.grid[i];
            f.set->fine[i] = GamePlayUtils::traceShot(*f.board, "ball1", {launcher.x, launcher.y, 0},
                                                      {float(aim.x), float(aim.y), 0}, false);
        });
        for (const Fill& f : fills)
            for (std::size_t i : f.missing)
                f.set->have[i] = 1;

        std::vector<Expansion> expansions(n);
        std::vector<Context> parts(n, cx_.part());
        cx_.workers->run(n, [&](std::size_t i) {
            expansions[i] = expand(parts[i], beam_[i].game, reqs[i], seen[i]);
        });
        for (index_ = 0; index_ < n; ++index_) {
            if (outOfWork()) {
                done_ = true;
                return;
            }
            cx_.work += made[index_];
            cx_.add(parts[index_]);
            mergeExpansion(beam_[index_], opens[index_], expansions[index_]);
        }
        endDepth();
    }

    // What expanding `node` asks for; `open` gets the stock buttons its next pick may press.
    ExpandRequest requestFor(const Node& node, std::vector<int>& open) const {
        ExpandRequest req;
        req.pendingFront = node.line.pendingFront;
        if (!fixed_) {
            open = openButtons(st_, node.line.picks);
            if (!open.empty()) req.padKind = st_.kinds[std::size_t(open.front() - 1)];
            for (int b : open)
                req.lookKinds.insert(st_.kinds[std::size_t(b - 1)]);
        } else if (int(node.line.picks.size()) > int(node.line.moves.size()) + 1) {
            // The queue is the solution's: the next ball is whatever it brings.
            req.lookKinds.insert(st_.kinds[std::size_t(node.line.picks[node.line.moves.size() + 1] - 1)]);
        }
        return req;
    }

    // The children of an expanded position joined to the next depth (or a win kept), in their order.
    void mergeExpansion(const Node& node, const std::vector<int>& open, const Expansion& e) {
        if (!e.ok) return;
        for (const ChildEval& c : e.children) {
            Line base = node.line;
            base.moves.push_back(c.move);
            base.pendingFront.clear();
            if (c.sum.status == 1) {
                if (!best_.found || c.sum.elapsed < best_.elapsed) {
                    best_.found = true;
                    best_.line = base;
                    best_.elapsed = c.sum.elapsed;
                }
                continue;
            }
            if (c.sum.status != 0) continue;
            auto addChild = [&](Line l, const std::string& nextKind, ModelGame g) {
                const Traces shared = c.traces;
                const std::uint64_t key =
                    fnv(nextKind + "|" + std::to_string(c.sum.waiting.size()), c.sum.sig);
                if (!seen_.insert(key).second) return;
                Node n;
                n.line = std::move(l);
                n.game = std::move(g);
                n.traces = shared;
                n.score = heuristic(cx_.spec, c.sum, nextKind);
                n.key = key;
                next_.push_back(std::move(n));
            };
            if (!fixed_) {
                for (int b : open) {
                    Line l = base;
                    l.picks.push_back(b);
                    const std::string& kind = st_.kinds[std::size_t(b - 1)];
                    addChild(l, kind, withNext(c, kind));
                }
            } else if (int(node.line.picks.size()) > int(node.line.moves.size()) + 1) {
                addChild(base, st_.kinds[std::size_t(node.line.picks[node.line.moves.size() + 1] - 1)],
                         c.game);
            }
            std::set<std::string> specials;
            for (const auto& w : c.sum.waiting)
                if (kinds::isCollectable(w) && !stockKinds_.count(w)) specials.insert(w);
            for (const auto& sk : specials) {
                Line l = base;
                l.pendingFront = sk;
                addChild(l, sk, fixed_ ? c.game : withNext(c, ""));
            }
        }
    }

    Context& cx_;
    StockInfo st_;
    std::set<std::string> stockKinds_;
    std::vector<Node> beam_, next_;
    std::set<std::uint64_t> seen_;
    std::size_t index_ = 0;
    int depth_ = 0;
    int width_, maxShots_;
    bool fixed_;
    long long limit_;
    bool done_ = false;
    SearchOutcome best_;
};

// ---------------------------------------------------------------------------------------------------------
// Arcade levels: a greedy bot.

// The aim the bot takes: the most balls off the board; among equals the landing highest up.
const AimGroup* greedyChoice(const std::vector<AimGroup>& groups) {
    const AimGroup* best = nullptr;
    for (const auto& g : groups)
        if (!best || g.score > best->score || (g.score == best->score && g.landY > best->landY)) best = &g;
    return best;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// The run.

// An arcade level's bot on one seed, a shot at a time.
struct BotGame {
    unsigned seed = 0;
    std::optional<ModelGame> game;
    Traces traces; // of `board`, the board the bot last aimed on
    BoardModel board;
    Line line;

    void start(const Context& cx, unsigned s) {
        seed = s;
        Random stream;
        game = arcadeStart(cx.spec, seed, stream, cx.opt.stageHeight);
        traces.reset();
        game->arcade->bottleDrains = cx.opt.scoreBottle && cx.spec.scoresRequired > 0;
        if (cx.opt.firstPlay && !cx.opt.scoreBottle) game->arcade->scoresObtained = 0;
        line = Line{};
    }
    // One shot of the bot; false once the game is over (won, lost or out of shots).
    bool shot(Context& cx) {
        ModelGame& g = *game;
        if (g.won || g.lost || g.shots >= cx.opt.arcadeMaxShots) return false;
        const std::string kind = g.launcherKind();
        std::vector<const TraceResult*> plain;
        if (kind != kinds::LASER && kind != kinds::WATER_LASER) {
            // What the shot before left of its traces, then the rest.
            traces = traces ? inheritTraces(cx, board, *traces, g.board) : std::make_shared<TraceSet>();
            board = g.board;
            plain = tracesOf(cx, g.board, *traces, nullptr);
        } else {
            traces.reset();
        }
        const auto groups = probeAims(cx, g.board, kind, cx.grid, plain.empty() ? nullptr : &plain);
        const AimGroup* best = greedyChoice(groups);
        if (!best) return false;
        cx.work += 1;
        if (!shoot(g, {float(best->aim.x), float(best->aim.y), 0}).flew) return false;
        line.moves.push_back({"", best->aim});
        return true;
    }
};

struct SolverRun::State {
    enum class Phase { Search, Branching, Arcade, Done };
    Level level;
    std::unique_ptr<Workers> ownWorkers; // RunOptions::threads, when no workers are lent
    std::shared_ptr<Workers> lentWorkers;
    Context cx{level, nullptr};
    RunResult result;
    Phase phase = Phase::Done;
    double shown = 0; // the progress reported so far
    // Puzzle: the passes of ever wider beams, then the figure.
    std::vector<Node> start;
    int pass = 0;
    std::unique_ptr<BeamSearch> search;
    long long searchEnd = 0;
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

    int passWidth() const {
        const int k[] = {1, 3, 8};
        return cx.opt.beam * k[pass];
    }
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

void SolverRun::State::startBranching() {
    const StockInfo st = stockOf(cx.spec);
    std::vector<std::string> queue;
    for (int b : result.line.picks)
        queue.push_back(st.kinds[std::size_t(b - 1)]);
    const ModelGame whole = puzzleStart(cx.spec, queue, cx.opt.stageHeight);
    // Every first-shot outcome with the solution's queue: does a win still follow?
    ExpandRequest req;
    req.filter = Filter::All;
    Expansion e = expand(cx, whole, req);
    branches = std::move(e.children);
    branch = 0;
    result.branchingTotal = int(cx.grid.size());
    result.branchingWins = 0;
    branchEnd = cx.work + cx.opt.branchingLimit;
    phase = Phase::Branching;
}

void SolverRun::State::stepPuzzle() {
    search->step();
    if (!search->done()) return;
    const SearchOutcome found = search->outcome();
    if (!found.found) {
        if (pass < 2 && cx.work <= searchEnd) {
            ++pass;
            startPass();
            return;
        }
        finishRun("no winning line found");
        return;
    }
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

void SolverRun::State::stepBranching() {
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
    if (c.sum.status != 0 || cx.work > branchEnd) {
        ++branch;
        return;
    }
    Node n;
    n.line.picks = result.line.picks;
    n.line.moves = {c.move};
    n.game = c.game;
    n.traces = c.traces;
    branchSearch = std::make_unique<BeamSearch>(cx, std::vector<Node>{n}, cx.opt.branchingBeam,
                                                int(result.line.picks.size()) + 2, true,
                                                std::max(0LL, branchEnd - cx.work));
}

// Every branch's search at once on the workers, then counted in order as one thread counts them: a branch
// is searched only while the figure's work lasts, and with what is left of it. A branch whose search took
// more than that is searched again, alone, from its traces as they were.
void SolverRun::State::stepBranchingSideBySide() {
    const std::size_t n = branches.size();
    auto searched = [&](const ChildEval& c) {
        return !(c.sum.status == 1 || c.move.aim == result.line.moves.front().aim) && c.sum.status == 0;
    };
    std::vector<char> found(n, 0);
    std::vector<Context> parts(n, cx.part());
    std::vector<std::vector<std::uint8_t>> had(n);
    auto start = [&](std::size_t b) {
        Node node;
        node.line.picks = result.line.picks;
        node.line.moves = {branches[b].move};
        node.game = branches[b].game;
        node.traces = branches[b].traces;
        return node;
    };
    cx.workers->run(n, [&](std::size_t b) {
        if (!searched(branches[b])) return;
        if (branches[b].traces) had[b] = branches[b].traces->have;
        BeamSearch search(parts[b], {start(b)}, cx.opt.branchingBeam, int(result.line.picks.size()) + 2, true,
                          std::numeric_limits<long long>::max() / 4);
        while (!search.done())
            search.step();
        found[b] = search.outcome().found;
    });
    for (branch = 0; branch < n; ++branch) {
        const ChildEval& c = branches[branch];
        if (c.sum.status == 1 || c.move.aim == result.line.moves.front().aim) {
            result.branchingWins += c.count;
            continue;
        }
        if (c.sum.status != 0 || cx.work > branchEnd) continue;
        const long long allowed = std::max(0LL, branchEnd - cx.work);
        if (parts[branch].work > allowed) {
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

bool SolverRun::State::seedsGoOn(unsigned next) const {
    const int seeds = std::max(cx.opt.arcadeSeeds, 1);
    const unsigned lastSeed = unsigned(std::max(cx.opt.maxSeeds, seeds));
    return !(next > lastSeed || (result.winnable && int(next) > seeds));
}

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
        result.seedShots.push_back(g.won ? g.shots : -g.shots);
        if (g.won) {
            ++seedWins;
            shotSum += g.shots;
        }
    }
    if (!result.winnable && g.won && (!accept || accept(acceptUser, s, b.line))) {
        result.winnable = true;
        result.note.clear();
        result.line = b.line;
        result.seed = s;
    }
}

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
    const unsigned count =
        int(first) <= seeds ? unsigned(seeds) - first + 2 : unsigned(std::max(cx.workers->size(), 1));
    std::vector<BotGame> games(count);
    std::vector<Context> parts(count, cx.part());
    cx.workers->run(count, [&](std::size_t k) {
        games[k].start(parts[k], first + unsigned(k));
        while (games[k].shot(parts[k])) {
        }
    });
    for (unsigned k = 0; k < count; ++k) {
        seed = first + k;
        if (!seedsGoOn(seed)) {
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

void SolverRun::setArcadeAccept(ArcadeAccept accept, void* user) {
    s_->accept = accept;
    s_->acceptUser = user;
}

std::vector<Target> aimGrid(float H, float step) {
    std::vector<Target> out;
    for (float a = 6; a <= 174.0001f; a += step) {
        const float rad = a * GamePlayUtils::kPi / 180.0f;
        const float c = std::cos(rad), s = std::sin(rad);
        float R = (H - 2 - kLauncherY) / s;
        if (std::fabs(c) > 1e-6f) R = std::min(R, (kLauncherX - 2) / std::fabs(c));
        const Target t{roundi(kLauncherX + R * c), roundi(kLauncherY + R * s)};
        if (t.y <= int(kLauncherY)) continue;
        if (!out.empty() && out.back() == t) continue;
        out.push_back(t);
    }
    return out;
}

} // namespace bg::solver

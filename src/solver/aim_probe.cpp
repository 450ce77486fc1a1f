// aim_probe.cpp -- traces made and taken over, and the aims grouped by their landing (or a beam's victims),
// each distinct landing decided once.
#include "solver/aim_probe.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "board/decide_landing.hpp"
#include "board/kinds.hpp"
#include "solver/model_game.hpp"

namespace bg::solver::detail {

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
        cx.workers->run(missing.size(), trace, cx.opt.priority);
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
                                const std::vector<const TraceResult*>* traces) {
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

} // namespace bg::solver::detail

// search_context.hpp -- what the parts of a run share (the solver's own, not for its callers): the level and
// the grids a run reads, its count of shots tried, and the traces of a board's launcher over the fine grid.
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "geometry/projection_path.hpp"
#include "solver/level_start.hpp"
#include "solver/solver_run.hpp"
#include "solver/workers.hpp"

namespace bg::solver::detail {

using GamePlayUtils::TraceResult;

inline std::uint64_t fnv(const std::string& s, std::uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : s)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

inline int roundi(float v) {
    return int(std::lround(v));
}

inline std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h = (h ^ v) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

inline std::uint64_t floatBits(float f) {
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

} // namespace bg::solver::detail

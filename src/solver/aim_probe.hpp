// aim_probe.hpp -- the aims of the fine grid tried on the board model with the game's own rules, without
// playing them: each aim's trace (made once per board, and taken over from the board before where a shot left
// it standing), grouped by what it comes to.
#pragma once
#include <string>
#include <vector>

#include "board/board_model.hpp"
#include "solver/search_context.hpp"

namespace bg::solver::detail {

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
                                         const std::vector<int>* indices);

// Which traces of `from`'s board still stand on `to`'s: a shot changes a few balls (the one that landed,
// those removed, a kind or two), and a trace that passes none of them within a wide margin meets the same
// balls at the same points. Either launcher is never met. None stands when the launcher moved, the next row
// changed (the top row's cells follow it) or a sink changed (a sink is met from anywhere along the line).
Traces inheritTraces(Context& cx, const BoardModel& from, const TraceSet& have, const BoardModel& to);

// The aims of `grid` for a ball of `kind` in the launcher of `board`, grouped by what they come to. `traces`,
// when given, are the plain traces of the same board and grid (used for every kind but the beams).
std::vector<AimGroup> probeAims(Context& cx, const BoardModel& boardIn, const std::string& kind,
                                const std::vector<Target>& grid,
                                const std::vector<const TraceResult*>* traces = nullptr);

float bestScore(Context& cx, const BoardModel& board, const std::string& kind,
                const std::vector<Target>& grid, const std::vector<const TraceResult*>* traces);

} // namespace bg::solver::detail

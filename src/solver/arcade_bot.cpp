// arcade_bot.cpp -- the bot's game on one seed, a shot at a time, its traces taken over from shot to shot.
#include "solver/arcade_bot.hpp"

#include "board/kinds.hpp"
#include "solver/level_start.hpp"

namespace bg::solver::detail {

namespace {

// The aim the bot takes: the most balls off the board; among equals the landing highest up.
const AimGroup* greedyChoice(const std::vector<AimGroup>& groups) {
    const AimGroup* best = nullptr;
    for (const auto& g : groups)
        if (!best || g.score > best->score || (g.score == best->score && g.landY > best->landY)) best = &g;
    return best;
}

} // namespace

void BotGame::start(const Context& cx, unsigned s) {
    seed = s;
    Random stream;
    game = arcadeStart(cx.spec, seed, stream, cx.opt.stageHeight, cx.opt.scoreBottle);
    traces.reset();
    line = Line{};
}

bool BotGame::shot(Context& cx) {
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

} // namespace bg::solver::detail

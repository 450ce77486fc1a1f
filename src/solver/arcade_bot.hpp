// arcade_bot.hpp -- an arcade level's greedy bot on the board model: always the aim that takes the most
// balls.
#pragma once
#include <optional>

#include "solver/aim_probe.hpp"
#include "solver/model_game.hpp"

namespace bg::solver::detail {

// An arcade level's bot on one seed, a shot at a time.
struct BotGame {
    unsigned seed = 0;
    std::optional<ModelGame> game;
    Traces traces; // of `board`, the board the bot last aimed on
    BoardModel board;
    Line line;

    void start(const Context& cx, unsigned seed);
    // One shot of the bot; false once the game is over (won, lost or out of shots).
    bool shot(Context& cx);
};

} // namespace bg::solver::detail

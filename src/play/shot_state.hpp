// shot_state.hpp -- what a shot trace reads on the game-scene controller: the board. What a trace finds (the
// ball touched, the beams' victims) goes with the shot that made it, never into these fields.
#pragma once
#include "play/ball_list.hpp"
#include "play/board_state.hpp"

namespace bg {

struct ShotState : BoardState {};

} // namespace bg

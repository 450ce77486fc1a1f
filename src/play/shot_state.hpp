// shot_state.hpp -- what a shot trace reads and writes on the game-scene controller: the board, plus the
// victim lists that the laser and water-laser beams fill.
#pragma once
#include "play/ball_list.hpp"
#include "play/board_state.hpp"

namespace bg {

struct ShotState : BoardState {
    BallList laserDropBalls;      // balls the laser beam of the latest traced segment passes through
    BallList waterLaserDropBalls; // burning balls the water beams put out; emptied when the shot is released
};

} // namespace bg

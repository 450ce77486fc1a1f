// lattice_constants.hpp -- the honeycomb every ball sits on: its pitch, margins and row spacing, and the
// distances within which the rules count two balls as touching, as row-mates or as on a holder.
#pragma once

namespace bg::lattice {

// Distance between neighbouring cells of one row, stage units.
inline constexpr int BALL_WIDTH = 79;
// BALL_WIDTH / 2 in integers: the x offset of odd rows, the level file's half ball.
inline constexpr int HALF_WIDTH = BALL_WIDTH / 2;
// Added to every x, and the gap between the stage's top edge and the top of the first row.
inline constexpr int SIDE_MARGIN = 27;
// Row spacing = half a ball's height times this.
inline constexpr float ROW_FACTOR = 1.7318182f;
// Two balls touch when their centres are strictly closer than this (BALL_WIDTH * 109 / 100 in integers).
inline constexpr int NEIGHBOUR_RADIUS = BALL_WIDTH * 109 / 100;
static_assert(NEIGHBOUR_RADIUS == 86);
// Balls whose centres differ by less than this in y share a row.
inline constexpr float ROW_TOLERANCE = 7.0f;
// A ball is in the top row when its centre is less than this below the first row's centre.
inline constexpr float TOP_ROW_SLACK = 5.0f;
// A ball covers a holder when it is less than this away on both axes.
inline constexpr float HOLDER_REACH = 4.0f;

} // namespace bg::lattice

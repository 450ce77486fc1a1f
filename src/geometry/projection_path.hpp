// projection_path.hpp -- the whole path of a shot: segments chained from the launcher until one is final.
#pragma once
#include <vector>

#include "engine/math.hpp"
#include "geometry/shot_state.hpp"

namespace bg::GamePlayUtils {

// A path never holds more points than this; a path that never ends is cut there.
inline constexpr int kMaxPathPoints = 100;

// The points `game.ballShoot` passes when aimed at `target`, the end of the first segment first (the
// launcher position is not in the list), z 0. Clears `lastBallTouch` first. For a real shot
// (`forDrawingLines` false) the last point of a landing, or of a path cut at the limit, is the board's
// lattice cell where the ball settles; the bottom line and beams are left as traced. A "ball14" in the
// launcher is turned to point along the aim. Without a launcher ball the path is empty.
std::vector<Vec3> getProjecPath(ShotState& game, const Vec3& target, bool forDrawingLines);

} // namespace bg::GamePlayUtils

// live_trace.hpp -- the shot traces of the geometry run on the live board: the controller's sprites read into
// a board model, the trace's result written back to the fields the shot cycle keeps (the ball touched, the
// beams' victims).
#pragma once
#include <vector>

#include "base/math.hpp"
#include "geometry/logic_point.hpp"
#include "geometry/trajectory.hpp"
#include "play/shot_state.hpp"

namespace bg::GamePlayUtils {

// The stage height H of the game scene (GamePlayUtils::stage), 1024 when no stage is set.
float stageHeight();
// The y of the top line, H - 27.
float topLine();

// One segment of `game.ballShoot` from `sourcePosition` towards `target` on the live board: writes
// `lastBallTouch` (when a ball was met), `laserDropBalls` (replaced) and `waterLaserDropBalls` (appended).
LogicPoint getNextPoint(ShotState& game, const Vec3& sourcePosition, const Vec3& target, bool forDrawingLines,
                        SegmentEnd* end = nullptr);

// The points `game.ballShoot` passes when aimed at `target`, traced on the live board: sets `lastBallTouch`
// (none when no ball was met), replaces `laserDropBalls`, appends to `waterLaserDropBalls`. A "ball14" in the
// launcher is turned to point along the aim. Without a launcher ball the path is empty.
std::vector<Vec3> getProjecPath(ShotState& game, const Vec3& target, bool forDrawingLines);

} // namespace bg::GamePlayUtils

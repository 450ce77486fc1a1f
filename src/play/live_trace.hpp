// live_trace.hpp -- the shot traces of the geometry run on the live board: the controller's sprites read into
// a board model, the trace's result handed back as sprites (the ball touched, the beams' victims) to the shot
// that asked for it.
#pragma once
#include <vector>

#include "base/math.hpp"
#include "geometry/logic_point.hpp"
#include "geometry/trajectory.hpp"
#include "play/ball_list.hpp"
#include "play/shot_state.hpp"

namespace bg::GamePlayUtils {

// The stage height H of the game scene (GamePlayUtils::stage), 1024 when no stage is set.
float stageHeight();
// The y of the top line, H - 27.
float topLine();

// A trace on the live board: what the geometry's TraceResult says, in the board's sprites.
struct LiveTrace {
    std::vector<Vec3> points; // the end of the first segment first; the launcher is not listed
    SpriteRef touched;     // the last ball that replaced a wall point in any segment; none when none was met
    BallList laserVictims; // a laser beam's balls on the last segment traced
    BallList waterVictims; // a water beam's burning balls, over every segment (one per meeting)
};

// One segment of `game.ballShoot` from `sourcePosition` towards `target` on the live board, told to `into`:
// `touched` set when a ball was met, `laserVictims` replaced, `waterVictims` appended to.
LogicPoint getNextPoint(const ShotState& game, const Vec3& sourcePosition, const Vec3& target,
                        bool forDrawingLines, LiveTrace& into, SegmentEnd* end = nullptr);

// The trace of `game.ballShoot` aimed at `target` on the live board. A "ball14" in the launcher is turned to
// point along the aim. Without a launcher ball the trace is empty.
LiveTrace traceLive(ShotState& game, const Vec3& target, bool forDrawingLines);

} // namespace bg::GamePlayUtils

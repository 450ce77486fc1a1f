// beams.hpp -- the straight beams of the laser ("ball14") and the water laser ("ball17"): where a beam
// runs to and which balls lie on it.
#pragma once
#include <string_view>

#include <vector>

#include "base/math.hpp"
#include "board/board_model.hpp"
#include "board/kinds.hpp"
#include "geometry/logic_point.hpp"

namespace bg::GamePlayUtils {

// A beam meets a ball whose centre lies within this many radii of its line.
inline constexpr float kBeamReach = 1.3f;

inline bool isBeamKind(std::string_view kind) {
    return kind == kinds::LASER || kind == kinds::WATER_LASER;
}

// Where a beam from `sourceTarget` towards `directionPoint` meets the top line (H - 27) or a side line
// (738 or 30), whichever is nearer; lines behind the beam do not count (a beam aimed below the horizon runs
// to a side line). Not final, no direction point.
LogicPoint getWallPointLaser(const Vec3& sourceTarget, const Vec3& directionPoint, float top);
// Where the beam from p1 towards p3 enters the circle of radius 1.3 R around p2. Invalid (and final) when
// the beam misses the circle or the circle lies wholly behind p1; a p1 inside the circle gives p1.
LogicPoint getLaserPoint(const Vec3& p1, const Vec3& p2, const Vec3& p3, float R);

// The victims of a beam segment from s towards p whose end lies `reach` from s: a "ball14" (`shotKind`) lists
// in `laserVictims` every ball met before the end except "ball11" and "ball18"; a "ball17" (not for the
// aiming line) appends the "ball18" balls met to `waterVictims`. The launcher ball and balls whose object is
// gone are not met.
void collectBeamVictims(const BoardModel& m, std::string_view shotKind, const Vec3& s, const Vec3& p,
                        float reach, bool forDrawingLines, std::vector<BallId>& laserVictims,
                        std::vector<BallId>& waterVictims);

} // namespace bg::GamePlayUtils

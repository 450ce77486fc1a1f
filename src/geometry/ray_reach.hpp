// ray_reach.hpp -- the cheap first look of a traced segment at each board ball: a ball whose centre lies well
// off the segment's line, well behind its start or well beyond the end already found cannot change the
// result, so the exact contact trigonometry is spent only on the few balls near the ray.
#pragma once
#include <cmath>

#include "base/math.hpp"

namespace bg::GamePlayUtils {

// Whether traces look at every ball with the exact contact test (false), or first drop the balls that
// cannot be met (true). The results are the same either way; the tests compare the two.
inline bool traceSkipsFarBalls = true;

class RayReach {
  public:
    // The ray from s towards p. A direction too short or too far to measure in plain arithmetic leaves
    // every ball to the exact test.
    RayReach(const Vec3& s, const Vec3& p) : sx_(s.x), sy_(s.y) {
        const double dx = double(p.x) - sx_, dy = double(p.y) - sy_;
        const double len = std::sqrt(dx * dx + dy * dy);
        usable_ = traceSkipsFarBalls && std::isfinite(len) && len > 1e-3 && len < kFar &&
                  std::fabs(sx_) < kFar && std::fabs(sy_) < kFar;
        if (usable_) {
            ux_ = dx / len;
            uy_ = dy / len;
        }
    }

    // True when no circle of radius `reach` about (cx, cy) can be met by the ray nearer than `within` from
    // its start. Conservative by a few units: the exact tests work in 32-bit floats and truncate their
    // points to whole units, and a ball that survives this test still gets the exact one.
    bool missed(float cx, float cy, float reach, float within) const {
        if (!usable_) return false;
        const double rx = double(cx) - sx_, ry = double(cy) - sy_;
        if (!(std::fabs(rx) < kFar && std::fabs(ry) < kFar)) return false; // NaN too
        const double along = rx * ux_ + ry * uy_;
        const double across = std::fabs(rx * uy_ - ry * ux_);
        if (across > reach + kSlack) return true;       // beside the line
        if (along + reach < -kSlack) return true;       // wholly behind the start
        return along - reach - kSlack > double(within); // not before what was already found
    }

  private:
    static constexpr double kFar = 1.0e5; // stage units; boards and aims are a few thousand at most
    static constexpr double kSlack = 8.0; // units of doubt granted to the exact tests' rounding
    double sx_, sy_, ux_ = 0, uy_ = 0;
    bool usable_ = false;
};

} // namespace bg::GamePlayUtils

// auto_scale.cpp -- measured once, when the object starts.
#include "presentation/auto_scale.hpp"

#include "engine/engine.hpp"
#include "engine/scene_object.hpp"

namespace bg {

void AutoScale::start() {
    const int w = engine().platform().screenWidth(), h = engine().platform().screenHeight();
    // A screen without a size (a minimised window) has no ratio: the object keeps its scale.
    if (w <= 0 || h <= 0) return;
    CurrentCameraRatio = double(w) / double(h);
    if (ThresholdRatioScaling > CurrentCameraRatio) {
        const float s = float(ThresholdRatioScaling / CurrentCameraRatio);
        gameObject()->localScale = {s, s, 1};
    }
}

} // namespace bg

// auto_scale.hpp -- an object that grows on screens narrower than a threshold ratio, by exactly the factor
// that is missing.
#pragma once
#include "engine/component.hpp"

namespace bg {

class AutoScale : public Component {
  public:
    void start() override;

    double CurrentCameraRatio = 0;    // screen width / height, pixels
    double ThresholdRatioScaling = 0; // set by the scene
};

} // namespace bg

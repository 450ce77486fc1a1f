// beam_ray.hpp -- draws a beam object as a textured line from the object's origin along its local y: as long
// as the object's y scale says (times `unitLength`) and as wide as its x scale, so that a beam is sized by
// scaling its object and its image repeats along the beam instead of stretching.
#pragma once
#include <string>

#include "engine/component.hpp"
#include "platform/platform.hpp"

namespace bg {

class LineRenderer;

class BeamRay : public Component {
  public:
    void start() override;
    void update() override;
    // Puts the line where the object now says; the frame routine calls it.
    void fit();

    float unitLength = 1.0f; // beam length per unit of the object's y scale
    std::string image;
    Color color;
    float tipAlpha = 1.0f; // the far end's alpha as a share of the near end's: a jet thins out at its tip
};

} // namespace bg

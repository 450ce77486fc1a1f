// beam_ray.cpp -- the two end points and the width of a beam's line, from its object's placement.
#include "presentation/beam_ray.hpp"

#include <cmath>

#include "engine/scene_object.hpp"
#include "engine/visuals.hpp"

namespace bg {

void BeamRay::start() {
    fit();
}

void BeamRay::update() {
    fit();
}

void BeamRay::fit() {
    SceneObject* o = gameObject();
    auto* line = o->getComponent<LineRenderer>();
    if (!line) line = o->addComponent<LineRenderer>();
    const Vec3 from = o->position(), scale = o->lossyScale();
    const float length = scale.y * unitLength;
    const float r = (o->worldRotation() + 90.0f) * 3.14159265f / 180.0f; // local +y
    line->image = image;
    line->width = std::fabs(scale.x);
    line->points = {{from.x, from.y}, {from.x + length * std::cos(r), from.y + length * std::sin(r)}};
    Color tip = color;
    tip.a *= tipAlpha;
    line->colors = {color, tip};
}

} // namespace bg

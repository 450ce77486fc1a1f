// scene_kit.hpp -- small helpers the scene builders and screens use to lay out sprites and texts.
#pragma once
#include <string>

#include "engine/scene.hpp"
#include "engine/visuals.hpp"

namespace bg::kit {

inline SceneObject* sprite(Scene& s, const std::string& name, const std::string& image, Vec3 at,
                           SceneObject* parent = nullptr) {
    auto* o = s.create(name, parent);
    o->localPosition = at;
    o->addComponent<SpriteRenderer>()->setSprite(&mainCollection(), image);
    return o;
}

inline SceneObject* text(Scene& s, const std::string& name, const std::string& value, Vec3 at, float size,
                         bool bold = true, SceneObject* parent = nullptr, Color color = {1, 1, 1, 1}) {
    auto* o = s.create(name, parent);
    o->localPosition = at;
    auto* t = o->addComponent<TextMesh>();
    t->text = value;
    t->size = size;
    t->bold = bold;
    t->color = color;
    return o;
}

// A plain colour box stretched over an area, from a small solid image.
inline SceneObject* box(Scene& s, const std::string& name, const std::string& image, Vec3 at, float w,
                        float h, float alpha, SceneObject* parent = nullptr) {
    auto* o = sprite(s, name, image, at, parent);
    auto* sr = o->getComponent<SpriteRenderer>();
    sr->sizeX = w;
    sr->sizeY = h;
    sr->color.a = alpha;
    return o;
}

} // namespace bg::kit

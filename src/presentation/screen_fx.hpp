// screen_fx.hpp -- the small motions the screens' clips are made of: texts that fade with their sprites,
// shades that darken, things that pop in or slide sideways. Every motion replaces the one of its kind that
// was still running on the same object.
#pragma once
#include "base/math.hpp"
#include "presentation/sprite.hpp"

namespace bg {
class SceneObject;

namespace fx {
// Fades every text in the subtree of `root` from where it is to `to` (0..1).
void fadeTexts(SceneObject* root, float to, float seconds, float delay = 0);
// Sets every text in the subtree of `root` to `alpha` at once.
void setTextAlpha(SceneObject* root, float alpha);
// A sprite fade (which leaves texts alone) together with the texts of its subtree.
void fadeWithTexts(const SpriteRef& sprite, bool in, float seconds, float delay = 0);
// Tweens the alpha of one object's own sprite; switches the object off once it reaches 0.
void fadeShade(SceneObject* shade, float to, float seconds);
// Grows the object from `fromScale` times `rest` to `rest` with a small overshoot (it waits at the small
// scale through the delay).
void popIn(SceneObject* obj, Vec3 rest, float seconds, float fromScale = 0.6f, float delay = 0);
// Slides the object's world x to `toX`, linearly; y and z are left alone.
void slideX(SceneObject* obj, float toX, float seconds);
} // namespace fx
} // namespace bg

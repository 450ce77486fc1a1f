// effect_templates.hpp -- the game scene's effect templates: blasts, sweeps, beams, fire, water, the
// collecting glow and the markers of special balls in the launcher.
#pragma once

namespace bg {
class Scene;
// Registers every effect template of the game scene by the name the controller asks for.
void registerEffectTemplates(Scene& scene);
} // namespace bg

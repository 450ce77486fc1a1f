// hint_pages.hpp -- the level openings of the game scene: the dark backdrop, the three type titles and the
// hint pages in "HintGraphics", all under "HintsMessage".
#pragma once

namespace bg {
class Scene;
// Lays them out for a stage `height` units tall; everything starts hidden.
void buildHintPages(Scene& scene, float height);
} // namespace bg

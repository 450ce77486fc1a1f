// game_overlays.hpp -- what the game scene puts over the level: the pause panel, the lose screen, the
// quit dialog; and the templates of the timer bottle and of the loss jingle.
#pragma once

namespace bg {
class Scene;
// Lays the overlays out for a stage `height` units tall; each starts out of sight.
void buildGameOverlays(Scene& scene, float height);
// Registers "bottle" and "youLooseSound".
void registerOutcomeTemplates(Scene& scene);
} // namespace bg

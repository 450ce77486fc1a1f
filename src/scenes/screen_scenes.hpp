// screen_scenes.hpp -- the scene data of every screen but the game: its named objects, buttons, quit
// dialog, music and controller.
#pragma once

namespace bg {
class Scene;
void buildBootScene(Scene& scene);           // 0
void buildLevelSelectionScene(Scene& scene); // 2
void buildLevelCompleteScene(Scene& scene);  // 3
void buildHighScoresScene(Scene& scene);     // 4
void buildEndScene(Scene& scene);            // 5
void buildHelpScene(Scene& scene);           // 6
void buildMainMenuScene(Scene& scene);       // 7
void buildCreateScene(Scene& scene);         // 8
} // namespace bg

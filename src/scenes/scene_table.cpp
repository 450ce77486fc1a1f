/*
 * Ties each scene's build index to the function that fills that scene. Each entry is a small
 * lambda that captures nothing and hands its scene on to a builder, so the table holds no state of
 * its own. The sound settings are applied last, outside any scene.
 */
#include "scenes/scene_table.hpp"

#include "engine/engine.hpp"
#include "scenes/game_scene.hpp"
#include "scenes/screen_scenes.hpp"
#include "screens/sound_settings.hpp"

namespace bg {

void registerScenes(Engine& engine) {
    // The index constant decides which builder runs, so the order of these calls carries no
    // meaning.
    engine.setSceneBuilder(scenes::Boot, [](Scene& s) { buildBootScene(s); });
    engine.setSceneBuilder(scenes::Game, [](Scene& s) { buildGameScene(s); });
    engine.setSceneBuilder(scenes::LevelSelection, [](Scene& s) { buildLevelSelectionScene(s); });
    engine.setSceneBuilder(scenes::LevelComplete, [](Scene& s) { buildLevelCompleteScene(s); });
    engine.setSceneBuilder(scenes::HighScores, [](Scene& s) { buildHighScoresScene(s); });
    engine.setSceneBuilder(scenes::End, [](Scene& s) { buildEndScene(s); });
    engine.setSceneBuilder(scenes::Help, [](Scene& s) { buildHelpScene(s); });
    engine.setSceneBuilder(scenes::MainMenu, [](Scene& s) { buildMainMenuScene(s); });
    engine.setSceneBuilder(scenes::Create, [](Scene& s) { buildCreateScene(s); });
    // The player's sound and music switches hold from the first frame, whichever scene comes first.
    SoundSettings::apply();
}

} // namespace bg

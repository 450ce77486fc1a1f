#include "scenes/scene_table.hpp"

#include "engine/engine.hpp"
#include "scenes/game_scene.hpp"
#include "screens/placeholder_screen.hpp"

namespace bg {

void registerScenes(Engine& engine) {
    engine.setSceneBuilder(scenes::Game, [](Scene& s) { buildGameScene(s); });
    // Screens not built yet get a scene with a controller that names them.
    engine.setFallbackBuilder([](Scene& s, int index) {
        static const char* titles[] = {"Bubble Grove", "", "Choose a level", "Level complete", "High scores",
                                       "The end", "Help", "Bubble Grove"};
        const char* title = (index >= 0 && index < 8) ? titles[index] : "";
        s.create("@SceneController")->addComponent<PlaceholderScreen>(index, title);
    });
}

} // namespace bg

/*
 * Draws a background, a title and a hint, then polls the pointer each frame and loads the next
 * scene when a press ends. With the boot index it waits for nothing and goes straight on to the
 * main menu.
 */
#include "screens/placeholder_screen.hpp"

#include "engine/engine.hpp"
#include "engine/visuals.hpp"
#include "play/statics.hpp"
#include "presentation/scene_kit.hpp"
#include "scenes/scene_table.hpp"

namespace bg {

void PlaceholderScreen::start() {
    auto& s = scene();
    const float H = s.camera() ? s.camera()->height : 1024.0f;
    kit::sprite(s, "Background", "bg_world1", {384, 854, 40});
    kit::text(s, "title", title_, {384, H * 0.62f, 1}, 64, true);
    kit::text(s, "hint", "Tap to play level " + std::to_string(SelectLevelStatics::levelSelected), {384, H * 0.45f, 1},
              36, false);
}

void PlaceholderScreen::update() {
    const auto& in = engine().input();
    const bool down = in.mouseDown || !in.touches.empty();
    if (buildIndex_ == scenes::Boot) {
        engine().loadScene(scenes::MainMenu);
        return;
    }
    // Fires on the frame the pointer comes up: down last frame, up now. A held finger therefore
    // loads nothing until it lifts.
    if (wasDown_ && !down) {
        if (buildIndex_ == scenes::MainMenu) SelectLevelStatics::levelSelected = 1;
        engine().loadScene(scenes::Game);
    }
    if (in.backDown && buildIndex_ == scenes::MainMenu) engine().quit();
    wasDown_ = down;
}

} // namespace bg

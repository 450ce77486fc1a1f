/*
 * Adds up the stars saved for the levels, shows the total and pops the panel in; after that the
 * screen waits for its buttons. A button's handler name arrives in handle(), which calls the
 * method that loads the level list, the main menu or the first level.
 */
#include "screens/end_screen.hpp"

#include <string>

#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "play/level_count.hpp"
#include "prefs/secured_player_prefs.hpp"
#include "presentation/scene_numbers.hpp"
#include "presentation/screen_fx.hpp"

namespace bg {

void EndScreen::start() {
    background = Sprite::wrap(scene().find("Background"));
    setUpQuitDialog();
    // The stars of the whole grove, as the player has them now.
    int stars = 0;
    for (int n = 1; n <= LEVEL_COUNT; ++n) {
        const int s = SecuredPlayerPrefs::GetInt("LevelStars" + std::to_string(n), 0);
        // A stored value is held to the range 0 to 3: 5 adds 3, and -1 adds nothing.
        if (s > 0) stars += s > 3 ? 3 : s;
    }
    if (auto* o = scene().find("endStars"))
        if (auto* t = o->getComponent<TextMesh>()) t->text = std::to_string(stars) + " / 162";
    if (auto* panel = scene().find("endPanel")) fx::popIn(panel, panel->localScale, 0.6f, 0.6f);
}

void EndScreen::onLoadGame() {
    load(scenes::LevelSelection);
}
void EndScreen::onStartGame() {
    playLevel(1);
}
void EndScreen::onMainMenu() {
    load(scenes::MainMenu);
}

void EndScreen::handle(const std::string& name, const std::string&) {
    if (name == "onLoadGame")
        onLoadGame();
    else if (name == "onStartGame")
        onStartGame();
    else if (name == "onMainMenu")
        onMainMenu();
}

} // namespace bg

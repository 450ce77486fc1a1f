#include "screens/main_menu.hpp"

#include <cmath>

#include "engine/engine.hpp"
#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "play/statics.hpp"
#include "prefs/secured_player_prefs.hpp"
#include "presentation/audio_manager.hpp"
#include "presentation/scene_numbers.hpp"
#include "presentation/screen_fx.hpp"
#include "screens/sound_settings.hpp"

namespace bg {

void MainMenu::start() {
    engine().targetFrameRate = 30;
    setUpQuitDialog();
    areYouSureObject = Ref<SceneObject>(scene().find("AreYouSure"));
    if (auto* holder = areYouSureObject.get()) holder->setActive(false);
    // Keying the store reloads the save: what another screen wrote and saved is what the menu knows.
    SecuredPlayerPrefs::SetSecretKey(SecuredPlayerPrefs::gameKeyPhrase());
    SoundSettings::apply();
    showSwitches();

    // The title and the buttons come in one after the other, quickly: the whole menu stands within 0.6 s of
    // its first frame, and a button pressed before then answers at once all the same.
    if (auto* logo = scene().find("titleLogo")) fx::popIn(logo, {1, 1, 1}, 0.45f, 0.5f);
    float delay = 0.08f;
    for (const char* name : {"playBtn", "levelsBtn", "createBtn", "highScoresBtn", "helpBtn"}) {
        if (auto* b = scene().find(name)) fx::popIn(b, {1, 1, 1}, 0.3f, 0.5f, delay);
        delay += 0.05f;
    }
}

void MainMenu::update() {
    // The base class has its own per-frame work, which this override would otherwise replace.
    ScreenController::update();
    // The play button breathes while the menu waits.
    if (auto* play = scene().find("playBtn"); play && !scene().tweens().anyRunning(play, "pop")) {
        // Swings between 0.965 and 1.035, one breath in about 2.4 seconds. It waits for the "pop"
        // tween to finish, since both write the same scale.
        const float k = 1.0f + 0.035f * std::sin(engine().realtimeSinceStartup() * 2.6f);
        // A button still smaller than 0.95 is left alone. The pulse never goes below 0.965, so it
        // cannot switch itself off through this test.
        if (play->localScale.x > 0.95f) play->localScale = {k, k, 1};
    }
}

void MainMenu::showSwitches() {
    auto set = [&](const char* name, const char* image) {
        if (auto* o = scene().find(name))
            if (auto* sr = o->getComponent<SpriteRenderer>()) sr->setDefinition(image);
    };
    set("soundBtn", SoundSettings::soundOn() ? "btn_sound_on" : "btn_sound_off");
    set("musicBtn", SoundSettings::musicOn() ? "btn_music_on" : "btn_music_off");
}

void MainMenu::onStartGame() {
    // The menu's play button always begins at the first level.
    SelectLevelStatics::levelSelected = 1;
    if (load(scenes::Game)) AudioManager::killCurrent();
}

void MainMenu::onLoadGame() {
    load(scenes::LevelSelection);
}
void MainMenu::onCreate() {
    load(scenes::Create);
}
void MainMenu::onHelp() {
    load(scenes::Help);
}
void MainMenu::onHighScores() {
    load(scenes::HighScores);
}

// The setting is changed first, because showSwitches() picks the picture from the setting and not
// from the tap.
void MainMenu::onSoundToggle() {
    SoundSettings::setSoundOn(!SoundSettings::soundOn());
    showSwitches();
}

void MainMenu::onMusicToggle() {
    SoundSettings::setMusicOn(!SoundSettings::musicOn());
    showSwitches();
}

std::vector<std::string> MainMenu::handlerNames() const {
    return {"onStartGame",  "onLoadGame",    "onCreate",     "onHelp",
            "onHighScores", "onSoundToggle", "onMusicToggle"};
}

void MainMenu::handle(const std::string& name, const std::string&) {
    if (name == "onStartGame")
        onStartGame();
    else if (name == "onLoadGame")
        onLoadGame();
    else if (name == "onCreate")
        onCreate();
    else if (name == "onHelp")
        onHelp();
    else if (name == "onHighScores")
        onHighScores();
    else if (name == "onSoundToggle")
        onSoundToggle();
    else if (name == "onMusicToggle")
        onMusicToggle();
}

} // namespace bg

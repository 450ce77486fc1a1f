// main_menu.hpp -- the main menu: play (always level 1), the levels, making levels (Create), high scores and
// help, the sound and music switches, and the quit dialog, which the back key opens.
#pragma once
#include "screens/screen_controller.hpp"

namespace bg {

class MainMenu : public ScreenController {
  public:
    void start() override;
    void update() override;

    void onStartGame();
    void onLoadGame();
    // The Create screen: the player's own levels.
    void onCreate();
    void onHelp();
    void onHighScores();
    void onSoundToggle();
    void onMusicToggle();

    // The switches' pictures follow the stored settings.
    void showSwitches();

  protected:
    std::vector<std::string> handlerNames() const override;
    void handle(const std::string& name, const std::string& arg) override;
    void onBackKey() override { onClose(); }
    std::string defaultFocus() const override { return "playBtn"; }
};

} // namespace bg

// end_screen.hpp -- the screen after the last level: the grove is cleared; back to the levels, the menu or
// the start. The back key does nothing here.
#pragma once
#include "screens/screen_controller.hpp"

namespace bg {

class EndScreen : public ScreenController {
  public:
    void start() override;

    void onLoadGame();
    void onStartGame();
    void onMainMenu();

    SpriteRef background;

  protected:
    std::vector<std::string> handlerNames() const override {
        return {"onLoadGame", "onStartGame", "onMainMenu"};
    }
    void handle(const std::string& name, const std::string& arg) override;
    std::string defaultFocus() const override { return "menuBtn"; }
};

} // namespace bg

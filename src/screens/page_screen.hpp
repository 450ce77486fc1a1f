// page_screen.hpp -- a screen that shows one tall page the player drags up and down (high scores, help):
// the page follows the finger's vertical movement, keeping the offset it had when the finger went down,
// between the limits where its top edge meets the top of the stage and its bottom edge rests on the band of
// buttons below it, so that its last line is read above them. A page that is not taller than that stays
// where it is.
#pragma once
#include "screens/screen_controller.hpp"

namespace bg {

class PageScreen : public ScreenController {
  public:
    void onMainMenu();
    void onLoadGame();
    void onStartGame();

    // The limits of the page's centre for a page `pageHeight` tall on a stage `stageHeight` tall; `low` above
    // `high` means the page cannot move.
    static float lowLimit(float stageHeight, float pageHeight) { return stageHeight - pageHeight * 0.5f; }
    static float highLimit(float pageHeight) { return pageHeight * 0.5f + kButtonBandTop; }
    // The top of the band of buttons at the bottom of the stage (their centres at 72, 110 tall), with a
    // little air: whatever height the stage has, the band is the same.
    static constexpr float kButtonBandTop = 136.0f;
    // Where a drag puts the page: the finger's y plus the offset, within the limits; the page's own y when
    // it cannot move.
    static float dragTo(float fingerY, float startY, float backY, float currentY, float stageHeight,
                        float pageHeight);

    SpriteRef background;
    float startPoint_x = 0, startPoint_y = 0;
    float backY = 0;

  protected:
    // Wraps "Background", makes the stage and sets up the quit dialog.
    void setUpPage();
    std::vector<std::string> handlerNames() const override {
        return {"onMainMenu", "onLoadGame", "onStartGame"};
    }
    void handle(const std::string& name, const std::string& arg) override;
    void onBackKey() override { onMainMenu(); }
    void onPointer(const TouchPoint& stageReport, Vec3 stagePoint) override;
    // The wheel moves the page by kWheelLine a line, within the drag's limits; up shows the top.
    void onWheel(float lines) override;

  public:
    static constexpr float kWheelLine = 60;
};

} // namespace bg

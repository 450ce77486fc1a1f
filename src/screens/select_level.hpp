// select_level.hpp -- level selection: six pages of nine levels on one strip that slides sideways; a swipe
// or the arrows change the page (from the last page on to the first and back, through a wrap), a level
// button starts its level. Levels beyond the player's progress keep their lock and do not respond.
#pragma once
#include <array>
#include <string>

#include "engine/sequence.hpp"
#include "play/level_count.hpp"
#include "play/statics.hpp"
#include "screens/screen_controller.hpp"

namespace bg {

class SelectLevel : public ScreenController, public SelectLevelStatics {
  public:
    static constexpr int kPages = 6;
    static constexpr int kLevels = LEVEL_COUNT;
    // The x of the strip that shows each page.
    static constexpr std::array<float, kPages> kPageX{384.0f,   -481.2f,  -1441.7f,
                                                      -2354.0f, -3267.0f, -4180.0f};
    // Where a wrap runs the strip off to, and where it comes back in from.
    static constexpr float kPastLastPage = -5092.0f;
    static constexpr float kBeforeFirstPageRun = 1249.0f;
    static constexpr float kBeforeFirstPage = 865.0f;

    void start() override;

    // The page the next start opens at instead of the first (1 to kPages, 0 for none), read once: a screen
    // built again at a new shape (a phone turned) shows the page the player had open.
    static inline int reopenPage = 0;

    void onPreviousSet();
    void onNextSet();
    void onLevelSelected(const std::string& level);
    void onMainMenu();
    // The last page's way to the Create screen.
    void onCreate();
    // A tap on locked level n: its lock shakes, a soft knock sounds and a note says which win opens it.
    void onLockedLevel(int n);
    // The locked level whose tile lies under a stage point, 0 for none.
    int lockedLevelAt(Vec3 point);

    // The swipe rule: +1 for a swipe to the right (the previous page), -1 to the left (the next page), 0 for
    // none. Too short (67 units or less), too quick (0.15 s or less), too slow (2 s or more), too steep
    // (15 degrees or more) or without horizontal movement is no swipe.
    static int swipeDirection(float dx, float dy, float elapsed);
    // "levelsLoaded" from the store, within the levels that exist.
    static int levelsOpen();

    std::array<SpriteRef, kPages> titles, backgrounds;
    SpriteRef levelsHolder;
    int page = 1;
    int prevPage = -1;
    float startPosition_x = 0, startPosition_y = 0;
    float startTime = 0;
    bool finishedCorotine = true;

  protected:
    std::vector<std::string> handlerNames() const override;
    void handle(const std::string& name, const std::string& arg) override;
    void onBackKey() override { onMainMenu(); }
    // The newest open level, when its page shows.
    std::string defaultFocus() const override { return "level" + std::to_string(levelsOpen()); }
    void onPointer(const TouchPoint& stageReport, Vec3 stagePoint) override;
    // A line of the wheel (or a two-finger scroll's worth) turns one page: up the previous, down the next.
    void onWheel(float lines) override;

  private:
    float wheelLines_ = 0;
    void lockDisplay();
    void outro();
    void intro();
    void showPageDots();
    Sequence gotoPageOne();
    Sequence gotoPageSix();
};

} // namespace bg

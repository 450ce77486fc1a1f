// level_complete.hpp -- the screen after a won level: records the progress and the best result in the
// saved store, shows the stars one by one, counts the score up, then offers menu, replay and next.
#pragma once
#include <string>

#include "engine/sequence.hpp"
#include "play/statics.hpp"
#include "screens/screen_controller.hpp"

namespace bg {

class LevelComplete : public ScreenController, public LevelCompleteStatics {
  public:
    LevelComplete() { fadeOutTime = fadeInTime = 0.5f; }
    void start() override;
    void fixedUpdate() override;

    void onMenuClicked();
    void onReplayClicked();
    void onNextClicked();
    void onLoadGame();
    void onStartGame();
    void printScore(const std::string& str);

    // Records a win of `level` with `stars` and `score` (recordWin): opens the next level and keeps the best
    // result, ordered by stars, then score. Writes the store to its file whenever it changed something.
    // Returns whether the file was written.
    static bool recordResult(int level, int stars, int score);
    // Whether a win with `stars` and `score` beats a saved best of (`stars0`, `score0`): it takes the saved
    // pair's place (more stars, or as many and more points). A first win beats nothing.
    static bool isNewBest(int stars, int score, int stars0, int score0);
    // The line under the level's title for a win with this many stars.
    static const char* starsLine(int stars);
    // How much the shown score grows per fixed step while counting up to `score`.
    static int countStep(int score);

    SpriteRef menuButton, nextButton, replayButton;
    bool startCount = false;
    // This win beat the saved best: "New best!" shows once the count is over.
    bool newBest = false;
    int counter = 0;

  protected:
    std::vector<std::string> handlerNames() const override;
    void handle(const std::string& name, const std::string& arg) override;
    std::string defaultFocus() const override { return "next"; }
    // The back key does nothing on this screen, not even with the dialog up.

  private:
    Sequence initAnimations();
    Sequence showButtons();
    void playStar(int i);
    void slideScore();
    void stopCountSound();
};

} // namespace bg

// high_scores.hpp -- the best score and stars of every level, in two columns on a page the player drags.
#pragma once
#include <string>

#include "play/level_count.hpp"
#include "screens/page_screen.hpp"

namespace bg {

class HighScores : public PageScreen {
  public:
    static constexpr int kLevels = LEVEL_COUNT;
    // Rows per column; the second column holds the levels after these.
    static constexpr int kRowsPerColumn = 27;

    void start() override;

    // One row of the list: the template's text shows the score, its first child the stars.
    std::string levelScoreTemplate = "levelScoreTemplate";
    // The x of each column's rows under the page.
    float columnX[2] = {-172.0f, 172.0f};
    // The name of the stars picture for a stored star count: "" for none, nullptr to leave the template's.
    static const char* starsPicture(int stars);
};

} // namespace bg

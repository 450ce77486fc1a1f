// statics.hpp -- the values that cross scenes, held process-wide as the game's screens expect.
#pragma once

namespace bg {

// The level to play; level selection sets it, "start" sets 1, "next" raises it.
struct SelectLevelStatics {
    static inline int levelSelected = 6;
};

// The result of the level just won, written by the game scene and read by the level-complete screen.
struct LevelCompleteStatics {
    static inline int gotScores = 3300;
    static inline int gotStars = 2;
    // The level's best (stars, score) before the win in gotStars and gotScores was recorded: what that win
    // is measured against on the level-complete screen.
    static inline int previousStars = 0;
    static inline int previousScore = 0;
    // The game scene has recorded the win in gotStars and gotScores already (it does so the moment the
    // level is won); the level-complete screen then only shows it.
    static inline bool resultRecorded = false;
};

} // namespace bg

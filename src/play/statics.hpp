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
    // The saved best of level `bestBeforeLevel` as it stood when that level was set up, before any win of it
    // could be recorded: what the level-complete screen's "New best!" is measured against. 0: none taken.
    static inline int bestBeforeLevel = 0;
    static inline int bestStarsBefore = 0, bestScoreBefore = 0;
};

} // namespace bg

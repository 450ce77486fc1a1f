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
};

} // namespace bg

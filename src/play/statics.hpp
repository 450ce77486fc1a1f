// statics.hpp -- the values that cross scenes, held process-wide as the game's screens expect.
#pragma once
#include <string>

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

// A level of the player's own, played from the Create screen: the game reads it from `levelFile`, shows no
// hint pages, records nothing in the progress, and goes back to the Create screen when the
// level ends or the player leaves it. `line` is the solver's line as scenario actions (JSON), played by
// itself when the player asked to watch it.
struct OwnLevelStatics {
    static inline bool playing = false;
    static inline std::string levelFile;
    static inline std::string line;
    // Its place in the player's list (1 to 30), the number on the game scene's "MY LEVEL" plate; 0 when it
    // has none there (the list full).
    static inline int number = 0;
    // The world it plays in (its backdrop and music), 1 to 6, chosen on the Create screen.
    static inline int world = 1;
    // The end of the last play: 0 left unfinished, 1 won, 2 lost; the score of a win. Its stars stay 0: the
    // star times belong to the 54 levels, so an own level's best result is its score alone.
    static inline int outcome = 0;
    static inline int score = 0;
    static inline int stars = 0;
};

} // namespace bg

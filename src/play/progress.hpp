// progress.hpp -- a won level in the saved progress: the next level opens, the best result is kept.
#pragma once

namespace bg {

struct RecordedWin {
    bool changed = false; // the store's values changed
    bool saved = false;   // and the file was written
    // The level's best before this win, as the store held it.
    int previousStars = 0;
    int previousScore = 0;
};

// Records a win of level with stars and score: "levelsLoaded" rises to level + 1, and the best result is
// kept, ordered by stars, then score. Writes the store to its file whenever it changed something; a save
// that fails leaves the change in the store, where every later save and the save at exit retry it.
RecordedWin recordWin(int level, int stars, int score);

} // namespace bg

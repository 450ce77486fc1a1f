// draft_check.hpp -- the live check: the game's own level checker run on the draft's document, and the
// design checks every shipped level passes (nothing floats, an arcade level's balls below its dealt rows,
// something to shoot), each problem placed where it is so the editor can show it there.
#pragma once
#include <string>
#include <vector>

#include "editor/level_draft.hpp"

namespace bg::editor {

struct DraftProblem {
    enum class Place {
        Ball,    // the ball at `cell`
        Holder,  // the holder at `cell`
        Stock,   // the stock entry `index` (-1: the stock as a whole)
        Setting, // an arcade setting, named by `setting` ("deal", "scoresRequired", "rowInterval",
                 // "launcherDeal")
        Level    // the level as a whole (its type)
    };
    Place place = Place::Level;
    Cell cell;
    int index = -1;
    std::string setting;
    std::string text; // one sentence, for the player
};

// Empty when the game plays the draft as designed.
std::vector<DraftProblem> checkDraft(const LevelDraft& draft);

} // namespace bg::editor

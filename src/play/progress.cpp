// progress.cpp -- recording a won level: the level-complete screen's rules, run the moment the level is won.
#include "play/progress.hpp"

#include <string>

#include "base/log.hpp"
#include "play/level_count.hpp"
#include "prefs/secured_player_prefs.hpp"

namespace bg {

namespace {}

RecordedWin recordWin(int L, int S, int P) {
    using Prefs = SecuredPlayerPrefs;
    RecordedWin out;
    if (L < 1 || L > LEVEL_COUNT) {
        debugLog("LevelComplete: no level " + std::to_string(L) + " to record");
        return out;
    }
    const std::string level = std::to_string(L);
    const std::string starsKey = "LevelStars" + level, scoreKey = "LevelScore" + level;
    const int s0 = Prefs::GetInt(starsKey, 0);
    out.previousStars = s0;
    out.previousScore = Prefs::GetInt(scoreKey, 0);
    // The next level opens with every win; it is saved even when the result itself is not better.
    if (Prefs::GetInt("levelsLoaded", 1) < L + 1) {
        Prefs::SetInt("levelsLoaded", L + 1);
        out.changed = true;
    }
    const bool better = S > s0 || (S == s0 && P >= out.previousScore);
    if (better) {
        // More stars always take the pair, whatever the score; as many stars take a score not lower.
        Prefs::SetInt(starsKey, S);
        Prefs::SetInt(scoreKey, P);
        out.changed = true;
    }
    if (out.changed) out.saved = Prefs::Save();
    return out;
}

} // namespace bg

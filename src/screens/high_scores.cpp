/*
 * Builds the score list once, when the scene starts: a copy of the row template for each level is
 * hung under the page, filled from the saved score and stars, and the stars are summed for the
 * total. Without a background there is no page to hang rows on, and neither list nor total is
 * written.
 */
#include "screens/high_scores.hpp"

#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "prefs/secured_player_prefs.hpp"

namespace bg {

const char* HighScores::starsPicture(int stars) {
    switch (stars) {
    case 0:
        return "";
    case 1:
        return "stars1";
    case 2:
        return "stars2";
    case 3:
        return "stars3";
    default:
        return nullptr;
    }
}

void HighScores::start() {
    setUpPage();
    SceneObject* page = background ? background->gameObject() : nullptr;
    if (!page) return;
    int total = 0;
    for (int i = 0; i < kLevels; ++i) {
        // Levels fill the first column, then the second: i = 26 is level 27 at row 26, column 0,
        // and i = 27 is level 28 at row 0, column 1. columnX has two entries, so kLevels must not
        // pass 54.
        const int n = i + 1, row = i % kRowsPerColumn, column = i / kRowsPerColumn;
        SceneObject* entry = scene().instantiate(levelScoreTemplate);
        if (!entry) return;
        entry->setParent(page, false);
        entry->localPosition = {columnX[column], 564.4f - 57.8f * float(row), -0.001f};
        const std::string num = std::to_string(n);
        const int score = SecuredPlayerPrefs::GetInt("LevelScore" + num, 0);
        auto* text = entry->getComponent<TextMesh>();
        if (text) text->text = score == 0 ? "" : std::to_string(score);
        const int stars = SecuredPlayerPrefs::GetInt("LevelStars" + num, 0);
        if (!entry->children().empty()) {
            SceneObject* starsChild = entry->children().front();
            const char* picture = starsPicture(stars);
            // An empty name removes the stars child; a null one (a count outside 0 to 3) keeps the
            // template's picture.
            if (picture && !*picture)
                scene().destroy(starsChild);
            else if (picture)
                if (auto* sr = starsChild->getComponent<SpriteRenderer>()) sr->setDefinition(picture);
        }
        if (auto* label = entry->findChild("levelNumber"))
            if (auto* t = label->getComponent<TextMesh>()) t->text = num;
        if (stars >= 1 && stars <= 3) total += stars;
        if (text) text->Commit();
    }
    if (auto* o = scene().find("totalStars"))
        if (auto* t = o->getComponent<TextMesh>()) t->text = std::to_string(total) + " / 162";
}

} // namespace bg

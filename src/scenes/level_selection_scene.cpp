// level_selection_scene.cpp -- six pages, one per world, each with its background and title; the 54 level
// buttons on one strip ("levelsHolder") that slides to show a page; arrows, page dots and the menu below.
#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "play/level_count.hpp"
#include "presentation/scene_kit.hpp"
#include "scenes/screen_parts.hpp"
#include "scenes/screen_scenes.hpp"
#include "screens/select_level.hpp"

namespace bg {

namespace {
// The buttons of a page: three by three, this far apart.
constexpr float kColumnPitch = 210;
constexpr float kRowPitch = 230;
} // namespace

void buildLevelSelectionScene(Scene& s) {
    const float H = parts::stageHeight(s);
    for (int p = 1; p <= 6; ++p) {
        const std::string n = std::to_string(p);
        kit::sprite(s, "Background" + n, "bg_world" + n, {384, 854, 40 + 0.01f * float(p)});
        parts::banner(s, "title" + n, WORLD_NAMES[p - 1], {384, H - 110, 6});
    }

    // On the strip, page p's middle lies where the strip's x for that page puts it at the stage's middle.
    auto* holder = s.create("levelsHolder");
    holder->localPosition = {SelectLevel::kPageX[0], 0, 0};
    const float gridMiddle = H * 0.5f - 20;
    for (int level = 1; level <= SelectLevel::kLevels; ++level) {
        const int p = (level - 1) / 9, k = (level - 1) % 9;
        const float pageMiddle = 384.0f - SelectLevel::kPageX[std::size_t(p)];
        const float x = pageMiddle + kColumnPitch * float(k % 3 - 1);
        const float y = gridMiddle + kRowPitch * float(1 - k / 3);
        const std::string num = std::to_string(level);
        auto* tile = parts::button(s, "level" + num, "level_tile", {x, y, 0}, "onLevelSelected", num, holder);
        kit::text(s, "levelText" + num, num, {0, 2, -0.5f}, 50, true, tile, parts::kInk);
        kit::sprite(s, "lock" + num, "lock", {0, 0, -1}, tile);
        auto* stars = s.create("levelStars" + num, tile);
        stars->localPosition = {0, -84, -0.5f};
        for (int i = 1; i <= 3; ++i) {
            auto* star = kit::sprite(s, "levelStar" + num + "_" + std::to_string(i), "star_empty",
                                     {38.0f * float(i - 2), i == 2 ? 4.0f : 0.0f, 0}, stars);
            star->localScale = {0.42f, 0.42f, 1};
        }
    }

    // At the end of the last page, beside its title: make a level of your own.
    {
        const float lastMiddle = 384.0f - SelectLevel::kPageX[std::size_t(SelectLevel::kPages - 1)];
        auto* create = parts::button(s, "createBtn", "btn_create", {lastMiddle + 318, H - 104, 0}, "onCreate",
                                     {}, holder);
        create->localScale = {0.9f, 0.9f, 1};
        auto* words = kit::text(s, "createWords", "Create", {0, -66, -0.5f}, 24, true, create, parts::kCream);
        words->localScale = {1 / 0.9f, 1 / 0.9f, 1};
    }

    // Below the pages: the menu, the arrows with the page dots between them, the close button.
    parts::button(s, "menuBtn", "btn_menu", {72, 72, 4}, "onMainMenu");
    parts::button(s, "prevBtn", "btn_prev", {222, 72, 4}, "onPreviousSet");
    parts::button(s, "nextBtn", "btn_next", {546, 72, 4}, "onNextSet");
    for (int i = 1; i <= 6; ++i)
        kit::sprite(s, "pageDot" + std::to_string(i), "page_dot_off",
                    {384 + 30.0f * (float(i) - 3.5f), 72, 4});
    parts::button(s, "closeBtn", "btn_close", {696, 72, 4}, "onClose");

    // Which win opens a locked level, when its tile is tapped.
    // Under the page's title, clear of the tiles and their stars.
    auto* note = kit::sprite(s, "lockedNote", "tip_tag", {384, H - 196, 3});
    note->localScale = {1.75f, 1, 1};
    auto* words = kit::text(s, "lockedNoteWords", "", {0, 0, -0.1f}, 27, true, note, parts::kInk);
    words->localScale = {1 / 1.75f, 1, 1};
    words->getComponent<TextMesh>()->shadow = false;
    note->setActive(false);

    parts::quitDialog(s, H);
    parts::menuMusic(s);
    s.create(ScreenController::kObjectName)->addComponent<SelectLevel>();
}

} // namespace bg

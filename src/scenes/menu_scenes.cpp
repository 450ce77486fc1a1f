// menu_scenes.cpp -- the boot splash, the main menu and the end screen.
#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "play/level_count.hpp"
#include "presentation/scene_kit.hpp"
#include "scenes/fairy_rig.hpp"
#include "scenes/screen_parts.hpp"
#include "scenes/screen_scenes.hpp"
#include "screens/end_screen.hpp"
#include "screens/first_scene.hpp"
#include "screens/main_menu.hpp"

namespace bg {

namespace {

// The fairy of the menus, hovering with a ball in her bubble.
SceneObject* menuFairy(Scene& s, Vec3 at, float scale, const char* ball) {
    // The rig is placed and scaled as one object, so a caller's position and scale carry over to
    // whatever hangs beneath it.
    auto* fairy = buildFairy(s);
    fairy->localPosition = at;
    fairy->localScale = {scale, scale, 1};
    // The ball is found by name in the scene once the rig is built, so this has to follow
    // buildFairy. Both the object and its renderer are checked: with either missing, the fairy
    // keeps the ball she was built with.
    if (auto* b = s.find("bubbleBall"))
        if (auto* sr = b->getComponent<SpriteRenderer>()) sr->setDefinition(ball);
    return fairy;
}

} // namespace

void buildBootScene(Scene& s) {
    const float H = parts::stageHeight(s);
    // A smaller z is nearer the viewer: the picture at 40 lies behind the title at 5 and the words
    // at 4.
    kit::sprite(s, "Background", "bg_menu", {384, 854, 40});
    // Where the menu's title will be.
    kit::sprite(s, "titleLogo", "title_logo", {384, H - 185, 5});
    kit::text(s, "loading", "Loading...", {384, H * 0.45f, 4}, 36, true, nullptr, parts::kCream);
    s.create(ScreenController::kObjectName)->addComponent<FirstScene>();
}

void buildMainMenuScene(Scene& s) {
    // Everything but the background and the bottom row is placed from the stage height, so the
    // menu keeps its shape on taller stages. At a height of 1024 the play button is at 602 and the
    // wide ones at 487, 387, 287 and 187, above the row at 72.
    const float H = parts::stageHeight(s);
    kit::sprite(s, "Background", "bg_menu", {384, 854, 40});
    // The title and the buttons pop in when the menu starts: they wait small until then.
    const Vec3 small{0.5f, 0.5f, 1};
    kit::sprite(s, "titleLogo", "title_logo", {384, H - 185, 5})->localScale = small;
    parts::button(s, "playBtn", "btn_play", {384, H * 0.5f + 90, 4}, "onStartGame")->localScale = small;
    parts::wideButton(s, "levelsBtn", "Levels", {384, H * 0.5f - 25, 4}, "onLoadGame")->localScale = small;
    parts::wideButton(s, "createBtn", "Create", {384, H * 0.5f - 125, 4}, "onCreate")->localScale = small;
    parts::wideButton(s, "highScoresBtn", "High scores", {384, H * 0.5f - 225, 4}, "onHighScores")
        ->localScale = small;
    parts::wideButton(s, "helpBtn", "Help", {384, H * 0.5f - 325, 4}, "onHelp")->localScale = small;
    // The bottom row is built at full size, unlike the title and the buttons above it. Sound and
    // music get their "on" pictures here whatever the player has chosen.
    parts::button(s, "soundBtn", "btn_sound_on", {72, 72, 4}, "onSoundToggle");
    parts::button(s, "musicBtn", "btn_music_on", {194, 72, 4}, "onMusicToggle");
    parts::button(s, "closeBtn", "btn_close", {696, 72, 4}, "onClose");
    // Beside the play button, her bubble clear of the buttons and the title.
    menuFairy(s, {684, H * 0.5f + 98, 3}, 0.8f, "ball3");
    parts::quitDialog(s, H);
    parts::menuMusic(s);
    s.create(ScreenController::kObjectName)->addComponent<MainMenu>();
}

void buildEndScene(Scene& s) {
    const float H = parts::stageHeight(s);
    kit::sprite(s, "Background", "bg_world6", {384, 854, 40});
    // The title, lines, star and three of the buttons are children of the panel, so their
    // positions count from its centre. At a height of 1024 the panel is at 522, which puts the
    // title at 522 + 270 = 792.
    auto* panel = kit::sprite(s, "endPanel", "panel", {384, H * 0.5f + 10, 5});
    kit::text(s, "endTitle", "The grove is clear!", {0, 270, -1}, 52, true, panel, parts::kInk);
    // The number comes from LEVEL_COUNT, so the sentence follows a change in the number of levels.
    kit::text(s, "endLine", "You have played every one\nof the " + std::to_string(LEVEL_COUNT) + " levels.",
              {0, 170, -1}, 32, false, panel, parts::kInk);
    kit::sprite(s, "endStar", "star_full", {-115, 40, -1}, panel);
    // Empty until it is given its words. Left alignment makes them grow to the right from x -55,
    // away from the star at -115.
    kit::text(s, "endStars", "", {-55, 44, -1}, 44, true, panel, parts::kInk)
        ->getComponent<TextMesh>()
        ->align = TextAlign::Left;
    kit::text(s, "endThanks", "Thank you for playing!", {0, -70, -1}, 34, true, panel, parts::kInk);
    // The empty braces fill the handler's argument, only to reach the parent after it. The z of -1
    // adds to the panel's 5, which gives 4, the same depth as the close button outside the panel.
    parts::button(s, "menuBtn", "btn_menu", {-150, -220, -1}, "onMainMenu", {}, panel);
    parts::button(s, "levelsBtn", "btn_levels", {0, -220, -1}, "onLoadGame", {}, panel);
    parts::button(s, "startBtn", "btn_replay", {150, -220, -1}, "onStartGame", {}, panel);
    parts::button(s, "closeBtn", "btn_close", {696, H - 64, 4}, "onClose");
    menuFairy(s, {618, 104, 3}, 0.8f, "ball5");
    parts::quitDialog(s, H);
    parts::menuMusic(s);
    s.create(ScreenController::kObjectName)->addComponent<EndScreen>();
}

} // namespace bg

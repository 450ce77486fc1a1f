// game_scene.cpp -- lays out the game scene for a portrait screen: the board hangs from the top, the
// launcher, the fairy, the book and the buttons share the band at the bottom, overlays sit in front.
#include "scenes/game_scene.hpp"

#include "engine/visuals.hpp"
#include "play/main_project.hpp"
#include "play/statics.hpp"
#include "presentation/scene_kit.hpp"
#include "scenes/effect_templates.hpp"
#include "scenes/fairy_rig.hpp"
#include "scenes/game_overlays.hpp"
#include "scenes/hint_pages.hpp"
#include "scenes/inventory_panel.hpp"
#include "scenes/screen_parts.hpp"
#include "scenes/tutorial_boxes.hpp"
#include "screens/line_playback.hpp"
#include "screens/sound_settings.hpp"
#include "screens/tutorial_hint_boxes.hpp"

namespace bg {

namespace {

void registerTemplates(Scene& s) {
    for (int w = 1; w <= 6; ++w) {
        s.registerTemplate("Background" + std::to_string(w), [w](Scene& sc) {
            return kit::sprite(sc, "Background", "bg_world" + std::to_string(w), {0, 0, 0});
        });
    }
    // Blasts, sweeps, beams, fire, water, the collecting glow and the launcher markers.
    registerEffectTemplates(s);
    // The timer bottle and the loss jingle.
    registerOutcomeTemplates(s);
    // "Music1" ... "Music6": each world's music object.
    parts::registerWorldMusic(s);
}

} // namespace

void buildGameScene(Scene& s) {
    const float H = s.camera() ? s.camera()->height : 1024.0f;
    registerTemplates(s);

    // The world background hangs under "Center"; its bottom edge meets the bottom of the screen.
    auto* center = s.create("Center");
    center->localPosition = {384, 854, 0};

    // The launcher and the fairy who throws the balls in.
    kit::sprite(s, "launcherBase", "launcher", {384, 62, 5});
    auto* fairy = buildFairy(s);
    fairy->localPosition = {580, 110, 4};

    // The bottom band: score, level, book, pause and close.
    auto* top = s.create("all_top_buttons");
    kit::sprite(s, "scoreBG", "score_panel", {150, 44, 3}, top);
    kit::text(s, "Score", "0", {150, 44, 2}, 40, true, top);
    // "LEVEL n" on a plate of its own above the score's, so it reads over the flowers of every world.
    kit::sprite(s, "levelBG", "score_panel", {150, 100, 3}, top)->localScale = {0.8f, 0.62f, 1};
    kit::text(s, "levelLabel", "LEVEL", {112, 98, 2}, 24, true, top, {1, 0.96f, 0.85f, 1});
    kit::text(s, "level", "", {186, 98, 2}, 30, true, top, {1, 0.96f, 0.85f, 1});
    kit::sprite(s, "bottom_book", "btn_book", {70, 170, 2});
    kit::sprite(s, "bookEffect", "book_glow", {70, 170, 2.5f});
    kit::sprite(s, "pauseBtn", "btn_pause", {714, 164, 2}, top);
    kit::sprite(s, "closeBtn", "btn_close", {714, 58, 2}, top);

    // The book: the stock, the twenty-slot ball queue (the first two the launcher ball and the next one),
    // start, undo and hide. It waits closed below the screen.
    buildInventoryPanel(s);
    // The level-3 tutorial's holders and pointer boxes.
    buildTutorialBoxes(s, H);

    // Overlays, in front of everything: pause panel, lose screen, quit dialog.
    buildGameOverlays(s, H);

    // The level's opening: its type title and its hint pages, laid out in stage units under
    // "HintsMessage"; the pause moves that group aside.
    buildHintPages(s, H);

    auto* controller = s.create(MainProject::kObjectName);
    auto* mp = controller->addComponent<MainProject>();
    mp->sceneData.attachTutorial = &TutorialHintBoxes::attach;
    // The pause panel's switches are the menu's: the same saved settings.
    mp->sceneData.switchOn = [](bool music) {
        return music ? SoundSettings::musicOn() : SoundSettings::soundOn();
    };
    mp->sceneData.setSwitch = [](bool music, bool on) {
        if (music)
            SoundSettings::setMusicOn(on);
        else
            SoundSettings::setSoundOn(on);
    };
    // A level of the player's own whose proof is being watched: the line plays by itself.
    if (OwnLevelStatics::playing && !OwnLevelStatics::line.empty())
        s.create("linePlayback")->addComponent<LinePlayback>(OwnLevelStatics::line);
}

} // namespace bg

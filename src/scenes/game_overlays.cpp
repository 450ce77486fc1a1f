// game_overlays.cpp -- the pause panel, the lose screen and the quit dialog of the game scene, and the
// bottle of level 53. The controller moves, fades and hit-tests them by the names given here.
#include "scenes/game_overlays.hpp"

#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "play/sound_object.hpp"
#include "presentation/scene_kit.hpp"

namespace bg {

namespace {
// Ink on the paper panels.
constexpr Color kInk{0.35f, 0.22f, 0.1f, 1};
// Out of sight to the left: the pause panel waits here until the pause moves it to the origin.
constexpr float kParkedX = -10000;

SceneObject* caption(Scene& s, const char* name, const char* text, Vec3 at, SceneObject* parent) {
    return kit::text(s, name, text, at, 34, true, parent, kInk);
}
} // namespace

void buildGameOverlays(Scene& s, float H) {
    const float midY = H / 2;

    // Pause: a group whose origin is the stage's; shade, panel, title and three buttons.
    auto* pause = s.create("PauseScreen");
    pause->localPosition = {kParkedX, 0, -20};
    kit::box(s, "pauseShade", "dim", {384, midY, 0}, 768, H, 0.55f, pause);
    kit::sprite(s, "pausePanel", "panel", {384, midY, -1}, pause);
    kit::text(s, "pauseTitle", "Paused", {384, midY + 250, -2}, 64, true, pause, kInk);
    auto* resume = kit::sprite(s, "resumeBtn", "btn_resume", {384, midY + 95, -2}, pause);
    resume->localScale = {1.3f, 1.3f, 1};
    caption(s, "resumeLabel", "Resume", {384, midY - 5, -2}, pause);
    kit::sprite(s, "replayBtn", "btn_replay", {264, midY - 145, -2}, pause);
    caption(s, "replayLabel", "Replay", {264, midY - 230, -2}, pause);
    kit::sprite(s, "menuBtn", "btn_menu", {504, midY - 145, -2}, pause);
    caption(s, "menuLabel", "Menu", {504, midY - 230, -2}, pause);
    // The sound and music switches, as on the menu, in the panel's top corners.
    kit::sprite(s, "pauseSoundBtn", "btn_sound_on", {168, midY + 250, -2}, pause)->localScale = {0.8f, 0.8f,
                                                                                                 1};
    kit::sprite(s, "pauseMusicBtn", "btn_music_on", {600, midY + 250, -2}, pause)->localScale = {0.8f, 0.8f,
                                                                                                 1};

    // Lose screen: the group moves up out of sight while the pause panel shows.
    auto* lose = s.create("YouLoose");
    // The shade dims the whole stage, the band (score, launcher, the balls that came too low) included.
    auto* shade = kit::box(s, "youLooseShade", "dim", {384, midY, -30}, 768, H, 0, lose);
    shade->setActive(false);
    auto* title = kit::sprite(s, "youLooseText", "dialog", {384, midY + 40, -31}, lose);
    kit::text(s, "youLooseLabel", "Out of luck!", {0, 100, -1}, 64, true, title, kInk);
    kit::text(s, "youLooseLine", "Try again, or back to the menu", {0, 40, -1}, 30, false, title, kInk);
    title->setActive(false);
    kit::sprite(s, "youLooseMenu", "btn_menu", {274, midY - 60, -32}, lose)->setActive(false);
    kit::sprite(s, "youLooseReplay", "btn_replay", {494, midY - 60, -32}, lose)->setActive(false);

    // The win: a banner over the board while the last balls pop (its words are set by the level's type).
    auto* win = kit::sprite(s, "winBanner", "title_banner", {384, midY + 120, -10});
    kit::text(s, "winBannerWords", "Grove cleared!", {0, 8, -0.1f}, 50, true, win, {1, 0.97f, 0.88f, 1});
    win->setActive(false);

    // Quit dialog: a clear backdrop over the whole stage (it catches the touches) holding the dialog; the
    // shade behind it darkens the level as the dialog comes in.
    auto* sureShade = kit::box(s, "AreYouSureShade", "dim", {384, midY, -49}, 768, H, 0);
    sureShade->setActive(false);
    auto* sure = kit::box(s, "AreYouSureBackground", "empty", {384, midY, -50}, 768, H, 1);
    kit::sprite(s, "AreYouSureDialog", "dialog", {0, 0, -1}, sure);
    auto* message =
        kit::text(s, "AreYouSureBackgroundMessage", "Leave the game?", {0, 85, -2}, 48, true, sure, kInk);
    kit::text(s, "AreYouSureLine", "This level's progress will be lost", {0, -55, 0}, 26, false, message,
              kInk);
    kit::sprite(s, "yes", "btn_yes", {-130, -80, -2}, sure);
    kit::sprite(s, "no", "btn_no", {130, -80, -2}, sure);
}

void registerOutcomeTemplates(Scene& s) {
    // The bottle stands where the book stands in puzzle levels (level 53 is an arcade level: no book).
    s.registerTemplate("bottle", [](Scene& sc) {
        auto* bottle = kit::sprite(sc, "bottle", "bottle3", {62, 192, 2});
        bottle->localScale = {0.7f, 0.7f, 1};
        auto* holder = sc.create("percentHolder", bottle);
        holder->localPosition = {0, 0, -0.01f};
        // The number ends where the percent sign begins, so a shorter number leaves the sign in place.
        auto* num = kit::text(sc, "percentNum", "50", {6, -30, -0.01f}, 32, true, holder);
        num->getComponent<TextMesh>()->align = TextAlign::Right;
        auto* sign = kit::text(sc, "percentSign", "%", {6, -30, -0.01f}, 32, true, holder);
        sign->getComponent<TextMesh>()->align = TextAlign::Left;
        return bottle;
    });
    s.registerTemplate("youLooseSound", [](Scene& sc) {
        auto* o = sc.create("youLooseSound");
        o->addComponent<SoundObject>("level_lost.wav");
        return o;
    });
}

} // namespace bg

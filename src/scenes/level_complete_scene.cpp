// level_complete_scene.cpp -- the paper panel of a won level: its title, three star places, the score
// panel that slides in, and the menu, replay and next buttons that come last.
#include "engine/audio_source.hpp"
#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "presentation/scene_kit.hpp"
#include "scenes/screen_parts.hpp"
#include "scenes/screen_scenes.hpp"
#include "screens/level_complete.hpp"

namespace bg {

void buildLevelCompleteScene(Scene& s) {
    const float H = parts::stageHeight(s);
    const float mid = H * 0.5f;
    kit::sprite(s, "Background", "bg_menu", {384, 854, 40});
    kit::box(s, "backShade", "dim", {384, mid, 30}, 768, H, 0.25f);
    kit::sprite(s, "panel", "panel", {384, mid, 10});
    auto* title = parts::banner(s, "levelTitleBanner", "", {384, mid + 330, 8});
    if (auto* words = s.find("levelTitleBannerWords")) words->setName("levelTitle");
    (void)title;
    // A line that suits the stars won (the controller sets it).
    kit::text(s, "wellDone", "Well done!", {384, mid + 215, 8}, 40, true, nullptr, parts::kInk);

    // The star places, and the stars that pop into them; the middle one sits a little higher and larger.
    for (int i = 1; i <= 3; ++i) {
        const float x = 384 + 150.0f * float(i - 2), y = mid + (i == 2 ? 95.0f : 70.0f);
        const float scale = i == 2 ? 1.35f : 1.1f;
        auto* slot = kit::sprite(s, "starSlot" + std::to_string(i), "star_empty", {x, y, 8});
        slot->localScale = {scale, scale, 1};
        auto* holder = s.create("starHolder" + std::to_string(i));
        holder->localPosition = {x, y, 7};
        holder->localScale = {scale, scale, 1};
        auto* star = kit::sprite(s, "star" + std::to_string(i), "star_full", {0, 0, 0}, holder);
        star->getComponent<SpriteRenderer>()->color.a = 0;
        star->setActive(false);
    }

    // The score panel waits off the stage until it slides in.
    auto* scoreBG = kit::sprite(s, "scoreBG", "score_panel", {384, mid - 60, 8});
    scoreBG->localScale = {1.5f, 1.5f, 1};
    scoreBG->setActive(false);
    kit::text(s, "Score", "", {0, 0, -0.5f}, 40, true, scoreBG);
    // A win that beats the saved best says so, on the score panel's corner, once the count is over.
    auto* badge = kit::sprite(s, "newBest", "tip_tag", {384 + 175, mid - 10, 7});
    badge->localScale = {0.62f, 0.9f, 1};
    badge->localRotation = 10;
    auto* badgeWords = kit::text(s, "newBestWords", "New best!", {0, 0, -0.1f}, 30, true, badge, parts::kInk);
    badgeWords->localScale = {1 / 0.62f, 1 / 0.9f, 1};
    badgeWords->getComponent<TextMesh>()->shadow = false;
    badge->setActive(false);

    // Hidden until the count is over.
    const struct {
        const char* name;
        const char* image;
        float x;
        const char* handler;
    } buttons[] = {{"menu", "btn_menu", 214, "onMenuClicked"},
                   {"replay", "btn_replay", 384, "onReplayClicked"},
                   {"next", "btn_next", 554, "onNextClicked"}};
    for (const auto& b : buttons) {
        auto* o = parts::button(s, b.name, b.image, {b.x, mid - 215, 6}, b.handler);
        o->getComponent<SpriteRenderer>()->color.a = 0;
        o->setActive(false);
    }
    parts::button(s, "closeBtn", "btn_close", {696, H - 64, 4}, "onClose");

    parts::quitDialog(s, H);
    // The menu music comes back once the count is over.
    parts::menuMusic(s, 3.5f);
    auto* controller = s.create(ScreenController::kObjectName);
    controller->addComponent<LevelComplete>();
    // The ticking of the count.
    controller->addComponent<AudioSource>("score_tick.wav", 0.7f, true);
}

} // namespace bg

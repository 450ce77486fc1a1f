// tutorial_boxes.cpp -- the level-3 tutorial's holders and pointer boxes. A box is a hand whose fingertip
// rests on its control, bobbing gently, and a paper tag saying what to do; its template's offset from its
// holder is the control's place, so the tutorial only has to put it under the holder.
#include "scenes/tutorial_boxes.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/engine.hpp"
#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "presentation/scene_kit.hpp"
#include "scenes/game_texts.hpp"
#include "scenes/inventory_layout.hpp"

namespace bg {

namespace L = inventory_layout;

namespace {

constexpr Color kInk{0.35f, 0.22f, 0.1f, 1};
constexpr float kHandScale = 0.85f;
constexpr float kHandHalf = 55 * kHandScale; // the hand's fingertip is this far below its centre
constexpr float kFingerGap = 24;             // the fingertip stops short of the control's centre
constexpr float kTagHalfWidth = 170;         // the tag's picture, unstretched
constexpr float kTagMinHalfWidth = 110, kTagMargin = 22;
constexpr float kCaptionSize = 26;

// Half the width of a caption's longest line, at the bold font's average letter (a little over half its
// size).
float captionHalfWidth(const std::string& caption) {
    std::size_t longest = 0, run = 0;
    for (char c : caption)
        run = c == '\n' ? 0 : run + 1, longest = std::max(longest, run);
    return 0.56f * kCaptionSize * float(longest) / 2;
}

// The hand moves toward its control and back, a little under a second each way.
class Bob : public Component {
  public:
    explicit Bob(float direction) : direction_(direction) {}
    void start() override { base_ = gameObject()->localPosition; }
    void update() override {
        const float t = engine().time();
        gameObject()->localPosition = base_ + Vec3{0, direction_ * 9.0f * std::sin(t * 6.2831853f / 0.9f), 0};
    }

  private:
    float direction_;
    Vec3 base_;
};

// A box pointing at `target` (world), put under a holder at `holder` (world). The hand comes from above, or
// from below for the buttons under the queue. The tag is as wide as its caption: above the hand for the
// stock and the queue, beside it for the three buttons (below them lie the band's score, pause and close
// buttons, which it must leave in sight), on the side toward the middle of the stage; kept on the stage.
void registerBox(Scene& s, const std::string& name, Vec3 target, Vec3 holder, bool fromBelow,
                 std::string caption) {
    s.registerTemplate(name, [=](Scene& sc) {
        auto* box = sc.create(name);
        box->localPosition = {target.x - holder.x, target.y - holder.y, 0};
        const float side = fromBelow ? -1.0f : 1.0f;
        auto* hand =
            kit::sprite(sc, "tutorialHand", "pointer_hand", {0, side * (kFingerGap + kHandHalf), -0.2f}, box);
        hand->localScale = {kHandScale, kHandScale, 1};
        if (fromBelow) hand->localRotation = 180;
        hand->addComponent<Bob>(side);
        const float halfWidth = std::max(kTagMinHalfWidth, captionHalfWidth(caption) + kTagMargin);
        float tagX = 0, tagY = side * (kFingerGap + 2 * kHandHalf + 32);
        if (fromBelow) {
            const float toward = target.x < 384 - 1 ? 1.0f : -1.0f;
            tagX = target.x + toward * (kHandHalf + 12 + halfWidth);
            tagY = -(kFingerGap + kHandHalf + 40);
        } else {
            tagX = target.x;
        }
        tagX = std::clamp(tagX, halfWidth + 6, 768 - halfWidth - 6) - target.x;
        auto* tag = kit::sprite(sc, "tutorialTag", "tip_tag", {tagX, tagY, -0.1f}, box);
        tag->localScale = {halfWidth / kTagHalfWidth, 1, 1};
        // The caption beside its tag rather than under it, so that the tag's stretch leaves its letters
        // alone.
        auto* words =
            kit::text(sc, "tutorialCaption", caption, {tagX, tagY, -0.15f}, kCaptionSize, true, box, kInk);
        words->getComponent<TextMesh>()->shadow = false;
        return box;
    });
}

} // namespace

void buildTutorialBoxes(Scene& s, float height) {
    // The holders have their own group: the stage already has a "Center" (the world background's).
    auto* group = s.create("TutorialHolders");
    group->localPosition = {0, 0, -8};
    const Vec3 bottom{0, 0, 0}, top{L::kPanelX, 0, 0}, center{L::kPanelX, height / 2, 0};
    s.create("Bottom", group)->localPosition = bottom;
    s.create("Top", group)->localPosition = top;
    s.create("Center", group)->localPosition = center;

    const nlohmann::json& texts = gameTexts();
    auto caption = [&](const char* key) { return gameText(texts, "tutorial", key); };
    s.registerTemplate("selectorBlank", [](Scene& sc) { return sc.create("selectorBlank"); });
    SceneObject* book = s.find("bottom_book");
    const Vec3 bookAt = book ? book->position() : Vec3{70, 170, 0};
    registerBox(s, "selectorBook", bookAt, bottom, false, caption("selectorBook"));
    for (int k = 1; k <= 5; ++k)
        registerBox(s, "selectorInventarTop" + std::to_string(k), L::stockButton(k), top, false,
                    caption("selectorInventarTop"));
    for (int i = 2; i <= 10; ++i)
        registerBox(s, "selectorInventarNum" + std::to_string(i), L::queueSlot(i), top, false,
                    caption("selectorInventarNum"));
    registerBox(s, "selectorInventarUndo", {L::kUndoX, L::kButtonsY, 0}, bottom, true,
                caption("selectorInventarUndo"));
    registerBox(s, "selectorInventarHide", {L::kHideX, L::kButtonsY, 0}, bottom, true,
                caption("selectorInventarHide"));
    registerBox(s, "selectorInventarStart", {L::kStartX, L::kButtonsY, 0}, bottom, true,
                caption("selectorInventarStart"));
}

} // namespace bg

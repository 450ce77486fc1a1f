// inventory_panel.cpp -- the book: "Inventar" with the stock ("grid" of "btnBall1".."btnBall10" and
// "gridNumbers" of "num1".."num10"), the ball queue ("useBalls" of "useBall1".."useBall20"), its opening and
// closing clips, and the start, undo and hide buttons. During play the rules raise the stock and the queue;
// the book then folds to the queue page and the stock, which cannot be used in play, is put away.
#include "scenes/inventory_panel.hpp"

#include <array>
#include <string>

#include "engine/animation_clips.hpp"
#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "presentation/press_handler.hpp"
#include "presentation/scene_kit.hpp"
#include "scenes/game_texts.hpp"
#include "scenes/inventory_layout.hpp"

namespace bg {

namespace L = inventory_layout;

namespace {

// A stock label that the rules turn on its side shows "8" as the sign of an unlimited count. Text is not
// drawn turned, so the tag shows a real infinity sign instead while the label is turned.
class CountLabelLook : public Component {
  public:
    explicit CountLabelLook(SceneObject* infinity) : infinity_(infinity) {}
    void update() override { refresh(); }
    void refresh() {
        SceneObject* label = gameObject();
        const bool turned = label->localRotation != 0;
        if (auto* t = label->getComponent<TextMesh>()) t->color.a = turned ? 0.0f : 1.0f;
        if (auto* inf = infinity_.get()) inf->setActive(turned);
    }

  private:
    Ref<SceneObject> infinity_;
};

// Switches the book between its two looks when the rules move the queue: the open book before play, the
// queue strip (with its caption and the hide button under it) in play.
class InventarLook : public Component {
  public:
    Ref<SceneObject> book, strip, caption, grid, gridNumbers, useBalls, hideBtn;
    std::array<Ref<CountLabelLook>, 10> labels;

    void update() override { refresh(); }
    void refresh() {
        for (auto& l : labels)
            if (auto* look = l.get(); look && look->gameObject()->activeSelf()) look->refresh();
        SceneObject* queue = useBalls.get();
        if (!queue) return;
        const int raised = queue->localPosition.y > L::kRaise / 2 ? 1 : 0;
        if (raised == shown_) return;
        shown_ = raised;
        if (auto* o = book.get()) o->setActive(!raised);
        if (auto* o = strip.get()) o->setActive(raised);
        if (auto* o = caption.get()) o->setActive(raised);
        if (auto* o = grid.get()) o->setActive(!raised);
        if (auto* o = gridNumbers.get()) o->setActive(!raised);
        if (auto* o = hideBtn.get()) {
            const Vec3 p = o->position();
            o->setPosition(raised ? Vec3{L::kPanelX, L::kPlayHideY, p.z}
                                  : Vec3{L::kHideX, L::kButtonsY, p.z});
        }
    }

  private:
    int shown_ = -1;
};

void addPanelClips(SceneObject* panel, InventarLook* look) {
    auto* clips = panel->addComponent<AnimationClips>();
    Ref<InventarLook> lookRef(look);
    clips->add("AnimateInventar", 0.45f, [lookRef](SceneObject& o) {
        o.scene().tweens().stopAll(&o);
        o.setActive(true);
        if (auto* l = lookRef.get()) l->refresh();
        const float z = o.position().z;
        o.setPosition({L::kPanelX, L::kClosedY, z});
        o.scene().tweens().moveTo(&o, {L::kPanelX, 0, z}, 0.45f, Ease::EaseOutExpo);
    });
    clips->add("CloseInventar", 0.45f, [](SceneObject& o) {
        o.scene().tweens().stopAll(&o);
        Ref<SceneObject> ref(&o);
        const float z = o.position().z;
        o.scene().tweens().moveTo(&o, {L::kPanelX, L::kClosedY, z}, 0.4f, Ease::EaseInOutSine, 0, [ref] {
            if (auto* p = ref.get()) p->setActive(false);
        });
    });
}

} // namespace

void buildInventoryPanel(Scene& s) {
    auto* panel = s.create("Inventar");
    panel->localPosition = {L::kPanelX, L::kClosedY, L::kPanelZ};
    auto* look = panel->addComponent<InventarLook>();

    // The pages lie behind everything on them: the rules put "useBalls" at z 0 when the book opens.
    auto* book = kit::sprite(s, "inventarBook", "panel_book", {0, L::kBookY, 1}, panel);
    book->localScale = {1, L::kBookScaleY, 1};
    auto* strip = kit::sprite(s, "inventarStrip", "panel_queue", {0, L::kStripY, 1}, panel);
    strip->setActive(false);
    auto* caption = kit::text(s, "inventarPlayCaption", gameText(gameTexts(), "book", "playCaption"),
                              {0, L::kPlayCaptionY, -0.5f}, 28, true, panel, {0.35f, 0.22f, 0.1f, 1});
    caption->getComponent<TextMesh>()->shadow = false;
    caption->setActive(false);

    // The stock: each button shows its ball on a wooden socket, with its count on a tag.
    auto* grid = s.create("grid", panel);
    grid->localPosition = {L::kGridX, 0, -1};
    auto* numbers = s.create("gridNumbers", panel);
    numbers->localPosition = {0, 0, -1.5f};
    for (int k = 1; k <= 10; ++k) {
        const Vec3 w = L::stockButton(k);
        const float x = w.x - L::kPanelX;
        auto* button = kit::sprite(s, "btnBall" + std::to_string(k), "empty", {x - L::kGridX, w.y, 0}, grid);
        button->localScale = {L::kStockBallScale, L::kStockBallScale, 1};
        auto* socket = kit::sprite(s, "stockSocket", "stock_btn", {0, 0, 0.2f}, button);
        socket->localScale = {L::kStockSocketScale / L::kStockBallScale,
                              L::kStockSocketScale / L::kStockBallScale, 1};
        const Vec3 tag{L::kBadgeDX / L::kStockBallScale, L::kBadgeDY / L::kStockBallScale, -0.2f};
        kit::sprite(s, "stockBadge", "count_badge", tag, button);
        auto* infinity =
            kit::text(s, "stockInfinity", "\xE2\x88\x9E", {tag.x, tag.y, -0.3f}, 34, true, button);
        infinity->setActive(false);
        auto* label = kit::text(s, "num" + std::to_string(k), "", {x + L::kBadgeDX, w.y + L::kBadgeDY, 0}, 24,
                                true, numbers);
        look->labels[std::size_t(k - 1)] = Ref<CountLabelLook>(label->addComponent<CountLabelLook>(infinity));
    }

    // The queue: twenty sockets, the first two (the launcher's ball and the fairy's) in gold.
    auto* queue = s.create("useBalls", panel);
    queue->localPosition = {0, 0, -1};
    for (int i = 1; i <= 20; ++i) {
        const Vec3 w = L::queueSlot(i);
        auto* socket = kit::sprite(s, "queueSocket", "slot", {w.x - L::kPanelX, w.y, 0.3f}, queue);
        if (i <= 2)
            socket->getComponent<SpriteRenderer>()->color =
                i == 1 ? Color{1, 0.86f, 0.42f, 1} : Color{1, 0.94f, 0.72f, 1};
        auto* slot =
            kit::sprite(s, "useBall" + std::to_string(i), "empty", {w.x - L::kPanelX, w.y, 0}, queue);
        slot->localScale = {L::kSlotBallScale, L::kSlotBallScale, 1};
    }

    // The buttons stand on their own (the pause moves them out of sight and back).
    struct Button {
        const char* name;
        const char* image;
        float x;
        const char* message;
    };
    SceneObject* hide = nullptr;
    for (const Button& b : {Button{"undoBtn", "btn_undo", L::kUndoX, "undoInventar"},
                            Button{"startBtn", "btn_start", L::kStartX, "startGame"},
                            Button{"hideBtn", "btn_hide", L::kHideX, "hideInventar"}}) {
        auto* o = kit::sprite(s, b.name, b.image, {b.x, L::kButtonsY, L::kButtonsZ});
        o->addComponent<PressHandler>(b.message, "");
        o->setActive(false);
        if (std::string(b.name) == "hideBtn") hide = o;
    }
    if (auto* bookButton = s.find("bottom_book")) bookButton->addComponent<PressHandler>("onInventar", "");
    // Where start will be: with one ball queued there is no start yet, and this says why.
    auto* needTwo =
        kit::text(s, "inventarNeedTwo", gameText(gameTexts(), "book", "needTwo"),
                  {L::kStartX, L::kButtonsY + 12, L::kButtonsZ}, 26, true, nullptr, {0.35f, 0.22f, 0.1f, 1});
    needTwo->getComponent<TextMesh>()->shadow = false;
    needTwo->setActive(false);

    look->book = Ref<SceneObject>(book);
    look->strip = Ref<SceneObject>(strip);
    look->caption = Ref<SceneObject>(caption);
    look->grid = Ref<SceneObject>(grid);
    look->gridNumbers = Ref<SceneObject>(numbers);
    look->useBalls = Ref<SceneObject>(queue);
    look->hideBtn = Ref<SceneObject>(hide);
    addPanelClips(panel, look);
    panel->setActive(false);
}

} // namespace bg

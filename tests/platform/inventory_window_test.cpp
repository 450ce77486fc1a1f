// The book, the hint pages and the level-3 tutorial in the real window on a virtual screen: what a player
// sees, checked at a few telling pixels and kept as screenshots under screenshots/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "game_window.hpp"
#include "play/main_project.hpp"
#include "screens/tutorial_hint_boxes.hpp"

using namespace bg;
using namespace bg::test;

namespace {

// A puzzle level with a full stock: five kinds, one of them unlimited.
const char* kStockLevel = R"(<l><config levleType="puzzle1"/>
  <ball type="ball1" xPos="1" yPos="1"/><ball type="ball1" xPos="2" yPos="1"/><ball type="ball2" xPos="3" yPos="1"/>
  <ball type="ball3" xPos="4" yPos="1"/><ball type="ball4" xPos="5" yPos="1"/><ball type="ball5" xPos="6" yPos="1"/>
  <ball type="ball2" xPos="7" yPos="1"/><ball type="ball6" xPos="8" yPos="1"/><ball type="ball1" xPos="9" yPos="1"/>
  <ball type="ball3" xPos="1" yPos="2"/><ball type="ball3" xPos="2" yPos="2"/><ball type="ball4" xPos="3" yPos="2"/>
  <ball type="ball5" xPos="4" yPos="2"/><ball type="ball5" xPos="5" yPos="2"/><ball type="ball6" xPos="6" yPos="2"/>
  <inventarBall type="ball1" ammount="infinite"/><inventarBall type="ball2" ammount="6"/>
  <inventarBall type="ball3" ammount="4"/><inventarBall type="ball4" ammount="3"/>
  <inventarBall type="ball5" ammount="5"/><inventarBall type="ball6" ammount="2"/>
</l>)";

bool reddish(Rgb c) {
    return c.r > c.g + 60 && c.r > c.b + 60;
}

} // namespace

TEST(InventoryWindow, TheBookOpenWithAHalfFilledQueue) {
    GameWindow win;
    ASSERT_TRUE(win.playLevel(8, kStockLevel, true));
    win.call("onInventar");
    win.frames(20);
    for (const char* k : {"1", "2", "2", "3", "5", "4", "1", "6", "5", "3"})
        win.call("inventarBallSelect", k);
    win.frames(15);
    MainProject* mp = win.game();
    ASSERT_EQ(mp->buildIndexInventar, 11) << "ten of the twenty slots";
    // Slot 1 holds a ball1 (red): its colour shows on the page, as on its stock button; slot 15 is an empty
    // wooden socket.
    const Vec3 slot1 = win.find("useBall1")->position();
    EXPECT_TRUE(reddish(win.at(slot1.x + 8, slot1.y - 8))) << str(win.at(slot1.x + 8, slot1.y - 8));
    const Vec3 stock1 = win.find("btnBall1")->position();
    EXPECT_TRUE(reddish(win.at(stock1.x + 12, stock1.y - 12))) << "the stock shows its ball";
    const Vec3 slot15 = win.find("useBall15")->position();
    const Rgb socket = win.at(slot15.x, slot15.y + 26);
    EXPECT_TRUE(socket.r > socket.b + 40 && socket.r < 240) << "wood " << str(socket);
    EXPECT_GE(mp->startBtn->alpha(), 0.98f);
    win.shot("inventory_panel");

    // In play the book folds to the queue page.
    win.call("startGame");
    win.frames(45);
    ASSERT_TRUE(mp->readyToAim());
    win.call("onInventar");
    win.frames(20);
    EXPECT_FALSE(win.find("grid")->activeInHierarchy());
    EXPECT_TRUE(win.find("inventarStrip")->activeInHierarchy());
    win.shot("inventory_in_play");
}

TEST(InventoryWindow, TwoHintPages) {
    GameWindow win;
    ASSERT_TRUE(win.playLevel(1, kStockLevel, false));
    win.frames(10);
    EXPECT_TRUE(win.find("title3")->activeInHierarchy());
    win.shot("hint_title");
    win.frames(60);
    ASSERT_TRUE(win.find("hint1")->activeInHierarchy());
    // The picture's sky, then the page's paper below it.
    const Vec3 card = win.find("hint1")->findChild("hintCard")->position();
    const Rgb sky = win.at(card.x - 200, card.y + 100);
    EXPECT_TRUE(sky.b > sky.r + 20) << "sky " << str(sky);
    const Rgb paper = win.at(card.x - 262, card.y);
    EXPECT_TRUE(near(paper, {249, 236, 205}, 40)) << "paper " << str(paper);
    win.shot("hint_page_aim");
    win.call("onHintOk");
    win.frames(30);
    ASSERT_TRUE(win.find("hint3")->activeInHierarchy());
    win.shot("hint_page_match");
    // A page from further on: the bomb.
    GameWindow later;
    ASSERT_TRUE(later.playLevel(11, kStockLevel, false));
    later.frames(70);
    ASSERT_TRUE(later.find("hint11")->activeInHierarchy());
    later.shot("hint_page_bomb");
}

TEST(InventoryWindow, ATutorialBoxOnLevelThree) {
    GameWindow win;
    ASSERT_TRUE(win.playLevel(3, nullptr, false));
    win.frames(70);
    MainProject* mp = win.game();
    while (mp->hintGraphicsExists()) {
        win.call("onHintOk");
        win.frames(30);
    }
    ASSERT_TRUE(mp->isTutorialOn);
    win.frames(20);
    auto* t = win.find(MainProject::kObjectName)->getComponent<TutorialHintBoxes>();
    ASSERT_TRUE(t && t->lastHint);
    EXPECT_EQ(t->lastHint->name(), "selectorBook");
    // The hand's glove is drawn over the board, just above the book.
    const Vec3 hand = t->lastHint->findChild("tutorialHand")->position();
    const Rgb glove = win.at(hand.x, hand.y + 8);
    EXPECT_GT(glove.r + glove.g + glove.b, 600) << "glove " << str(glove);
    win.shot("tutorial_book");
    win.call("onInventar");
    win.frames(50);
    EXPECT_EQ(t->lastHint->name(), "selectorInventarTop1");
    win.shot("tutorial_stock");
}

TEST(InventoryWindow, EveryHintPageOfTheTable) {
    GameWindow win;
    ASSERT_TRUE(win.playLevel(8, kStockLevel, false));
    // Level 8 has no pages of its own: its title is called off and each page of the table is shown in turn.
    win.engine->scene().scheduler().stop(win.game()->life().watch(), "showHint");
    for (const char* t : {"title1", "title2", "title3"})
        win.find(t)->setActive(false);
    win.find("hintsDarkBackground")->setActive(true);
    SceneObject* frame = win.find("HintGraphics");
    ASSERT_NE(frame, nullptr);
    std::set<int> all;
    for (int level = 1; level <= 54; ++level)
        for (int n : MainProject::hintPagesOf(level))
            all.insert(n);
    for (int n : all) {
        frame->setActive(true);
        frame->localScale = {1, 1, 1};
        for (int m : all)
            win.find("hint" + std::to_string(m))->setActive(m == n);
        win.frames(2);
        const Vec3 card = win.find("hint" + std::to_string(n))->findChild("hintCard")->position();
        const Rgb sky = win.at(card.x - 220, card.y + 110);
        EXPECT_TRUE(sky.b > sky.r + 20) << "hint" << n << " sky " << str(sky);
        win.shot("hint_pages/hint" + std::to_string(n));
    }
}

// The level-3 tutorial walked to its boxes on the queue and on the three buttons: each caption lies on its
// tag, and no box covers the band's close and pause buttons or the control it points at.
TEST(InventoryWindow, TheTutorialBoxesOfTheQueueAndTheButtons) {
    GameWindow win;
    ASSERT_TRUE(win.playLevel(3, nullptr, false));
    win.frames(70);
    MainProject* mp = win.game();
    while (mp->hintGraphicsExists()) {
        win.call("onHintOk");
        win.frames(30);
    }
    ASSERT_TRUE(mp->isTutorialOn);
    auto* t = win.find(MainProject::kObjectName)->getComponent<TutorialHintBoxes>();
    ASSERT_NE(t, nullptr);
    // A box's parts on the stage: its tag's rectangle, and whether it stays clear of a button.
    auto rectOf = [&](SceneObject* o, float& l, float& b, float& r, float& top) {
        const auto* sr = o->getComponent<SpriteRenderer>();
        const Vec3 c = o->position(), s = o->lossyScale();
        const float w = sr->frameWidth() * std::abs(s.x), h = sr->frameHeight() * std::abs(s.y);
        l = c.x - w / 2, r = c.x + w / 2, b = c.y - h / 2, top = c.y + h / 2;
    };
    auto checkBox = [&](const std::string& name, const char* shot) {
        ASSERT_TRUE(t->lastHint) << name;
        ASSERT_EQ(t->lastHint->name(), name);
        SceneObject* tag = t->lastHint->findChild("tutorialTag");
        SceneObject* caption = t->lastHint->findChild("tutorialCaption");
        ASSERT_TRUE(tag && caption) << name;
        float l, b, r, top;
        rectOf(tag, l, b, r, top);
        EXPECT_GE(l, 0) << name;
        EXPECT_LE(r, 768) << name;
        // The caption's longest line at the bold font's average letter (0.55 of its size, as drawn) and its
        // lines a size apart fit within the tag.
        const auto* text = caption->getComponent<TextMesh>();
        std::size_t longest = 0, lines = 1, run = 0;
        for (char c : text->text) {
            if (c == '\n') {
                ++lines;
                run = 0;
            } else {
                longest = std::max(longest, ++run);
            }
        }
        const Vec3 cp = caption->position();
        const float halfW = 0.55f * text->size * float(longest) / 2, halfH = text->size * float(lines) / 2;
        EXPECT_LE(cp.x + halfW, r) << name << ": \"" << text->text << "\" runs over its tag";
        EXPECT_GE(cp.x - halfW, l) << name << ": \"" << text->text << "\" runs over its tag";
        EXPECT_LE(cp.y + halfH, top + 4) << name;
        EXPECT_GE(cp.y - halfH, b - 4) << name;
        for (const char* button : {"closeBtn", "pauseBtn"}) {
            float bl, bb, br, bt;
            rectOf(win.find(button), bl, bb, br, bt);
            const bool apart = r <= bl || br <= l || top <= bb || bt <= b;
            EXPECT_TRUE(apart) << name << "'s tag covers " << button;
        }
        win.shot(shot);
    };
    win.call("onInventar");
    win.frames(50);
    for (const char* k : {"1", "2", "4", "5", "1", "3"}) {
        win.call("inventarBallSelect", k);
        win.frames(45);
    }
    checkBox("selectorInventarUndo", "tutorial_undo");
    win.call("undoInventar");
    win.frames(5);
    checkBox("selectorInventarHide", "tutorial_hide");
    win.call("hideInventar");
    win.frames(80);
    win.call("onInventar");
    win.frames(45);
    checkBox("selectorInventarNum4", "tutorial_queue");
    for (const char* s : {"4", "5", "3", "5"}) {
        win.call("useThisBalll", s);
        win.frames(5);
    }
    win.call("hideInventar");
    win.frames(80);
    win.call("onInventar");
    win.frames(45);
    for (const char* s : {"4", "3"}) {
        win.call("useThisBalll", s);
        win.frames(5);
    }
    checkBox("selectorInventarStart", "tutorial_start");
}

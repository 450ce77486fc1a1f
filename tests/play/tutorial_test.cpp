// The level-3 tutorial on the real game scene: the boxes follow the player through the book step by step,
// ignore what the step does not expect, wait out their delays, and end at the start whenever it comes.
#include <gtest/gtest.h>

#include "engine/scene.hpp"
#include "play/game_fixture.hpp"
#include "play/play_helpers.hpp"
#include "screens/tutorial_hint_boxes.hpp"

using namespace bg;
using namespace bg::test;

namespace {

// Level 3 with the five stock entries the tutorial points at.
const char* kLevel3 = R"(<l><config levleType="puzzle1"/>
  <ball type="ball1" xPos="1" yPos="1"/><ball type="ball2" xPos="2" yPos="1"/>
  <inventarBall type="ball1" ammount="5"/><inventarBall type="ball2" ammount="5"/>
  <inventarBall type="ball3" ammount="5"/><inventarBall type="ball4" ammount="5"/>
  <inventarBall type="ball5" ammount="infinite"/>
</l>)";

// Runs a level up to the point where the player takes over, then offers short helpers that tap a
// button by name, let frames pass and read which box is up. Members are public and the scene is
// real, so a test can also reach past the buttons and call mp directly.
struct Tutorial {
    GameFixture g;
    MainProject* mp = nullptr;
    TutorialHintBoxes* t = nullptr;

    // Level `level` after its pages: the tutorial (on level 3) has just shown its first box.
    explicit Tutorial(int level = 3) {
        mp = g.start(kLevel3, level);
        g.frames(66);
        // The page count is not assumed: each round presses the OK button and gives the page 26
        // frames to go before asking whether another one is up.
        while (mp->hintGraphicsExists()) {
            press(g, "hintOk");
            g.frames(26);
        }
        // Looked up only after the pages are closed. box() and holder() go through this pointer,
        // so they may be used only once the constructor is done.
        t = g.engine.scene().find(MainProject::kObjectName)->getComponent<TutorialHintBoxes>();
    }
    // An empty name stands for no box, so a missing box fails as a readable text mismatch instead
    // of a null access.
    std::string box() const { return t->lastHint ? t->lastHint->name() : std::string(); }
    // Names the object the box hangs under, which tells the screen part it belongs to; it is empty
    // when there is no box or no parent.
    std::string holder() const {
        return t->lastHint && t->lastHint->parent() ? t->lastHint->parent()->name() : "";
    }
    // The default of 2 frames is enough for boxes that change at once. Buttons that animate get
    // more, and 0 leaves no settling time before the next press.
    void tap(const std::string& name, int settle = 2) {
        press(g, name);
        g.frames(settle);
    }
    // Turns seconds into frames at 30 per second, rounded to the nearest: 0.5 s gives 15 frames
    // and 1.3 s gives 39.
    void seconds(float s) { g.frames(int(s * 30 + 0.5f)); }
};

} // namespace

TEST(Tutorial, WalksThePlayerThroughTheBookToTheStart) {
    Tutorial tu;
    ASSERT_TRUE(tu.mp->isTutorialOn);
    EXPECT_EQ(tu.t->tutorialStep, 1);
    EXPECT_EQ(tu.box(), "selectorBook");
    EXPECT_EQ(tu.holder(), "Bottom");

    // Opening the book does not advance the step by itself. A blank box fills the wait, and step 2
    // comes only together with the next pointer, once the delay has run out.
    tu.tap("bottom_book");
    EXPECT_EQ(tu.box(), "selectorBlank") << "the book opens first";
    EXPECT_EQ(tu.holder(), "Center");
    EXPECT_EQ(tu.t->tutorialStep, 1);
    tu.seconds(1.45f);
    EXPECT_EQ(tu.box(), "selectorInventarTop1");
    EXPECT_EQ(tu.holder(), "Top");
    EXPECT_EQ(tu.t->tutorialStep, 2);

    tu.tap("btnBall1");
    EXPECT_EQ(tu.box(), "selectorBlank");
    tu.seconds(1.35f);
    EXPECT_EQ(tu.box(), "selectorInventarTop2");
    // Stock 2, 4, 5, 1, 3, then undo.
    struct Step {
        const char* tap;
        const char* next;
        int step;
    };
    // The order matters, because a tap the current step does not expect is ignored. Step 8 is not
    // seen here: the tap on btnBall3 leads from 7 straight to 9.
    for (Step s : {Step{"btnBall2", "selectorInventarTop4", 4}, Step{"btnBall4", "selectorInventarTop5", 5},
                   Step{"btnBall5", "selectorInventarTop1", 6}, Step{"btnBall1", "selectorInventarTop3", 7},
                   Step{"btnBall3", "selectorInventarUndo", 9}}) {
        tu.tap(s.tap, 14);
        EXPECT_EQ(tu.box(), s.next) << s.tap;
        EXPECT_EQ(tu.t->tutorialStep, s.step) << s.tap;
    }
    EXPECT_EQ(tu.holder(), "Bottom");
    tu.tap("undoBtn");
    EXPECT_EQ(tu.box(), "selectorInventarHide");
    EXPECT_EQ(tu.t->tutorialStep, 10);
    // Closing the book starts another delay. The 20 settling frames show the blank box, and the 39
    // that follow bring back the pointer to the book.
    tu.tap("hideBtn", 20);
    EXPECT_EQ(tu.box(), "selectorBlank");
    tu.seconds(1.3f);
    EXPECT_EQ(tu.box(), "selectorBook");
    EXPECT_EQ(tu.t->tutorialStep, 11);

    tu.tap("bottom_book", 20);
    tu.seconds(1.0f);
    EXPECT_EQ(tu.box(), "selectorInventarNum4");
    EXPECT_EQ(tu.t->tutorialStep, 12);
    // The second visit uses the queued balls instead of picking new ones. These boxes follow
    // within the 2 default frames, and useBall5 is expected twice, at steps 13 and 15.
    for (Step s :
         {Step{"useBall4", "selectorInventarNum5", 13}, Step{"useBall5", "selectorInventarNum3", 14},
          Step{"useBall3", "selectorInventarNum5", 15}, Step{"useBall5", "selectorInventarHide", 16}}) {
        tu.tap(s.tap);
        EXPECT_EQ(tu.box(), s.next) << s.tap;
        EXPECT_EQ(tu.t->tutorialStep, s.step) << s.tap;
    }
    // Four taps take the step from 16 to 20: hide, book, useBall4 and useBall3. Only the last
    // value is checked.
    tu.tap("hideBtn", 20);
    tu.seconds(1.3f);
    EXPECT_EQ(tu.box(), "selectorBook");
    tu.tap("bottom_book", 20);
    tu.seconds(1.0f);
    EXPECT_EQ(tu.box(), "selectorInventarNum4");
    tu.tap("useBall4");
    EXPECT_EQ(tu.box(), "selectorInventarNum3");
    tu.tap("useBall3");
    EXPECT_EQ(tu.box(), "selectorInventarStart");
    EXPECT_EQ(tu.t->tutorialStep, 20);
    tu.g.frames(12);
    // Taken just before the tap, so a level clock that had been set earlier, while the tutorial
    // was still running, would be smaller and fail the check below.
    const float startAt = tu.g.engine.time();
    tu.tap("startBtn");
    EXPECT_TRUE(tu.mp->levelStarted);
    EXPECT_FALSE(tu.mp->isTutorialOn);
    EXPECT_FALSE(tu.t->lastHint);
    EXPECT_GE(tu.mp->startsCurrentTiming, startAt) << "the level's clock starts with the level";
    // lastHint is already empty by now; the box object itself is looked for after two more frames.
    tu.g.frames(2);
    EXPECT_EQ(tu.g.engine.scene().find("selectorInventarStart"), nullptr);
}

// The pick comes about half a second after the book opens, while the blank box is still up. It
// must fill queue slot 1 and yet leave the step at 1; the delay alone then brings step 2.
TEST(Tutorial, APickDuringTheFirstMomentsOfTheBookDoesNotAdvanceIt) {
    Tutorial tu;
    tu.tap("bottom_book");
    tu.seconds(0.5f);
    tu.tap("btnBall1");
    EXPECT_EQ(tu.t->tutorialStep, 1);
    EXPECT_EQ(tu.mp->queueSlotKind(1), "ball1") << "the pick itself still counts";
    // Together with the waits above this makes 49 frames since the book was tapped, a little more
    // than the 46 the full walk allows for the same box.
    tu.seconds(1.0f);
    EXPECT_EQ(tu.box(), "selectorInventarTop1");
    EXPECT_EQ(tu.t->tutorialStep, 2);
}

// Step 4 waits for btnBall4, so an undo here belongs to no step. It still takes ball 2 back out of
// slot 2, which shows that the tutorial ignores the tap without blocking the game.
TEST(Tutorial, UndoBeforeItsStepDoesNotAdvanceIt) {
    Tutorial tu;
    tu.tap("bottom_book");
    tu.seconds(1.45f);
    tu.tap("btnBall1");
    tu.seconds(1.35f);
    tu.tap("btnBall2", 14);
    ASSERT_EQ(tu.t->tutorialStep, 4);
    tu.tap("undoBtn");
    EXPECT_EQ(tu.t->tutorialStep, 4);
    EXPECT_EQ(tu.box(), "selectorInventarTop4");
    EXPECT_EQ(tu.mp->queueSlotKind(2), "empty") << "the undo itself still counts";
}

// Each case stops at a different point, presses start and then waits to see that no delayed box
// turns up in the running level.
TEST(Tutorial, StartingEndsItAtAnyStepAlsoDuringADelay) {
    struct Case {
        const char* when;
        // Brings the book open with two balls queued, then leaves the tutorial where the case wants it.
        std::function<void(Tutorial&)> reach;
        const char* dueBox; // a box that was due and must not come after the start ("" for none)
    };
    const std::vector<Case> cases = {
        {"in the delay after opening the book",
         [](Tutorial& tu) {
             // The balls are queued through MainProject directly, without the stock buttons. The
             // waits add up to 16 frames, so the first stock pointer is still pending when start
             // is pressed.
             tu.tap("bottom_book");
             tu.mp->inventarBallSelect("1");
             tu.mp->inventarBallSelect("2");
             tu.g.frames(14);
         },
         "selectorInventarTop1"},
        {"at step 5",
         [](Tutorial& tu) {
             tu.tap("bottom_book");
             tu.seconds(1.45f);
             tu.tap("btnBall1");
             tu.seconds(1.35f);
             tu.tap("btnBall2");
             // Leads to step 5, whose box is already showing. No delay is open here, hence the
             // empty dueBox.
             tu.tap("btnBall4", 14);
         },
         ""},
        {"in the delay after closing the book",
         [](Tutorial& tu) {
             tu.tap("bottom_book");
             tu.seconds(1.45f);
             tu.tap("btnBall1");
             tu.seconds(1.35f);
             for (const char* b : {"btnBall2", "btnBall4", "btnBall5", "btnBall1", "btnBall3"})
                 tu.tap(b);
             // Five balls were picked and undo takes one back, so four are still queued when the
             // level starts.
             tu.tap("undoBtn");
             tu.tap("hideBtn", 20);
             // The book pointer is due in 1.3 s; the player opens the book from the band and starts at once.
             tu.mp->onInventar();
             // With the 20 frames after hiding this makes 34, short of the 39 that 1.3 s takes, so
             // the book pointer is still due when start is tapped.
             tu.g.frames(14);
         },
         "selectorBook"},
    };
    for (const Case& c : cases) {
        Tutorial tu;
        c.reach(tu);
        // Start has to be faded in before it is tapped; otherwise the checks below would say
        // nothing about how the tutorial ends.
        ASSERT_GE(tu.mp->startBtn->alpha(), 0.98f) << c.when;
        tu.tap("startBtn");
        EXPECT_TRUE(tu.mp->levelStarted) << c.when;
        EXPECT_FALSE(tu.mp->isTutorialOn) << c.when;
        EXPECT_FALSE(tu.t->lastHint) << c.when;
        // Two seconds are 60 frames, longer than any delay the cases leave open, so a box that had
        // survived the start would have appeared by now.
        tu.seconds(2);
        EXPECT_FALSE(tu.t->lastHint) << c.when << ": no box comes back";
        if (*c.dueBox) {
            EXPECT_EQ(tu.g.engine.scene().find(c.dueBox), nullptr) << c.when;
        }
    }
}

// The tutorial is already running after the constructor. A second call must neither move the step
// nor add a second selectorBook to the scene.
TEST(Tutorial, StartTutorialTwiceActsOnce) {
    Tutorial tu;
    ASSERT_EQ(tu.t->tutorialStep, 1);
    tu.t->startTutorial();
    tu.g.frames(2);
    EXPECT_EQ(tu.t->tutorialStep, 1);
    EXPECT_EQ(tu.g.engine.scene().findAll("selectorBook").size(), 1u);
}

TEST(Tutorial, ADoubleTapOnHideDoesNotSkipAStep) {
    Tutorial tu;
    tu.tap("bottom_book");
    tu.seconds(1.45f);
    tu.tap("btnBall1");
    tu.seconds(1.35f);
    for (const char* b : {"btnBall2", "btnBall4", "btnBall5", "btnBall1", "btnBall3"})
        tu.tap(b);
    tu.tap("undoBtn");
    ASSERT_EQ(tu.t->tutorialStep, 10);
    // No frames are run between the two presses, so the second one meets a book that has only just
    // been told to close. If both counted, the step would end up beyond 11.
    tu.tap("hideBtn", 0);
    tu.tap("hideBtn", 20);
    tu.seconds(1.3f);
    EXPECT_EQ(tu.t->tutorialStep, 11);
    EXPECT_EQ(tu.box(), "selectorBook");
    tu.tap("bottom_book", 20);
    tu.seconds(1.0f);
    EXPECT_EQ(tu.box(), "selectorInventarNum4") << "the book still leads on";
}

// The level content is the same as in the other tests and only the number differs, so the number
// alone decides. Step 0 means the tutorial was not begun, and both waits are long enough for a
// delayed box to show.
TEST(Tutorial, OnOtherLevelsTheBookShowsNoBoxes) {
    Tutorial tu(11);
    EXPECT_FALSE(tu.mp->isTutorialOn);
    tu.tap("bottom_book");
    tu.seconds(1.5f);
    tu.tap("btnBall1");
    tu.seconds(1.5f);
    EXPECT_EQ(tu.t->tutorialStep, 0);
    EXPECT_FALSE(tu.t->lastHint);
}

// The open book serves as the witness: inventarMode stays true only if the replay request left the
// level as it was.
TEST(Tutorial, ReplayIsRefusedWhileItRuns) {
    Tutorial tu;
    tu.tap("bottom_book");
    tu.mp->onReplay();
    EXPECT_TRUE(tu.mp->inventarMode) << "the level was not set up again";
    EXPECT_TRUE(tu.mp->isTutorialOn);
}

// The book of the puzzle levels on the real game scene: stock buttons and counts, filling, undo and
// reordering of the queue, the panel opening before and during play, and what replay puts back.
#include <gtest/gtest.h>

#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "play/game_fixture.hpp"
#include "play/play_helpers.hpp"
#include "presentation/press_handler.hpp"

using namespace bg;
using namespace bg::test;

namespace {

// Four stock entries: ball1 unlimited, ball2 three, ball3 two and a second, smaller ball2 entry.
const char* kStock = R"(<l><config levleType="puzzle1"/>
  <ball type="ball4" xPos="1" yPos="1"/><ball type="ball5" xPos="2" yPos="1"/>
  <inventarBall type="ball1" ammount="infinite"/>
  <inventarBall type="ball2" ammount="3"/>
  <inventarBall type="ball3" ammount="2"/>
  <inventarBall type="ball2" ammount="1"/>
</l>)";

// Has no stock entries; it serves only the check that an arcade level offers no book.
const char* kArcade =
    R"(<l><config levleType="arcade" useBalls="ball1,ball2" scoresRequired="0" shootsIntervalRowsPopup="-1"/></l>)";

SceneObject* obj(GameFixture& g, const std::string& name) {
    return g.engine.scene().find(name);
}

std::string spriteOf(GameFixture& g, const std::string& name) {
    auto* o = obj(g, name);
    auto* sr = o ? o->getComponent<SpriteRenderer>() : nullptr;
    return sr ? sr->definition() : "<none>";
}

// Reads the first n queue slots. Slots count from 1, so q[0] is slot 1, the next ball to be
// thrown; a free slot reads "empty".
std::vector<std::string> queue(MainProject& mp, int n) {
    std::vector<std::string> q;
    for (int i = 1; i <= n; ++i)
        q.push_back(mp.queueSlotKind(i));
    return q;
}

// A puzzle level whose book is usable at once (as after its hint pages).
MainProject* startStock(GameFixture& g, const char* xml = kStock) {
    // Level 7 has hint pages that would hold the book back; the replay flag marks them as
    // dismissed before the set-up's first frame.
    return g.start(xml, 7, {}, /*replay=*/true);
}

// Opens the book with a tap on it and lets the panel come in.
void openBook(GameFixture& g) {
    // Goes through the real button, so it works only when the book is shown; the 20 frames let the
    // panel finish its move.
    press(g, "bottom_book");
    g.frames(20);
}

} // namespace

TEST(Inventory, EveryStockButtonGetsItsKindItsHandlerAndItsCount) {
    GameFixture g;
    // A button whose sprite already shows its entry's kind still needs its handler.
    auto* mp = g.start(
        kStock, 7,
        [](MainProject& m) {
            // Runs before the set-up and makes the sprite already right, so a set-up that skipped
            // buttons needing no new picture would leave this one without a handler.
            m.scene().find("btnBall2")->getComponent<SpriteRenderer>()->setDefinition("ball2");
        },
        true);
    const char* kinds[] = {"ball1", "ball2", "ball3", "ball2"};
    for (int k = 1; k <= 4; ++k) {
        auto* b = obj(g, "btnBall" + std::to_string(k));
        EXPECT_EQ(spriteOf(g, "btnBall" + std::to_string(k)), kinds[k - 1]);
        auto* h = b->getComponent<PressHandler>();
        ASSERT_NE(h, nullptr) << k;
        EXPECT_EQ(h->handler, "inventarBallSelect");
        // The argument is the button's number, not the ball kind: buttons 2 and 4 both give ball2
        // but draw on separate counts.
        EXPECT_EQ(h->arg, std::to_string(k));
    }
    // There is no special sign for unlimited: it is the digit 8 turned by 90 degrees, which reads
    // as the infinity symbol.
    EXPECT_EQ(textOf(g, "num1"), "8");
    EXPECT_EQ(obj(g, "num1")->localRotation, 90) << "an unlimited count lies on its side";
    EXPECT_EQ(textOf(g, "num2"), "3");
    EXPECT_EQ(textOf(g, "num3"), "2");
    EXPECT_EQ(textOf(g, "num4"), "1");
    // The level lists four entries, so buttons 5 to 10 and their labels are switched off by the
    // set-up.
    for (int k = 5; k <= 10; ++k) {
        EXPECT_FALSE(obj(g, "btnBall" + std::to_string(k))->activeSelf()) << k;
        EXPECT_FALSE(obj(g, "num" + std::to_string(k))->activeSelf()) << k;
    }
    // Through the real taps: the book, then the button that was already dressed.
    openBook(g);
    ASSERT_TRUE(mp->inventarMode);
    press(g, "btnBall2");
    EXPECT_EQ(mp->queueSlotKind(1), "ball2");
    EXPECT_EQ(textOf(g, "num2"), "2");
}

TEST(Inventory, AnUnreadableOrNegativeCountGivesNothing) {
    // "3x" is in the list because a number with something after it must be refused whole, not read
    // as 3.
    for (const char* count : {"-2", "lots", "", "3x"}) {
        GameFixture g;
        const std::string xml =
            std::string(R"(<l><config levleType="puzzle1"/><ball type="ball1" xPos="1" yPos="1"/>)") +
            R"(<inventarBall type="ball2" ammount=")" + count + R"("/></l>)";
        auto* mp = startStock(g, xml.c_str());
        EXPECT_EQ(textOf(g, "num1"), "0") << count;
        EXPECT_TRUE(g.logHas(std::string("Error ammount=") + count)) << count;
        // The book still opens with such an entry; the tap on it has to leave the queue as it was.
        mp->onInventar();
        mp->inventarBallSelect("1");
        EXPECT_EQ(mp->queueSlotKind(1), "empty") << count;
        // buildIndexInventar is the next free slot, so 1 means that nothing has been queued.
        EXPECT_EQ(mp->buildIndexInventar, 1);
    }
}

TEST(Inventory, StartShowsWithTwoBallsAndHidesAgainOnUndo) {
    GameFixture g;
    auto* mp = startStock(g);
    openBook(g);
    EXPECT_TRUE(mp->hideBtn->active());
    // An empty queue offers neither start nor undo; only hiding the panel makes sense yet.
    EXPECT_FALSE(mp->startBtn->active());
    EXPECT_FALSE(mp->undoBtn->active());
    press(g, "btnBall3");
    // Gives the buttons time to fade in or out before their state is read; the same wait follows
    // each change of the queue below.
    g.frames(15);
    EXPECT_FALSE(mp->startBtn->active()) << "one ball is not enough to start";
    EXPECT_TRUE(mp->undoBtn->active());
    press(g, "btnBall3");
    g.frames(15);
    ASSERT_TRUE(mp->startBtn->active());
    EXPECT_GE(mp->startBtn->alpha(), 0.98f);
    // The queue goes from two balls to one: start needs two and must leave, while undo needs one
    // and stays.
    press(g, "undoBtn");
    g.frames(15);
    EXPECT_FALSE(mp->startBtn->active()) << "back to one ball";
    EXPECT_TRUE(mp->undoBtn->active());
    press(g, "undoBtn");
    g.frames(15);
    EXPECT_FALSE(mp->undoBtn->active()) << "nothing left to undo";
    // Two balls were taken and two given back: 2, 1, 0, 1, 2.
    EXPECT_EQ(textOf(g, "num3"), "2");
    EXPECT_EQ(mp->buildIndexInventar, 1);
}

TEST(Inventory, AnUnlimitedEntryNeverChanges) {
    GameFixture g;
    auto* mp = startStock(g);
    openBook(g);
    for (int i = 0; i < 3; ++i)
        press(g, "btnBall1");
    EXPECT_EQ(queue(*mp, 4), (std::vector<std::string>{"ball1", "ball1", "ball1", "empty"}));
    // Undo takes the last ball, so slot 3 empties and the first two stay; the label must not turn
    // into a counted number on the way.
    mp->undoInventar();
    EXPECT_EQ(textOf(g, "num1"), "8");
    EXPECT_EQ(obj(g, "num1")->localRotation, 90);
    EXPECT_EQ(queue(*mp, 3), (std::vector<std::string>{"ball1", "ball1", "empty"}));
}

TEST(Inventory, UndoReturnsTheBallToEveryFiniteEntryOfItsKind) {
    GameFixture g;
    auto* mp = startStock(g);
    openBook(g);
    press(g, "btnBall2");
    EXPECT_EQ(textOf(g, "num2"), "2");
    EXPECT_EQ(textOf(g, "num4"), "1");
    press(g, "undoBtn");
    // Undo goes by ball kind and does not remember which button was tapped: entry 2 goes from 2
    // back to 3, and entry 4 rises from 1 to 2, above what the level gave it.
    EXPECT_EQ(textOf(g, "num2"), "3");
    EXPECT_EQ(textOf(g, "num4"), "2") << "the other ball2 entry gets one too";
    EXPECT_EQ(textOf(g, "num3"), "2") << "other kinds are left alone";
    EXPECT_EQ(mp->queueSlotKind(1), "empty");
    EXPECT_EQ(obj(g, "useBall1")->getComponent<PressHandler>(), nullptr) << "an emptied slot has no handler";
}

TEST(Inventory, AnEmptyStockEntryGivesNothing) {
    GameFixture g;
    auto* mp = startStock(g);
    openBook(g);
    press(g, "btnBall4");
    // The first tap uses the entry's only ball. The second must neither go below 0 nor borrow from
    // button 2, which still has three of the same kind.
    press(g, "btnBall4");
    EXPECT_EQ(textOf(g, "num4"), "0");
    EXPECT_EQ(queue(*mp, 2), (std::vector<std::string>{"ball2", "empty"}));
}

TEST(Inventory, TappingSlotFourBringsItToTheFront) {
    GameFixture g;
    auto* mp = startStock(g);
    openBook(g);
    for (const char* b : {"btnBall1", "btnBall2", "btnBall3"})
        press(g, b);
    // Takes a kind, not a button number, and adds it without touching the stock; ball5 is not in
    // the stock at all, so it is easy to follow in the queue.
    mp->inventarBallSelectEx("ball5");
    EXPECT_EQ(queue(*mp, 4), (std::vector<std::string>{"ball1", "ball2", "ball3", "ball5"}));
    press(g, "useBall4");
    // The tapped ball goes to slot 1 and those before it move back one place, keeping their order;
    // it is not a swap of slots 1 and 4.
    EXPECT_EQ(queue(*mp, 5), (std::vector<std::string>{"ball5", "ball1", "ball2", "ball3", "empty"}));
    EXPECT_TRUE(mp->inventarMode) << "before the start the book stays open";
}

TEST(Inventory, ATapOnASlotWhoseBallIsGoneDoesNothing) {
    GameFixture g;
    auto* mp = startStock(g);
    openBook(g);
    press(g, "btnBall1");
    press(g, "btnBall3");
    // Undo keeps slot 2's handler off; a shot's shift would leave it on an emptied slot.
    mp->setQueueSlotKind(2, "empty");
    // Makes sure the tap really reaches the controller: without a handler on the slot the test
    // would pass for the wrong reason.
    ASSERT_NE(obj(g, "useBall2")->getComponent<PressHandler>(), nullptr);
    press(g, "useBall2");
    EXPECT_EQ(queue(*mp, 2), (std::vector<std::string>{"ball1", "empty"}));
}

TEST(Inventory, TheTwentyFirstBallIsRefused) {
    GameFixture g;
    auto* mp = startStock(g);
    openBook(g);
    // Calls the handler directly with button 1, whose stock is unlimited, so only the twenty slots
    // can set the limit.
    for (int i = 0; i < 20; ++i)
        mp->inventarBallSelect("1");
    // One past the last slot marks a full queue. Code that uses the index as a slot number has to
    // check for 21 first.
    EXPECT_EQ(mp->buildIndexInventar, 21);
    EXPECT_EQ(mp->queueSlotKind(20), "ball1");
    // The stock refuses quietly; a collected kind has no slot left and says so.
    mp->inventarBallSelect("2");
    // The refused ball must not be taken from the stock either: the count stays at 3.
    EXPECT_EQ(textOf(g, "num2"), "3");
    EXPECT_FALSE(g.logHas("Error buildIndexInventar="));
    mp->inventarBallSelectEx("ball7");
    EXPECT_TRUE(g.logHas("Error buildIndexInventar=21"));
    EXPECT_EQ(mp->buildIndexInventar, 21);
}

TEST(Inventory, TheBookOpensOnlyWhenFullyShown) {
    struct Case {
        float alpha;
        bool opens;
    };
    // The limit is 0.97 and includes that value; 0.9699 lies just below it.
    for (Case c : {Case{0.96f, false}, Case{0.9699f, false}, Case{0.97f, true}, Case{1, true}}) {
        GameFixture g;
        auto* mp = startStock(g);
        // Set by hand with no frame before the call, so no running fade can change the value being
        // tried.
        mp->bookBtn->setAlpha(c.alpha);
        mp->onInventar();
        EXPECT_EQ(mp->inventarMode, c.opens) << c.alpha;
    }
}

TEST(Inventory, TheBookStaysShutWhileTheBoardIsBusyOrCovered) {
    struct Case {
        const char* what;
        std::function<void(MainProject&)> make;
    };
    const std::vector<Case> cases = {
        {"a ball in flight or being thrown", [](MainProject& m) { m.shooting = true; }},
        {"a row scrolling in", [](MainProject& m) { m.scrolling = true; }},
        {"the pause", [](MainProject& m) { m.onPause(); }},
        {"the lose screen", [](MainProject& m) { m.onLevelFailed(); }},
        {"the book already open", [](MainProject& m) { m.onInventar(); }},
    };
    for (const Case& c : cases) {
        GameFixture g;
        auto* mp = startStock(g);
        // The one case that begins with an open book is picked out by its text, so that text must
        // match the table entry above exactly.
        const bool wasOpen = std::string(c.what) == "the book already open";
        c.make(*mp);
        // For the open book this is a second call, and the book must stay open: onInventar() opens
        // and does not toggle.
        mp->onInventar();
        EXPECT_EQ(mp->inventarMode, wasOpen) << c.what;
        if (!wasOpen) {
            EXPECT_FALSE(mp->hideBtn->active()) << c.what;
        }
    }
}

TEST(Inventory, StartingPlaysTheQueueInOrder) {
    GameFixture g;
    auto* mp = startStock(g);
    openBook(g);
    for (const char* b : {"btnBall2", "btnBall3", "btnBall1"})
        press(g, b);
    g.frames(15);
    press(g, "startBtn");
    // Start takes effect within the tap; the frames further down are only for the panel and the
    // launcher ball to finish moving.
    EXPECT_TRUE(mp->levelStarted);
    ASSERT_TRUE(mp->ballShoot);
    // Slot 1 goes to the launcher and slot 2 to the bubble as the next ball: the queue ball2,
    // ball3, ball1 gives ball2 and then ball3.
    EXPECT_EQ(mp->ballShoot->refName(), "ball2");
    EXPECT_EQ(mp->nextBall, "ball3");
    EXPECT_EQ(mp->bubbleKind(), "ball3");
    g.frames(45);
    EXPECT_FALSE(mp->inventarMode);
    EXPECT_FALSE(obj(g, "Inventar")->activeSelf()) << "the panel has gone";
    EXPECT_EQ(mp->ballShoot->alpha(), 1);
    EXPECT_TRUE(mp->readyToAim());
    EXPECT_EQ(obj(g, "fairy")->position().x, mp->sceneData.fairyHome.x) << "the fairy is back to throw";
    EXPECT_EQ(obj(g, "fairy")->position().y, mp->sceneData.fairyHome.y);
    // A second start, or one without a queue, makes no second launcher ball.
    const auto before = mp->balls.size();
    // The start button has faded by now; making it fully visible again rules out its alpha as the
    // reason why nothing happens.
    mp->startBtn->setAlpha(1);
    mp->startGame();
    EXPECT_EQ(mp->balls.size(), before);
}

TEST(Inventory, StartNeedsABallInTheQueue) {
    GameFixture g;
    auto* mp = startStock(g);
    // The button is made visible by force, as an empty queue would not show it; the refusal must
    // come from the queue itself.
    mp->startBtn->setAlpha(1);
    mp->startGame();
    EXPECT_FALSE(mp->levelStarted);
    EXPECT_FALSE(mp->ballShoot);
}

TEST(Inventory, DuringPlayTheBookRisesAndShowsOnlyHide) {
    GameFixture g;
    auto* mp = startStock(g);
    openBook(g);
    for (const char* b : {"btnBall2", "btnBall3", "btnBall1"})
        press(g, b);
    g.frames(15);
    press(g, "startBtn");
    g.frames(45);
    ASSERT_TRUE(mp->readyToAim());
    press(g, "bottom_book");
    g.frames(20);
    ASSERT_TRUE(mp->inventarMode);
    // The book opened in play sits at another height than before the start, so these exact
    // positions are part of the layout and change only along with it.
    EXPECT_EQ(obj(g, "useBalls")->localPosition.y, 340);
    EXPECT_EQ(obj(g, "grid")->localPosition.y, 340);
    EXPECT_EQ(obj(g, "grid")->localPosition.x, 15);
    EXPECT_EQ(obj(g, "gridNumbers")->localPosition.y, 340);
    EXPECT_TRUE(mp->hideBtn->active());
    EXPECT_FALSE(mp->startBtn->active());
    // Three balls are queued, which before the start would show both start and undo; once play has
    // begun the count no longer matters.
    EXPECT_FALSE(mp->undoBtn->active());
    EXPECT_FALSE(mp->topStuff->activeSelf()) << "the band gives way to the raised book";
    // The grid is moved along with the panel and yet is not shown, while the queue slots remain
    // for choosing the next ball.
    EXPECT_FALSE(obj(g, "grid")->activeInHierarchy()) << "the stock is put away in play";
    EXPECT_TRUE(obj(g, "useBall1")->activeInHierarchy());
    // No stock ball can be taken in play, and undo is a thing of the filling.
    mp->undoInventar();
    // undoInventar() is called directly because its button is hidden; the method must refuse by
    // itself, or slot 3 would be empty.
    EXPECT_EQ(mp->queueSlotKind(3), "ball1");
    press(g, "hideBtn");
    g.frames(20);
    EXPECT_FALSE(mp->inventarMode);
    EXPECT_TRUE(mp->topStuff->activeSelf()) << "the band's buttons come back when the book closes";
    EXPECT_TRUE(mp->readyToAim());
}

TEST(Inventory, ASlotTappedDuringPlayBecomesTheLauncherBall) {
    GameFixture g;
    auto* mp = startStock(g);
    openBook(g);
    for (const char* b : {"btnBall2", "btnBall3", "btnBall1"})
        press(g, b);
    g.frames(15);
    press(g, "startBtn");
    g.frames(45);
    press(g, "bottom_book");
    g.frames(20);
    press(g, "useBall3");
    // The queue was ball2, ball3, ball1. Tapping slot 3 brings ball1 to the front, and the ball2
    // already in the launcher gives way to it at once.
    EXPECT_EQ(mp->ballShoot->refName(), "ball1");
    EXPECT_EQ(mp->nextBall, "ball2");
    EXPECT_EQ(mp->bubbleKind(), "ball2");
    // The replaced ball is not lost: ball2 goes back to slot 2 and ball3 to slot 3, so the bubble
    // now announces ball2.
    EXPECT_EQ(queue(*mp, 3), (std::vector<std::string>{"ball1", "ball2", "ball3"}));
    g.frames(20);
    EXPECT_FALSE(mp->inventarMode) << "the book closes by itself";
    EXPECT_TRUE(mp->readyToAim());
}

TEST(Inventory, ACollectedSpecialJoinsTheQueue) {
    GameFixture g;
    auto* mp = startStock(g);
    openBook(g);
    press(g, "btnBall3");
    press(g, "btnBall3");
    g.frames(15);
    press(g, "startBtn");
    g.frames(45);
    mp->inventarBallSelectEx("ball7");
    // The two ball3 stay in slots 1 and 2 after the start, since nothing has been thrown, so the
    // collected ball lands in slot 3 and the next free slot is 4.
    EXPECT_EQ(mp->queueSlotKind(3), "ball7");
    EXPECT_EQ(mp->buildIndexInventar, 4);
    auto* h = obj(g, "useBall3")->getComponent<PressHandler>();
    ASSERT_NE(h, nullptr);
    // A slot's handler carries the slot number, so a ball added in play can be tapped to the front
    // like the others.
    EXPECT_EQ(h->arg, "3");
    EXPECT_FALSE(mp->startBtn->active()) << "play has begun: the panel's buttons stay away";
}

TEST(Inventory, ArcadeLevelsHaveNoBook) {
    GameFixture g;
    auto* mp = g.start(kArcade, 8);
    EXPECT_EQ(mp->bookBtn->alpha(), 0);
    press(g, "bottom_book");
    // The direct call goes past the button, to show that the method itself refuses and not just
    // the invisible book.
    mp->onInventar();
    EXPECT_FALSE(mp->inventarMode);
}

TEST(Inventory, ReplayRestoresTheStockAndEmptiesTheQueue) {
    GameFixture g;
    auto* mp = startStock(g);
    openBook(g);
    // Kept from before the replay: dressing the label a second time would shift it again from
    // where it stands.
    const Vec3 unlimitedAt = obj(g, "num1")->localPosition;
    // Leaves entry 2 at 1, entry 3 at 1 and entry 4 at 0, so each finite count has something to
    // restore.
    for (const char* b : {"btnBall2", "btnBall2", "btnBall3", "btnBall4", "btnBall1"})
        press(g, b);
    g.frames(15);
    press(g, "startBtn");
    g.frames(45);
    mp->onReplay();
    g.frames(2);
    EXPECT_EQ(textOf(g, "num2"), "3");
    EXPECT_EQ(textOf(g, "num3"), "2");
    EXPECT_EQ(textOf(g, "num4"), "1");
    EXPECT_EQ(textOf(g, "num1"), "8");
    EXPECT_EQ(obj(g, "num1")->localRotation, 90);
    EXPECT_EQ(obj(g, "num1")->localPosition, unlimitedAt) << "an unlimited label is turned and moved once";
    // Covers all twenty slots and not just the five that were filled, so a leftover anywhere in
    // the queue is found.
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(mp->queueSlotKind(i), "empty") << i;
    EXPECT_EQ(mp->buildIndexInventar, 1);
    EXPECT_FALSE(mp->levelStarted);
    EXPECT_TRUE(mp->bookBtn->active());
    EXPECT_EQ(mp->bookBtn->alpha(), 1);
}

TEST(Inventory, ReplayWithTheBookOpenClosesIt) {
    GameFixture g;
    auto* mp = startStock(g);
    openBook(g);
    press(g, "btnBall2");
    // Here play has not begun and the panel is still up, so the replay has to close the book as
    // well as empty the queue.
    mp->onReplay();
    g.frames(20);
    EXPECT_FALSE(mp->inventarMode);
    EXPECT_FALSE(obj(g, "Inventar")->activeSelf());
    EXPECT_FALSE(mp->hideBtn->active());
    EXPECT_EQ(mp->queueSlotKind(1), "empty");
    // A replay that left the book half closed, for instance with its button still faded, would
    // show here as a book that no longer opens.
    openBook(g);
    EXPECT_TRUE(mp->inventarMode) << "and it opens again";
}

TEST(Inventory, OpeningAndClosingMoveTheFairyAndTheBook) {
    GameFixture g;
    auto* mp = startStock(g);
    openBook(g);
    // She is moved to the left, off the scene, while the panel is up.
    EXPECT_EQ(obj(g, "fairy")->position().x, -200);
    EXPECT_FALSE(mp->bookBtn->active()) << "the book button has faded away";
    EXPECT_FALSE(mp->bookEffect->activeSelf());
    EXPECT_EQ(obj(g, "Inventar")->position().y, 0) << "the panel has come up";
    press(g, "hideBtn");
    g.frames(20);
    EXPECT_FALSE(mp->inventarMode);
    EXPECT_TRUE(mp->bookBtn->active());
    EXPECT_EQ(mp->bookBtn->alpha(), 1);
    EXPECT_TRUE(mp->bookEffect->activeSelf()) << "before the start the book calls again";
    // Closing the book does not bring her back; that comes with the start, as the test that plays
    // the queue in order shows.
    EXPECT_EQ(obj(g, "fairy")->position().x, -200) << "she waits for the start";
}

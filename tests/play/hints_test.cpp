// A level's opening on the real game scene: its type title, its pages in the table's order, the OK that
// turns them, what the last OK starts, and the pages' words and pictures from the game's text file.
#include <gtest/gtest.h>

#include <set>

#include "engine/scene.hpp"
#include "engine/sprite_collection.hpp"
#include "engine/visuals.hpp"
#include "play/game_fixture.hpp"
#include "play/level_count.hpp"
#include "play/play_helpers.hpp"
#include "scenes/game_texts.hpp"
#include "screens/tutorial_hint_boxes.hpp"

using namespace bg;
using namespace bg::test;

namespace {

// One ball on the board and five in stock. The level number passed to start(), not this text,
// decides which hint pages show, so the same board serves levels 1, 3, 8 and 9 here.
const char* kPuzzle = R"(<l><config levleType="puzzle1"/><ball type="ball1" xPos="1" yPos="1"/>
  <inventarBall type="ball1" ammount="5"/></l>)";
const char* kPuzzle2 =
    R"(<l><config levleType="puzzle2"/><ball type="ball1" xPos="1" yPos="1"/><holder type="ball1" xPos="2" yPos="1"/></l>)";
const char* kArcade =
    R"(<l><config levleType="arcade" useBalls="ball1,ball2" scoresRequired="0" shootsIntervalRowsPopup="-1"/></l>)";
// Differs from kArcade only in its required score of 200; the double-tap test runs it as level 53,
// where the last OK also brings the bottle.
const char* kBottle =
    R"(<l><config levleType="arcade" useBalls="ball1,ball2" scoresRequired="200" shootsIntervalRowsPopup="-1"/></l>)";

// The title shows 1.4 s, fades 0.4 s, and the first page takes 0.3 s to come.
constexpr int kTitleFrames = 66;
// An OK: 0.5 s for the page to go, 0.3 s for the next to come.
constexpr int kOkFrames = 26;

// A missing object counts as inactive, so a false result does not tell a removed object from a
// hidden one. Tests that care about removal look the object up themselves.
bool active(GameFixture& g, const std::string& name) {
    SceneObject* o = g.engine.scene().find(name);
    return o && o->activeInHierarchy();
}

// The page showing now, "" when none.
std::string shownPage(GameFixture& g) {
    std::string shown;
    // The loop goes up to 34 and so covers the pages that are meant to stay unused; one of them
    // showing by mistake would be returned here.
    for (int n = 1; n <= 34; ++n)
        if (active(g, "hint" + std::to_string(n))) {
            // This check does not stop the loop: with two pages showing, the test is marked failed
            // and the higher number is returned.
            EXPECT_TRUE(shown.empty()) << "two pages at once: " << shown << " and hint" << n;
            shown = "hint" + std::to_string(n);
        }
    return shown;
}

// Counts over the list the headless platform keeps, so callers compare running totals: after a
// second page the answer is 2, not 1.
int soundsOf(GameFixture& g, const std::string& file) {
    int n = 0;
    for (const auto& s : g.platform.sounds())
        if (s.file == file) ++n;
    return n;
}

// Taps OK and waits until the next page has fully come in. Tests about taps during the turn call
// press() or beginHintOk() themselves, because this wait would hide that moment.
void ok(GameFixture& g) {
    press(g, "hintOk");
    g.frames(kOkFrames);
}

} // namespace

TEST(Hints, TheDataFileAgreesWithTheTableAndPages17And25And34AreNeverShown) {
    const nlohmann::json& texts = gameTexts();
    ASSERT_TRUE(texts.contains("levels")) << gameTextsPath();
    std::set<int> used;
    for (int level = 1; level <= LEVEL_COUNT; ++level) {
        // The controller's table is the reference; the text file has to repeat the same page
        // numbers in the same order, as the vectors are compared element by element.
        const auto& pages = MainProject::hintPagesOf(level);
        used.insert(pages.begin(), pages.end());
        const std::string key = std::to_string(level);
        if (pages.empty()) {
            // A level without pages must have no entry at all in the file; an entry with an empty
            // list would fail as well.
            EXPECT_FALSE(texts["levels"].contains(key)) << "level " << level << " has no pages";
            continue;
        }
        // This has to be an ASSERT: the json is const, and operator[] on a const json object must
        // not be given a key that is absent.
        ASSERT_TRUE(texts["levels"].contains(key)) << "level " << level;
        EXPECT_EQ(texts["levels"][key]["pages"].get<std::vector<int>>(), pages) << "level " << level;
        // The level brings what its pages teach.
        std::vector<std::string> taught;
        for (int n : pages)
            taught.push_back(texts["pages"]["hint" + std::to_string(n)]["mechanic"].get<std::string>());
        // Each page names one mechanic, so "brings" has as many items as the level has pages, in
        // page order, with repeats kept.
        EXPECT_EQ(texts["levels"][key]["brings"].get<std::vector<std::string>>(), taught)
            << "level " << level;
    }
    // A set holds a number once however many levels use it, so count() is 1 for a page used
    // anywhere and 0 for one that no level shows.
    for (int n = 1; n <= 33; ++n)
        EXPECT_EQ(used.count(n), (n == 17 || n == 25) ? 0u : 1u) << "hint" << n;
    EXPECT_EQ(used.count(34), 0u);
    // Level numbers outside the table must give an empty list, so callers can ask without checking
    // the range first.
    EXPECT_TRUE(MainProject::hintPagesOf(0).empty());
    EXPECT_TRUE(MainProject::hintPagesOf(55).empty());
}

TEST(Hints, EveryPageOfTheTableHasItsWordsAndAPictureOfRealSprites) {
    GameFixture g;
    // Level 8 has no pages of its own, yet the page objects are looked up in its scene: they are
    // expected there whatever level is played.
    g.start(kPuzzle, 8);
    const nlohmann::json& pages = gameTexts()["pages"];
    std::set<int> all;
    for (int level = 1; level <= LEVEL_COUNT; ++level)
        for (int n : MainProject::hintPagesOf(level))
            all.insert(n);
    // The set leaves out repeats, so a page shared by several levels, such as hint32 in levels 1
    // and 3, is checked once.
    for (int n : all) {
        const std::string name = "hint" + std::to_string(n);
        SceneObject* page = g.engine.scene().find(name);
        ASSERT_NE(page, nullptr) << name;
        ASSERT_TRUE(pages.contains(name)) << name;
        SceneObject* title = page->findChild("hintTitle");
        SceneObject* text = page->findChild("hintText");
        ASSERT_TRUE(title && text) << name;
        EXPECT_EQ(title->getComponent<TextMesh>()->text, pages[name]["title"].get<std::string>()) << name;
        EXPECT_EQ(text->getComponent<TextMesh>()->text, pages[name]["text"].get<std::string>()) << name;
        EXPECT_FALSE(pages[name]["text"].get<std::string>().empty()) << name;
        // The picture: at least three of the game's own sprites on the page's card.
        SceneObject* card = page->findChild("hintCard");
        ASSERT_NE(card, nullptr) << name;
        int sprites = 0;
        // Only direct children of the card are counted; a sprite nested deeper would not help a
        // page reach the three it needs.
        for (SceneObject* c : card->children())
            if (auto* sr = c->getComponent<SpriteRenderer>()) {
                // A sprite name that the main collection does not know fails here, so a misspelt
                // picture is caught without looking at the screen.
                EXPECT_NE(mainCollection().find(sr->definition()), nullptr)
                    << name << " shows " << sr->definition();
                ++sprites;
            }
        EXPECT_GE(sprites, 3) << name;
    }
    for (const char* never : {"hint17", "hint25", "hint34"})
        EXPECT_EQ(g.engine.scene().find(never), nullptr) << never;
}

TEST(Hints, TheTitleNamesTheLevelType) {
    struct Case {
        const char* xml;
        const char* title;
    };
    // Each case gets a fresh fixture, as the title plays once at the start of a scene. Level 8 is
    // used because it has no pages to follow the title.
    for (Case c : {Case{kPuzzle, "title3"}, Case{kPuzzle2, "title2"}, Case{kArcade, "title1"}}) {
        GameFixture g;
        g.start(c.xml, 8);
        g.frames(3);
        for (const char* t : {"title1", "title2", "title3"})
            EXPECT_EQ(active(g, t), std::string(t) == c.title) << c.title << " " << t;
        // With the 3 frames above this makes 63, enough for the 1.4 s of showing and the 0.4 s of
        // fading.
        g.frames(60);
        for (const char* t : {"title1", "title2", "title3"})
            EXPECT_FALSE(active(g, t)) << "faded: " << t;
    }
}

TEST(Hints, LevelOneShowsItsFivePagesInOrderAndTheFifthOkEndsThem) {
    GameFixture g;
    auto* mp = g.start(kPuzzle, 1);
    EXPECT_FALSE(mp->bookBtn->active()) << "the book waits for the pages";
    g.frames(3);
    EXPECT_TRUE(active(g, "hintsDarkBackground"));
    EXPECT_EQ(shownPage(g), "") << "the title comes first";
    g.frames(kTitleFrames);
    EXPECT_EQ(shownPage(g), "hint1");
    EXPECT_EQ(mp->currentHintIndex, 1);
    EXPECT_EQ(soundsOf(g, "page_turn.wav"), 1);
    // Page numbers are names, not positions: level 1 goes 1, 3, 4, 32, 33, so its second page is
    // hint3.
    for (const char* next : {"hint3", "hint4", "hint32", "hint33"}) {
        ok(g);
        EXPECT_EQ(shownPage(g), next);
    }
    // The first page sounds too, although no OK brought it: one after the title and four after the
    // OKs.
    EXPECT_EQ(soundsOf(g, "page_turn.wav"), 5) << "one page sound per page";
    EXPECT_TRUE(mp->hintGraphicsExists());
    ok(g);
    EXPECT_FALSE(mp->hintGraphicsExists()) << "the fifth OK ends the pages";
    g.frames(1);
    EXPECT_EQ(g.engine.scene().find("HintGraphics"), nullptr);
    EXPECT_FALSE(active(g, "hintsDarkBackground"));
    EXPECT_TRUE(mp->bookBtn->active());
    EXPECT_TRUE(mp->bookEffect->activeSelf());
    EXPECT_FALSE(mp->isTutorialOn) << "the tutorial belongs to level 3";
    // The index is the page's position in the level's list, counted from 1. It stops at 5 after
    // the last OK and does not run on to 6.
    EXPECT_EQ(mp->currentHintIndex, 5);
}

TEST(Hints, TheLastOkRestartsTheClock) {
    GameFixture g;
    auto* mp = g.start(kPuzzle, 9);
    g.frames(kTitleFrames);
    ok(g);
    g.frames(30);
    // The title, one page turn and 30 more frames have passed by now, yet the start time is still
    // the one from the set-up; an OK that is not the last must leave it alone.
    EXPECT_LT(mp->startsCurrentTiming, 1.0f) << "the clock still runs from the set-up";
    press(g, "hintOk");
    // Taken before any further frame runs, so it is the moment of the tap itself.
    const float okAt = g.engine.time();
    g.frames(kOkFrames);
    // The last OK's page goes for 0.5 s; the clock starts when it has gone.
    EXPECT_NEAR(mp->startsCurrentTiming, okAt + 0.5f, 0.04f);
}

TEST(Hints, LevelThreesLastOkStartsTheTutorial) {
    GameFixture g;
    auto* mp = g.start(kPuzzle, 3);
    g.frames(kTitleFrames);
    // Level 3 has four pages; the first is already up, so three OKs walk through the others and
    // the fourth, below, closes them.
    for (const char* next : {"hint5", "hint32", "hint33"}) {
        ok(g);
        EXPECT_EQ(shownPage(g), next);
    }
    ok(g);
    EXPECT_TRUE(mp->isTutorialOn);
    // The tutorial component sits on the controller's own object and is looked up there.
    auto* tutorial = g.engine.scene().find(MainProject::kObjectName)->getComponent<TutorialHintBoxes>();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->tutorialStep, 1);
    // Stops the test here if no hint was made, since the next lines follow the pointer.
    ASSERT_TRUE(tutorial->lastHint);
    EXPECT_EQ(tutorial->lastHint->name(), "selectorBook");
    EXPECT_EQ(tutorial->lastHint->parent()->name(), "Bottom");
}

TEST(Hints, AnArcadeLevelWithPagesIgnoresShotsUntilTheLastOk) {
    GameFixture g;
    auto* mp = g.start(kArcade, 7);
    // The launcher already holds a ball, so the refused shot below is due to the pages and not to
    // an empty launcher.
    ASSERT_TRUE(mp->ballShoot);
    EXPECT_FALSE(mp->levelStarted);
    g.frames(kTitleFrames);
    shootUp(g);
    g.frames(5);
    EXPECT_FALSE(mp->shooting) << "no shot while the pages show";
    EXPECT_TRUE(mp->lastPath.empty());
    // Level 7 has three pages: two OKs still leave the level unstarted, and the third starts it.
    ok(g);
    ok(g);
    EXPECT_FALSE(mp->levelStarted);
    ok(g);
    EXPECT_TRUE(mp->levelStarted);
    EXPECT_TRUE(mp->readyToAim());
    shootUp(g);
    // Either sign is enough: the shot may still be under way, or it may have left its path behind.
    EXPECT_TRUE(mp->shooting || !mp->lastPath.empty()) << "now the shot goes";
}

TEST(Hints, AnArcadeLevelWithoutPagesPlaysAtOnceWhileTheTitleShows) {
    GameFixture g;
    auto* mp = g.start(kArcade, 8);
    g.frames(2);
    EXPECT_TRUE(active(g, "title1"));
    EXPECT_TRUE(mp->readyToAim());
    EXPECT_FALSE(active(g, "hintsDarkBackground")) << "no pages, no backdrop";
}

TEST(Hints, APuzzleLevelWithoutPagesShowsOnlyItsTitleAndItsBookAtOnce) {
    GameFixture g;
    auto* mp = g.start(kPuzzle, 8);
    EXPECT_TRUE(mp->bookBtn->active());
    // Called straight after the start, while the title is still up, to show that the title alone
    // does not block the book.
    mp->onInventar();
    EXPECT_TRUE(mp->inventarMode);
    g.frames(kTitleFrames + 5);
    EXPECT_EQ(shownPage(g), "");
    EXPECT_FALSE(mp->hintGraphicsExists());
    // The index is 1 even when the level has no pages, so a value of 1 does not mean that a page
    // is showing.
    EXPECT_EQ(mp->currentHintIndex, 1);
}

TEST(Hints, AReplayShowsNoTitleAndNoPage) {
    {
        GameFixture g;
        // With the flag set, the fixture calls treatHintsAsDismissed() before the first frame, so
        // neither title nor pages get a chance to appear.
        auto* mp = g.start(kPuzzle, 1, {}, /*replay=*/true);
        g.frames(kTitleFrames + 10);
        for (const char* t : {"title1", "title2", "title3"})
            EXPECT_FALSE(active(g, t));
        EXPECT_EQ(shownPage(g), "");
        EXPECT_TRUE(mp->bookBtn->active()) << "the book is there at once";
        mp->onInventar();
        EXPECT_TRUE(mp->inventarMode);
    }
    {
        // After the pages, the player's own replay.
        GameFixture g;
        auto* mp = g.start(kArcade, 2);
        g.frames(kTitleFrames);
        ok(g);
        ok(g);
        ASSERT_TRUE(mp->levelStarted);
        // Kept from before the replay so that the check below proves no page sounded again, even
        // unseen between two looks.
        const int pageSounds = soundsOf(g, "page_turn.wav");
        mp->onReplay();
        g.frames(kTitleFrames + 10);
        for (const char* t : {"title1", "title2", "title3"})
            EXPECT_FALSE(active(g, t));
        EXPECT_EQ(shownPage(g), "");
        EXPECT_EQ(soundsOf(g, "page_turn.wav"), pageSounds);
        EXPECT_TRUE(mp->levelStarted) << "a replayed arcade level plays at once";
    }
}

TEST(Hints, AnOkWhileAPageIsTurningIsIgnored) {
    GameFixture g;
    auto* mp = g.start(kPuzzle, 1);
    g.frames(20);
    // Frame 20 falls within the title's 1.4 s, so no page is up. The handler is called directly,
    // and the first page must still come on time and not be skipped.
    mp->beginHintOk();
    g.frames(kTitleFrames);
    EXPECT_EQ(shownPage(g), "hint1") << "an OK during the title changes nothing";
    press(g, "hintOk");
    // No frame runs between the two taps, so the second arrives while hint1 is still leaving; if
    // it counted, hint4 would show instead of hint3.
    press(g, "hintOk");
    g.frames(kOkFrames);
    EXPECT_EQ(shownPage(g), "hint3") << "a double tap turns one page";
    EXPECT_EQ(mp->currentHintIndex, 2);
}

TEST(Hints, ADoubleTapOnTheLastOkStartsTheBottleAndTheTutorialOnce) {
    {
        GameFixture g;
        auto* mp = g.start(kBottle, 53);
        g.frames(kTitleFrames);
        mp->beginHintOk();
        g.frames(3);
        // Three frames after the first OK the single page of level 53 is still on its way out, so
        // this call must not finish the pages a second time.
        mp->beginHintOk();
        g.frames(kOkFrames);
        EXPECT_TRUE(mp->levelStarted);
        EXPECT_EQ(g.engine.scene().findAll("bottle").size(), 1u);
        EXPECT_EQ(mp->scoresObtained, 100);
        // Now the pages are gone altogether, which is a different state from one still leaving; a
        // late OK must not add a second bottle.
        mp->beginHintOk();
        g.frames(kOkFrames);
        EXPECT_EQ(g.engine.scene().findAll("bottle").size(), 1u) << "the pages are over";
    }
    {
        GameFixture g;
        auto* mp = g.start(kPuzzle, 3);
        g.frames(kTitleFrames);
        // Three OKs bring up the fourth and last page of level 3, so the double tap that follows
        // lands on the last OK.
        for (int i = 0; i < 3; ++i)
            ok(g);
        press(g, "hintOk");
        press(g, "hintOk");
        g.frames(kOkFrames);
        EXPECT_FALSE(mp->hintGraphicsExists());
        auto* tutorial = g.engine.scene().find(MainProject::kObjectName)->getComponent<TutorialHintBoxes>();
        // A tutorial started twice would show as a step past 1 or as a second selectorBook.
        EXPECT_EQ(tutorial->tutorialStep, 1);
        EXPECT_TRUE(mp->isTutorialOn);
        EXPECT_EQ(g.engine.scene().findAll("selectorBook").size(), 1u);
    }
}

TEST(Hints, ThePauseTakesThePagesAwayAndBringsThemBack) {
    GameFixture g;
    auto* mp = g.start(kPuzzle, 1);
    g.frames(kTitleFrames);
    mp->onPause();
    // The page is moved far off to the left and not switched off. No frame runs in between, so the
    // move and the return both happen within the calls.
    EXPECT_LT(g.engine.scene().find("hint1")->position().x, -5000);
    mp->onResume();
    EXPECT_NEAR(g.engine.scene().find("hint1")->position().x, 384, 0.01);
    // The returned page must still take its OK, not merely be visible again.
    ok(g);
    EXPECT_EQ(shownPage(g), "hint3");
}

// The pages say where the player is ("2 / 5"), and "Skip all" closes the rest at once, as the last OK does:
// level 1's arcade board plays; a second tap while the pages go changes nothing.
TEST(Hints, TheCounterAndTheSkipControl) {
    GameFixture g;
    auto* mp = g.start(kArcade, 1);
    // Looks the object up on each call, so the text read is the current one and not a copy from an
    // earlier page.
    auto counter = [&] { return g.engine.scene().find("hintCounter")->getComponent<TextMesh>()->text; };
    g.frames(kTitleFrames);
    EXPECT_EQ(shownPage(g), "hint1");
    EXPECT_EQ(counter(), "1 / 5");
    EXPECT_TRUE(active(g, "hintSkip"));
    ok(g);
    EXPECT_EQ(shownPage(g), "hint3");
    EXPECT_EQ(counter(), "2 / 5");
    EXPECT_FALSE(mp->levelStarted);
    press(g, "hintSkip");
    // The second tap comes before any frame and must not finish the pages twice.
    press(g, "hintSkip");
    g.frames(kOkFrames);
    EXPECT_FALSE(mp->hintGraphicsExists()) << "the three pages left are closed at once";
    EXPECT_FALSE(active(g, "hintsDarkBackground"));
    EXPECT_TRUE(mp->levelStarted);
    // The two sounds are those of hint1 and hint3; hint4, hint32 and hint33 are passed over in
    // silence.
    EXPECT_EQ(soundsOf(g, "page_turn.wav"), 2) << "no page was shown after the skip";
    // On the last page there is nothing left to skip; a single page has no counter.
    GameFixture last;
    last.start(kArcade, 39); // one page
    last.frames(kTitleFrames);
    EXPECT_EQ(shownPage(last), "hint28");
    // The counter object is still in the scene with an empty text, so the lookup itself is valid;
    // a "1 / 1" would fail.
    EXPECT_EQ(last.engine.scene().find("hintCounter")->getComponent<TextMesh>()->text, "");
    EXPECT_FALSE(last.engine.scene().find("hintSkip")->activeInHierarchy());
}

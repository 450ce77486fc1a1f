/*
 * Starts small hand-written levels and checks the state they begin in: background, launcher,
 * counters, start button and stage height. Each test builds a GameFixture, starts a level from an
 * XML string and reads the returned MainProject and the scene's objects, sometimes setting a field
 * by hand to isolate one rule. Puzzle levels wait for the player to start them, while arcade
 * levels are under way as soon as they are set up.
 */
#include <gtest/gtest.h>

#include "engine/visuals.hpp"
#include "play/game_fixture.hpp"

using namespace bg;
using namespace bg::test;

namespace {
const char* kPuzzle = R"(<l><config levleType="puzzle1"/><ball type="ball1" xPos="1" yPos="1"/></l>)";
const char* kPuzzle2 =
    R"(<l><config levleType="puzzle2"/><ball type="ball1" xPos="1" yPos="1"/><holder type="ball1" xPos="2" yPos="1"/></l>)";
const char* kArcade =
    R"(<l><config levleType="arcade" useBalls="ball1,ball2,ball3" scoresRequired="0" shootsIntervalRowsPopup="5"/></l>)";

// A missing centre, child or renderer gives an empty name, so the comparison fails instead of the
// test crashing. The background has to be the first child of Center.
std::string backgroundOf(GameFixture& g) {
    auto* center = g.engine.scene().find("Center");
    if (!center || center->children().empty()) return "";
    auto* sr = center->children()[0]->getComponent<SpriteRenderer>();
    return sr ? sr->definition() : "";
}
} // namespace

TEST(SetUp, WorldByLevelNumber) {
    struct Case {
        int level;
        const char* background;
    };
    // A world spans nine levels, and the cases sit on its borders: 9 is the last of world 1 and 10
    // the first of world 2, just as 27 and 28 part worlds 3 and 4.
    for (Case c :
         {Case{1, "bg_world1"}, Case{9, "bg_world1"}, Case{10, "bg_world2"}, Case{27, "bg_world3"},
          Case{28, "bg_world4"}, Case{45, "bg_world5"}, Case{46, "bg_world6"}, Case{54, "bg_world6"}}) {
        GameFixture g;
        g.start(kPuzzle, c.level);
        EXPECT_EQ(backgroundOf(g), c.background) << "level " << c.level;
        auto* bg = g.engine.scene().find("Center")->children()[0];
        EXPECT_EQ(bg->localPosition.z, 40);
    }
}

TEST(SetUp, PuzzleWaitsForStartArcadeStartsAtOnce) {
    {
        GameFixture g;
        // Level 8 has no hint pages: its book and its launcher are ready at once.
        auto* mp = g.start(kPuzzle, 8);
        EXPECT_FALSE(mp->levelStarted);
        EXPECT_FALSE(mp->ballShoot);
        EXPECT_EQ(mp->counter, 0);
        EXPECT_EQ(g.engine.scene().find("fairy")->position().x, -200);
        EXPECT_TRUE(mp->bookBtn->active());
        EXPECT_EQ(mp->bookBtn->alpha(), 1);
        EXPECT_FALSE(mp->startBtn->active());
        EXPECT_EQ(g.engine.scene().find("level")->getComponent<TextMesh>()->text, "8");
        EXPECT_TRUE(g.logHas("Start THE LEVEL"));
        EXPECT_FALSE(mp->areYouSureBackground->active()) << "the quit dialog starts hidden";
    }
    {
        GameFixture g;
        auto* mp = g.start(kArcade, 8);
        EXPECT_TRUE(mp->levelStarted);
        ASSERT_TRUE(mp->ballShoot);
        // The launcher ball is also a member of balls, added last, so code that walks the board
        // meets it too.
        EXPECT_EQ(mp->ballShoot, mp->balls.back());
        EXPECT_NE(std::find(mp->typePicks.begin(), mp->typePicks.end(), mp->ballShoot->refName()),
                  mp->typePicks.end());
        EXPECT_NE(std::find(mp->typePicks.begin(), mp->typePicks.end(), mp->nextBall), mp->typePicks.end());
        EXPECT_EQ(mp->bubbleKind(), mp->nextBall);
        EXPECT_EQ(mp->bookBtn->alpha(), 0) << "no book in arcade levels";
    }
}

TEST(SetUp, Puzzle2StartsAtTwoThousand) {
    GameFixture g;
    auto* mp = g.start(kPuzzle2);
    EXPECT_EQ(mp->counter, 2000);
    EXPECT_EQ(LevelCompleteStatics::gotScores, 2000);
    EXPECT_EQ(g.engine.scene().find("Score")->getComponent<TextMesh>()->text, "2000");
}

TEST(SetUp, StartIsRefusedWhileTheButtonFadesIn) {
    struct Case {
        float alpha;
        bool starts;
    };
    // The limit lies between 0.97 and 0.98, so a start is accepted slightly before the button is
    // fully opaque.
    for (Case c : {Case{0.97f, false}, Case{0.98f, true}, Case{1.0f, true}}) {
        GameFixture g;
        auto* mp = g.start(kPuzzle);
        mp->inventarBallSelectEx("ball1"); // start needs a queued ball
        mp->startBtn->setAlpha(c.alpha);
        mp->startGame();
        EXPECT_EQ(mp->levelStarted, c.starts) << c.alpha;
    }
    GameFixture g;
    auto* mp = g.start(kArcade);
    // Arcade levels begin already started. Clearing the flag and showing the button leaves the
    // level type as the only reason for the refusal.
    mp->levelStarted = false;
    mp->startBtn->setAlpha(1);
    mp->startGame();
    EXPECT_FALSE(mp->levelStarted) << "start belongs to puzzle levels";
}

// A replay counts toward a score target as the first play does: from nothing (level 39's "Reach 200" is 200
// balls in every run), save in the bottle's level, whose bottle starts half full on every play. Both ways in:
// a scene that starts as a replay, and the replay button after part of the count was made.
TEST(SetUp, AReplayCountsTowardTheTargetAsTheFirstPlayDoes) {
    const char* xml150 =
        R"(<l><config levleType="arcade" useBalls="ball1,ball2" scoresRequired="150" shootsIntervalRowsPopup="5"/></l>)";
    const char* xml200 =
        R"(<l><config levleType="arcade" useBalls="ball1,ball2" scoresRequired="200" shootsIntervalRowsPopup="-1"/></l>)";
    struct Case {
        const char* xml;
        int level;
        int required;
        int atStart;
    };
    for (Case c : {Case{xml150, 7, 150, 0}, Case{xml200, 39, 200, 0},
                   Case{xml200, MainProject::kBottleLevel, 200, 100}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        GameFixture g;
        auto* mp = g.start(c.xml, c.level, {}, /*replay=*/true);
        ASSERT_TRUE(mp);
        EXPECT_EQ(mp->scoresObtained, c.atStart) << "level " << c.level << " started as a replay";
        EXPECT_TRUE(g.logHas("scoresRequired `" + std::to_string(c.required)));
        // 160 matches neither starting value, 0 or 100, so an untouched count cannot pass for a
        // reset one.
        mp->scoresObtained = 160;
        mp->onReplay();
        EXPECT_EQ(mp->scoresObtained, c.atStart) << "level " << c.level << " after the replay button";
    }
}

TEST(SetUp, StageHeightIsKeptForTheScene) {
    GameFixture g(1280);
    auto* mp = g.start(kPuzzle);
    EXPECT_EQ(mp->stage->height(), 1280);
    // Rows are measured down from the top of the stage, so the first row's ball sits at 1280 - 66
    // = 1214, and a wrong height would shift it.
    EXPECT_EQ(mp->balls[0]->y(), 1280 - 66);
    g.platform.setScreenSize(768, 2000); // a resize mid-level letterboxes; the board stays put
    g.frames(3);
    EXPECT_EQ(mp->stage->height(), 1280);
}

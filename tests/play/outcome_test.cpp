// The end of a level: stars by the clock, the score display, the level-complete sequence, the bottle.
#include <gtest/gtest.h>

#include <set>

#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "play/level_count.hpp"
#include "play/play_helpers.hpp"
#include "presentation/scene_numbers.hpp"

using namespace bg;
using namespace bg::test;

namespace {
// The level as a replay starts it: no title or hint pages first, so play (and level 53's bottle) begins at
// once.
MainProject* play(GameFixture& g, const std::string& xml, int level = 7) {
    return g.start(xml, level, {}, true);
}
} // namespace

namespace {
const char* kPuzzle = R"(<l><config levleType="puzzle1"/><ball type="ball1" xPos="1" yPos="1"/></l>)";
const char* kTarget =
    R"(<l><config levleType="arcade" useBalls="ball1,ball2,ball3" scoresRequired="150" shootsIntervalRowsPopup="-1"/></l>)";
const char* kBottle =
    R"(<l><config levleType="arcade" useBalls="ball1,ball2,ball3" scoresRequired="200" shootsIntervalRowsPopup="-1"/></l>)";

SceneObject* holderOf(MainProject& mp) {
    return mp.bottlePercentHolder.get();
}
} // namespace

TEST(Stars, ByTheTimeAgainstTheLevelsLimits) {
    struct Case {
        int level;
        float elapsed;
        int stars;
    };
    const Case cases[] = {
        {3, 10.0f, 3},
        {3, 10.5f, 2},
        {3, 20.0f, 2},
        {3, 20.5f, 1},
        // Level 32's two-star limit lies only 10 s above its three-star one.
        {32, 260.0f, 3},
        {32, 260.5f, 2},
        {32, 270.0f, 2},
        {32, 270.5f, 1},
        {1, 100.0f, 3},
        {6, 160.5f, 1},
        {27, 248.5f, 2},
        {28, 240.0f, 3},
        {53, 1000.0f, 2},
        {53, 1000.5f, 1},
        {54, 305.0f, 3},
        {54, 0.0f, 3},
        {0, 1.0f, 0},
        {55, 1.0f, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainProject::starsFor(c.level, c.elapsed), c.stars)
            << "level " << c.level << " after " << c.elapsed;
}

TEST(Stars, AWinIsRatedOnTheLevelClock) {
    struct Case {
        int frames; // the level's clock starts with the scene; a frame is 1/30 s
        int stars;
        const char* log;
    };
    // At 30 frames a second, 300 frames are 10 s, 315 are 10.5 and 615 are 20.5, which places each
    // case on or just past a limit of level 3.
    for (Case c : {Case{300, 3, "secondsToFinish 10 10 20"}, Case{315, 2, "secondsToFinish 10.5 10 20"},
                   Case{615, 1, "secondsToFinish 20.5 10 20"}}) {
        GameFixture g;
        auto* mp = play(g, kPuzzle, 3);
        // The result is static and survives from one test to the next, so an old rating has to be
        // wiped or it could pass for a new one.
        LevelCompleteStatics::gotStars = 0;
        EXPECT_EQ(mp->startsCurrentTiming, 0);
        // One frame fewer than the case asks for, because the clock already stands one frame in
        // when start returns; the log has to show exactly 10 for 300.
        g.frames(c.frames - 1);
        clearBoard(*mp);
        mp->onBallFinished();
        EXPECT_EQ(LevelCompleteStatics::gotStars, c.stars) << c.frames;
        EXPECT_TRUE(g.logHas(c.log)) << c.log;
        EXPECT_TRUE(mp->levelWon);
        EXPECT_FALSE(mp->levelStarted);
        EXPECT_FALSE(mp->readyToAim());
    }
}

TEST(Win, ClearedBoardOrCoveredHolders) {
    struct Case {
        const char* what;
        const char* type;
        std::vector<std::string> left; // the kinds left on the board after the shot
        bool holderCovered;            // "puzzle2": a ball of the holder's kind sits on it
        bool won;
    };
    const std::vector<Case> cases = {
        {"arcade board cleared", "arcade", {}, false, true},
        {"arcade with only fixed and collectable balls",
         "arcade",
         {"ball9", "ball12", "ball7", "ball18"},
         false,
         true},
        {"arcade with a plain colour left", "arcade", {"ball12", "ball3"}, false, false},
        {"a shaking colour counts", "arcade", {"ball15"}, false, false},
        {"puzzle1 cleared", "puzzle1", {"ball13"}, false, true},
        {"puzzle1 with a ball left", "puzzle1", {"ball1"}, false, false},
        {"puzzle2 covered with balls left", "puzzle2", {"ball1", "ball2"}, true, true},
        {"puzzle2 cleared but uncovered", "puzzle2", {}, false, false},
    };
    for (const Case& c : cases) {
        GameFixture g;
        const std::string xml =
            std::string(R"(<l><config levleType=")") + c.type +
            R"(" useBalls="ball1" scoresRequired="-1" shootsIntervalRowsPopup="-1"/>)" +
            (std::string(c.type) == "puzzle2" ? R"(<holder type="ball4" xPos="3" yPos="2"/>)" : "") + "</l>";
        auto* mp = play(g, xml);
        clearBoard(*mp);
        int x = 1;
        for (const auto& k : c.left)
            mp->addBall(k, x++, 1);
        if (c.holderCovered) mp->addBall("ball4", 3, 2);
        mp->nextBall = "ball1";
        mp->onBallFinished();
        EXPECT_EQ(mp->levelWon, c.won) << c.what;
        g.frames(60);
        EXPECT_FALSE(mp->gameLost) << c.what;
        EXPECT_EQ(bool(mp->ballShoot), !c.won)
            << c.what << ": play goes on with the next ball, or not at all";
    }
}

TEST(Stars, TheTableIsBuiltOnceWithEveryLevel) {
    GameFixture g;
    auto* mp = play(g, kPuzzle, 3);
    EXPECT_EQ(mp->starsTimings[0], (std::pair<float, float>{100, 200}));
    EXPECT_EQ(mp->starsTimings[31], (std::pair<float, float>{260, 270}));
    EXPECT_EQ(mp->starsTimings[52], (std::pair<float, float>{500, 1000}));
    EXPECT_EQ(mp->starsTimings[53], (std::pair<float, float>{305, 600}));
    for (int level = 1; level <= LEVEL_COUNT; ++level) {
        const auto [t3, t2] = mp->starsTimings[std::size_t(level - 1)];
        EXPECT_GT(t3, 0) << level;
        EXPECT_LT(t3, t2) << level;
    }
}

TEST(Score, TheDisplayMovesOnePointAStepUntilWithinOne) {
    struct Case {
        int from, to, steps;
    };
    // A rise of 10 shows in 9 steps, one of 1 or 2 at once; a "puzzle2" level won on its 25th shot after
    // destroying 40 balls counts down from 2000 to 2000 - 2500 + 400 = -100 and shows it.
    for (Case c : {Case{0, 10, 9}, Case{0, 1, 1}, Case{0, 2, 1}, Case{0, 3, 2}, Case{2000, 1900, 99},
                   Case{2000, -100, 2099}, Case{30, 10, 19}}) {
        GameFixture g;
        auto* mp = play(g, kPuzzle);
        mp->counter = c.from;
        LevelCompleteStatics::gotScores = c.to;
        mp->startCount = true;
        int steps = 0;
        // The cap ends the loop if startCount is never cleared; it only has to stay above the
        // longest case, 2099 steps.
        while (mp->startCount && steps < 5000) {
            mp->fixedUpdate();
            ++steps;
        }
        EXPECT_EQ(steps, c.steps) << c.from << " -> " << c.to;
        EXPECT_EQ(mp->counter, c.to);
        EXPECT_EQ(textOf(g, "Score"), std::to_string(c.to));
    }
}

TEST(Score, TheDisplayHoldsWhilePaused) {
    GameFixture g;
    auto* mp = play(g, kPuzzle);
    LevelCompleteStatics::gotScores = 50;
    mp->startCount = true;
    mp->onPause();
    g.frames(60);
    EXPECT_EQ(mp->counter, 0);
    EXPECT_EQ(textOf(g, "Score"), "0");
    mp->onResume();
    // Counting to 50 takes 49 steps, which must fit into the two seconds after the resume. The
    // same span while paused must not move the display at all.
    g.frames(60);
    EXPECT_EQ(mp->counter, 50);
}

TEST(LevelComplete, ASoundAWaitThenTheLevelCompleteScreen) {
    GameFixture g;
    auto* mp = play(g, kPuzzle);
    clearBoard(*mp);
    mp->onBallFinished();
    EXPECT_EQ(soundsPlayed(g, "level_passed.wav"), 1);
    g.frames(65); // 2.17 s
    EXPECT_EQ(g.engine.scene().buildIndex(), scenes::Game);
    g.frames(2);
    EXPECT_EQ(g.engine.scene().buildIndex(), scenes::LevelComplete);
}

TEST(LevelComplete, TheScoreTargetWinIsRatedByItsTimeAndEndsOnce) {
    // A level won by its count earns its stars by the clock, as a cleared board does: not whatever the last
    // level won in this run of the game earned. Level 7: three stars up to 43 s, two up to 86 s.
    struct Case {
        int frames;
        int stars;
    };
    for (const Case c : {Case{30, 3}, Case{45 * 30, 2}, Case{90 * 30, 1}}) {
        GameFixture g;
        auto* mp = play(g, kTarget);
        LevelCompleteStatics::gotStars = c.stars == 1 ? 3 : 1;
        g.frames(c.frames);
        mp->scoresObtained = 199;
        ASSERT_GE(mp->balls.size(), 2u);
        mp->destroyList({mp->balls.front()});
        EXPECT_TRUE(mp->levelWon);
        EXPECT_FALSE(mp->levelStarted);
        EXPECT_EQ(LevelCompleteStatics::gotStars, c.stars) << c.frames;
        // The same landing may also clear the board: the level is already won, nothing is rated or begun
        // again.
        LevelCompleteStatics::gotStars = 0;
        clearBoard(*mp);
        mp->onBallFinished();
        mp->destroyList({});
        EXPECT_EQ(LevelCompleteStatics::gotStars, 0) << "rated once";
        int rated = 0;
        for (const auto& l : logLines())
            rated += l.text.rfind("secondsToFinish", 0) == 0;
        EXPECT_EQ(rated, 1);
        EXPECT_EQ(soundsPlayed(g, "level_passed.wav"), 1);
        g.frames(3 * 30);
        EXPECT_EQ(g.engine.scene().buildIndex(), scenes::LevelComplete);
    }
}

// The landing's play-out tells the controller the balls burst; the controller pops once a removal.
TEST(Removal, EachRemovalPopsOnceWhateverItsSize) {
    GameFixture g;
    auto* mp = play(g, kTarget);
    ASSERT_GE(mp->balls.size(), 3u);
    const int before = soundsPlayed(g, "bubble_burst.wav");
    mp->destroyList({mp->balls[0], mp->balls[1], mp->balls[0]});
    g.frames(1);
    EXPECT_EQ(soundsPlayed(g, "bubble_burst.wav"), before + 1);
    mp->destroyList({mp->balls[0]});
    g.frames(1);
    EXPECT_EQ(soundsPlayed(g, "bubble_burst.wav"), before + 2);
    EXPECT_FALSE(mp->levelWon) << "four entries are far from the target";
}

TEST(LevelComplete, NoBallAndNoLossDuringTheWait) {
    GameFixture g;
    auto* mp = play(g, kTarget);
    mp->scoresObtained = 199;
    mp->destroyList({mp->balls.front()});
    ASSERT_TRUE(mp->levelWon);
    // The landing goes on to settle the shot: a low ball or a new throw must not follow a won level.
    mp->ballShoot.reset();
    mp->onBallFinished();
    mp->onLevelFailed();
    g.frames(30);
    EXPECT_FALSE(mp->gameLost);
    EXPECT_FALSE(mp->ballShoot);
    // Looks for a sequence that is still waiting. Checking ballShoot alone would miss a ball due
    // to appear a little later.
    EXPECT_FALSE(g.engine.scene().scheduler().running(mp->life().watch(), "generateNewBall"));
    EXPECT_EQ(soundsPlayed(g, "level_lost.wav"), 0);
}

// The text shows half the count, rounded down: 100 reads 50, 99 reads 49 and 97 reads 48. Half of
// the file's target of 200 is the starting amount.
TEST(Bottle, StartsHalfFullAndDrainsOneASecond) {
    GameFixture g;
    auto* mp = play(g, kBottle, 53);
    ASSERT_TRUE(mp->bottle);
    EXPECT_EQ(mp->scoresObtained, 100);
    EXPECT_EQ(spriteOf(mp->bottle.get()), "bottle3");
    EXPECT_EQ(mp->bottleText->text, "50");
    EXPECT_EQ(holderOf(*mp)->localPosition, (Vec3{0, 0, -0.01f}));
    g.frames(30);
    EXPECT_EQ(mp->scoresObtained, 99);
    EXPECT_EQ(mp->bottleText->text, "49");
    g.frames(60);
    EXPECT_EQ(mp->scoresObtained, 97);
    EXPECT_EQ(mp->bottleText->text, "48");
}

TEST(Bottle, OneDigitShiftsTheNumberAndOneLoses) {
    GameFixture g;
    auto* mp = play(g, kBottle, 53);
    // One tick turns 20 into 19, whose half is 9, the first one-digit number. The shift to the
    // left keeps the narrower text in place beside the rest of the label.
    mp->scoresObtained = 20;
    g.frames(30);
    EXPECT_EQ(mp->scoresObtained, 19);
    EXPECT_EQ(mp->bottleText->text, "9");
    EXPECT_EQ(holderOf(*mp)->localPosition, (Vec3{-14.05f, 0, -0.01f}));
    EXPECT_EQ(spriteOf(mp->bottle.get()), "bottle1");
    // Refilled to two digits, the number goes back to its place.
    mp->scoresObtained = 41;
    g.frames(30);
    EXPECT_EQ(mp->bottleText->text, "20");
    EXPECT_EQ(holderOf(*mp)->localPosition, (Vec3{0, 0, -0.01f}));
    // The tick to 2 still leaves the level running; the one to 1, whose half rounds down to 0,
    // loses it.
    mp->scoresObtained = 3;
    g.frames(30);
    EXPECT_EQ(mp->scoresObtained, 2);
    EXPECT_FALSE(mp->gameLost);
    g.frames(30);
    EXPECT_EQ(mp->scoresObtained, 1);
    EXPECT_TRUE(mp->gameLost);
    // Time for three more ticks, none of which may lower the count or repeat the losing sound.
    g.frames(90);
    EXPECT_EQ(mp->scoresObtained, 1) << "a lost level's bottle stops";
    EXPECT_EQ(soundsPlayed(g, "level_lost.wav"), 1);
}

// From 34 up, each image covers 34 counts (34 to 67, 68 to 101 and so on). The first takes
// everything lower, negative counts included, and the last runs on from 170.
TEST(Bottle, TheImageFollowsTheCount) {
    struct Case {
        int count;
        const char* image;
    };
    for (Case c : {Case{-3, "bottle1"}, Case{33, "bottle1"}, Case{34, "bottle2"}, Case{67, "bottle2"},
                   Case{68, "bottle3"}, Case{101, "bottle3"}, Case{102, "bottle4"}, Case{135, "bottle4"},
                   Case{136, "bottle5"}, Case{169, "bottle5"}, Case{170, "bottle6"}, Case{199, "bottle6"}})
        EXPECT_STREQ(MainProject::bottleImageFor(c.count), c.image) << c.count;
    GameFixture g;
    auto* mp = play(g, kBottle, 53);
    // The image is chosen after the tick has lowered the count: 171 becomes 170 and keeps bottle6,
    // and the next tick to 169 changes it to bottle5.
    mp->scoresObtained = 171;
    g.frames(30);
    EXPECT_EQ(spriteOf(mp->bottle.get()), "bottle6");
    mp->scoresObtained = 170;
    g.frames(30);
    EXPECT_EQ(spriteOf(mp->bottle.get()), "bottle5");
}

TEST(Bottle, DrainsOnlyDuringPlay) {
    struct Case {
        const char* what;
        void (*cover)(MainProject&);
    };
    const Case cases[] = {
        {"paused", [](MainProject& mp) { mp.onPause(); }},
        {"lost", [](MainProject& mp) { mp.onLevelFailed(); }},
        {"quit dialog", [](MainProject& mp) { mp.onClose(); }},
        {"won", [](MainProject& mp) { mp.winLevel(); }},
    };
    for (const Case& c : cases) {
        GameFixture g;
        auto* mp = play(g, kBottle, 53);
        c.cover(*mp);
        g.frames(60);
        EXPECT_EQ(mp->scoresObtained, 100) << c.what;
        EXPECT_EQ(mp->bottleText->text, "50") << c.what;
    }
}

TEST(Bottle, OnlyLevel53HasOneAndOnlyOnce) {
    {
        GameFixture g;
        auto* mp = play(g, kBottle, 52);
        mp->checkForBottle();
        EXPECT_FALSE(mp->bottle);
        EXPECT_EQ(g.engine.scene().find("bottle"), nullptr);
    }
    GameFixture g;
    auto* mp = play(g, kBottle, 53);
    // The level has already made its bottle, so this second call must create neither another
    // object nor another ticking timer.
    mp->checkForBottle();
    EXPECT_EQ(g.engine.scene().findAll("bottle").size(), 1u);
    g.frames(30);
    EXPECT_EQ(mp->scoresObtained, 99) << "one tick a second, not two";
}

TEST(Bottle, ReachingTwoHundredWins) {
    GameFixture g;
    auto* mp = play(g, kBottle, 53);
    LevelCompleteStatics::gotStars = 1;
    mp->scoresObtained = 198;
    mp->destroyList({mp->balls[0], mp->balls[1]});
    EXPECT_TRUE(mp->levelWon);
    EXPECT_EQ(LevelCompleteStatics::gotStars, 3) << "rated by its time (three stars up to 500 s)";
    g.frames(30);
    EXPECT_EQ(mp->scoresObtained, 200) << "the bottle stops once the level is won";
}

TEST(Bottle, RunningDryWhileABallFliesEndsTheLevelOnce) {
    GameFixture g;
    auto* mp = play(g, kBottle, 53);
    mp->scoresObtained = 180; // a landing must not bring the count to 200 here
    shootUp(g);
    ASSERT_TRUE(mp->ballTween);
    mp->scoresObtained = 2;
    mp->TimerUpdate();
    EXPECT_TRUE(mp->gameLost);
    // The ball flies on (the level is lost, not paused) and lands; nothing more follows.
    framesUntil(
        g, [&] { return !mp->ballTween; }, 120);
    EXPECT_FALSE(mp->ballTween);
    g.frames(60);
    EXPECT_FALSE(mp->levelWon);
    EXPECT_FALSE(mp->ballShoot);
    EXPECT_FALSE(g.engine.scene().scheduler().running(mp->life().watch(), "generateNewBall"));
    EXPECT_EQ(soundsPlayed(g, "level_lost.wav"), 1);
    EXPECT_EQ(soundsPlayed(g, "level_passed.wav"), 0);
}

TEST(Bottle, AReplayRefillsItToHalf) {
    GameFixture g;
    auto* mp = play(g, kBottle, 53);
    // After one tick the count is 18, which gives a one-digit text, a shifted holder and the
    // lowest image. Each part that the replay must reset therefore differs from its starting
    // state.
    mp->scoresObtained = 19;
    g.frames(30);
    ASSERT_EQ(mp->bottleText->text, "9");
    // The first start may have logged the same target already; clearing the log makes the later
    // match belong to the replay.
    clearLog();
    mp->onReplay();
    EXPECT_EQ(mp->scoresObtained, 100);
    EXPECT_EQ(mp->bottleText->text, "50");
    EXPECT_EQ(spriteOf(mp->bottle.get()), "bottle3");
    EXPECT_EQ(holderOf(*mp)->localPosition, (Vec3{0, 0, -0.01f}));
    EXPECT_TRUE(g.logHas("scoresRequired `200"));
    // The replay reuses the bottle that is there. A second object would mean a second timer, and
    // the count would fall by two a second.
    EXPECT_EQ(g.engine.scene().findAll("bottle").size(), 1u);
    g.frames(30);
    EXPECT_EQ(mp->scoresObtained, 99) << "the tick goes on";
}

// How a removal looks: a ball that leaves pops once, however many times the removal names it (a bomb is named
// once for every neighbour), and the word for a big group counts the balls that burst, not the entries that
// score them.
namespace {

// Six generated rows of one colour: a shot straight up lands under the middle of the lowest row, here between
// two balls of the level file.
const char* kOneColour =
    R"(<l><config levleType="arcade" useBalls="ball1" scoresRequired="0" shootsIntervalRowsPopup="-1"/>)"
    R"(<ball type="ball1" xPos="4" yPos="7"/><ball type="ball1" xPos="6" yPos="7"/></l>)";

std::size_t distinctBalls(const BallList& list) {
    std::set<const Sprite*> seen;
    for (const SpriteRef& b : list)
        if (b) seen.insert(b.get());
    return seen.size();
}

} // namespace

TEST(BurstLooks, EachLeavingBallPopsOnceAndTheCheerCountsBalls) {
    struct Case {
        const char* what;
        const char* shot;
        bool duplicates; // whether the removal names a ball more than once
    };
    const Case cases[] = {
        // Four neighbours: eight entries (worth 80 points) for five balls, too few for a word.
        {"a bomb, named once for each neighbour", "ball7", true},
        {"a plain group", "ball1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFixture g;
        auto* mp = g.start(kOneColour, 7, {}, true);
        ASSERT_TRUE(mp && mp->readyToAim());
        mp->ballShoot->setRefName(c.shot);
        mp->checkEffect(mp->ballShoot);
        shootUp(g);
        framesUntil(
            g, [&] { return !mp->lastDestroyed.empty(); }, 300);
        const BallList& gone = mp->lastDestroyed;
        ASSERT_FALSE(gone.empty());
        EXPECT_EQ(distinctBalls(gone) < gone.size(), c.duplicates) << gone.size() << " entries";
        // Every ball that left pops once, at its place.
        EXPECT_EQ(g.engine.scene().findAll("burstPop").size(), distinctBalls(gone));
        // A word only for a group of six balls or more that burst (here the landing bursts all it takes: one
        // colour hangs from the top row, so nothing falls).
        const bool cheered = !g.engine.scene().findAll("cheerWord").empty();
        EXPECT_EQ(cheered, distinctBalls(gone) >= 6) << distinctBalls(gone) << " balls";
        for (SceneObject* w : g.engine.scene().findAll("cheerWord")) {
            const auto* t = w->getComponent<TextMesh>();
            ASSERT_TRUE(t);
            EXPECT_EQ(t->text, MainProject::cheerWord(int(distinctBalls(gone))));
        }
    }
}

// What covers the level: pause and resume, the lose screen, the quit dialog, and the buttons' taps.
#include <gtest/gtest.h>

#include "engine/audio_source.hpp"
#include "engine/scene.hpp"
#include "play/play_helpers.hpp"
#include "presentation/audio_manager.hpp"

using namespace bg;
using namespace bg::test;

namespace {
// The level as a replay starts it: no title or hint pages first, so play (and level 53's bottle) begins at
// once.
MainProject* play(GameFixture& g, const std::string& xml, int level = 7) {
    // The fourth argument is the replay flag. Tests that need the title and hint pages call
    // g.start without it, as the hint-page test does at level 53.
    return g.start(xml, level, {}, true);
}
} // namespace

namespace {
// Arcade levels put a ball in the launcher without waiting for a start button, so a test can shoot
// from its first frame.
const char* kArcade =
    R"(<l><config levleType="arcade" useBalls="ball1,ball2,ball3" scoresRequired="-1" shootsIntervalRowsPopup="-1"/></l>)";
const char* kPuzzle = R"(<l><config levleType="puzzle1"/><ball type="ball1" xPos="1" yPos="1"/></l>)";

// The flag is written through a raw pointer once the wait is over, so the bool must still exist at
// that moment.
Sequence raiseAfter(double seconds, bool* flag) {
    co_await wait(seconds);
    *flag = true;
}

// Callers use the result without a null check, so the name has to exist in the running scene.
SceneObject* find(GameFixture& g, const char* name) {
    return g.engine.scene().find(name);
}
} // namespace

// A ball in flight, a lagging score display, a tween and a timed sequence are all under way across
// one pause. The first two must hold still and the last two must finish, which shows that the
// pause does not simply stop engine time.
TEST(Pause, FreezesTheFlightTheScoreAndTheStarClockButNotTimeTweensOrSequences) {
    GameFixture g;
    auto* mp = play(g, kArcade);
    shootUp(g);
    ASSERT_TRUE(mp->ballTween);
    g.frames(2);
    // The 40 points leave the shown counter behind the real score. Without that gap an unchanged
    // counter would prove nothing, and the check after the resume would have no movement to find.
    LevelCompleteStatics::gotScores += 40;
    mp->startCount = true;
    mp->onPause();
    // The reference values are read after onPause but before another frame runs, so they are
    // exactly the frozen ones.
    const Vec3 ballAt = mp->ballShoot->gameObject()->position();
    const int shown = mp->counter;
    const float t0 = g.engine.time();
    const float clock = mp->startsCurrentTiming;

    // The probe has no tie to the level. Its 1 s tween and the 2 s sequence it owns both fit well
    // inside the 5 s spent paused.
    auto* probe = g.engine.scene().create("probe");
    g.engine.scene().tweens().moveTo(probe, {100, 200, 0}, 1.0f, Ease::Linear);
    bool sequenceRan = false;
    g.engine.scene().scheduler().start(probe->life().watch(), "probe", raiseAfter(2.0, &sequenceRan));

    // A frame lasts 1/30 s, so 150 frames make the 5 s expected of both the engine time and the
    // star clock.
    g.frames(150);
    EXPECT_FLOAT_EQ(g.engine.time(), t0 + 5.0f);
    EXPECT_EQ(mp->ballShoot->gameObject()->position(), ballAt) << "the flight waits";
    EXPECT_EQ(mp->counter, shown) << "the score display waits";
    EXPECT_EQ(probe->position(), (Vec3{100, 200, 0})) << "tweens run on";
    EXPECT_TRUE(sequenceRan) << "timed sequences run on";
    // The star clock waits with the grove: the level's start moves on by the 5 s spent paused.
    EXPECT_NEAR(mp->startsCurrentTiming, clock + 5.0f, 1e-3f) << "the level's clock stops while paused";

    mp->onResume();
    g.frames(2);
    // The ball may have left ballShoot by now. A zero vector then takes its place, and it differs
    // from ballAt just as a moved ball would.
    EXPECT_NE(mp->ballShoot ? mp->ballShoot->gameObject()->position() : Vec3{}, ballAt);
    EXPECT_NE(mp->counter, shown);
}

// The real places are recorded before the pause, because both the pause and the resume work by
// moving objects rather than by creating or destroying them.
TEST(Pause, MovesTheOverlaysAndResumePutsEverythingBack) {
    GameFixture g;
    auto* mp = play(g, kArcade);
    auto* fairy = find(g, "fairy");
    const Vec3 fairyAt = fairy->position();
    const float startY = mp->startBtn->y();
    const Vec3 hintsAt = mp->hintsHolder->position();
    auto* effect = g.engine.scene().create("effect");
    mp->hideOnMenu.emplace_back(effect);

    mp->onPause();
    mp->onPause(); // a second pause changes nothing, and must not take the moved places for the real ones
    EXPECT_TRUE(mp->paused);
    // Opening brings the pause screen to the origin at z -20. What it displaces is parked far off
    // stage: the fairy and the lose screen at y 10000, the start button at y -10000, the hints
    // holder at x -10000.
    EXPECT_EQ(mp->pauseScreen->position(), (Vec3{0, 0, -20}));
    EXPECT_EQ(fairy->position().y, 10000);
    EXPECT_EQ(find(g, "YouLoose")->position().y, 10000);
    EXPECT_FALSE(mp->ballShoot->active());
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_EQ(mp->startBtn->y(), -10000);
    EXPECT_EQ(mp->hintsHolder->position().x, -10000);
    EXPECT_FALSE(mp->readyToAim());

    mp->onResume();
    EXPECT_FALSE(mp->paused);
    EXPECT_EQ(mp->pauseScreen->position().x, -10000);
    EXPECT_EQ(fairy->position(), fairyAt);
    EXPECT_EQ(find(g, "YouLoose")->position(), (Vec3{0, 0, 0}));
    EXPECT_TRUE(mp->ballShoot->active());
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_EQ(mp->startBtn->y(), startY);
    EXPECT_EQ(mp->hintsHolder->position(), hintsAt);
    EXPECT_TRUE(mp->readyToAim());
    // A resume without a pause has nothing to put back.
    mp->onResume();
    EXPECT_EQ(fairy->position(), fairyAt);
}

// The pause holds a flight but not a timed sequence, so the throw of the next ball can finish
// while paused. The ball it delivers must arrive hidden and appear only on the resume.
TEST(Pause, ABallThrownDuringThePauseWaitsHidden) {
    GameFixture g;
    auto* mp = play(g, kArcade);
    shootUp(g);
    // The flight has to end before the pause, or it would freeze and no throw would follow. After
    // that, shooting stays true until the throw is over, which is what the second wait looks for.
    framesUntil(
        g, [&] { return !mp->ballTween; }, 120);
    mp->onPause();
    framesUntil(
        g, [&] { return !mp->shooting; }, 120);
    ASSERT_TRUE(mp->ballShoot);
    EXPECT_FALSE(mp->ballShoot->active());
    mp->onResume();
    EXPECT_TRUE(mp->ballShoot->active());
}

// Three separate games cover the back key while playing, after a loss and after a win, each in its
// own scope so that no state carries over.
TEST(Pause, TheBackKeyPausesOnceWhetherPlayingOrLost) {
    {
        GameFixture g;
        auto* mp = play(g, kArcade);
        const Vec3 fairyAt = find(g, "fairy")->position();
        // The fairy's place gives away a repeated pause: a second one that saved her place again
        // would record y 10000, and the resume would leave her there.
        holdBack(g, 4);
        EXPECT_TRUE(mp->paused);
        mp->onResume();
        EXPECT_EQ(find(g, "fairy")->position(), fairyAt) << "held for four frames, paused once";
    }
    {
        GameFixture g;
        auto* mp = play(g, kArcade);
        auto* effect = g.engine.scene().create("effect");
        mp->hideOnMenu.emplace_back(effect);
        mp->onLevelFailed();
        // 45 frames are 1.5 s, by which time the lose screen has finished fading in.
        g.frames(45);
        holdBack(g, 1);
        EXPECT_TRUE(mp->paused);
        EXPECT_EQ(find(g, "YouLoose")->position().y, 10000) << "the lose screen moves out of the pause's way";
        mp->onResume();
        EXPECT_EQ(find(g, "YouLoose")->position().y, 0);
        EXPECT_TRUE(mp->gameLost);
        EXPECT_TRUE(mp->youLooseTitle->active());
        EXPECT_FALSE(effect->activeSelf()) << "the effects stay hidden behind the lose screen";
    }
    {
        GameFixture g;
        auto* mp = play(g, kArcade);
        mp->winLevel();
        holdBack(g, 2);
        EXPECT_FALSE(mp->paused) << "a won level waiting for its screen is not paused";
    }
}

// Pausing hides whatever ballShoot points to. If the loss left the settled ball in that field, the
// pause would take a ball off the visible board, so the field must be empty by then.
TEST(LoseScreen, ABallSettledTooLowStaysOnTheBoardThroughAPause) {
    GameFixture g;
    auto* mp = play(g, kArcade);
    auto low = mp->addBall("ball1", 5, 12); // row 12 lies below the line of 230
    // This guards the premise: with row 12 at or above 230 the ball would not count as too low,
    // and the rest would test nothing.
    ASSERT_LT(low->y(), 230);
    mp->ballShoot = low; // the shot that settled there
    // Calling the landing handler directly skips the flight, so the loss comes from the ball's
    // height alone.
    mp->onBallFinished();
    ASSERT_TRUE(mp->gameLost);
    EXPECT_FALSE(mp->ballShoot) << "the launcher is empty";
    mp->onPause();
    EXPECT_TRUE(low->active()) << "a pause hides the launcher ball, not a board ball";
    mp->onResume();
    EXPECT_TRUE(low->active());
}

// The frame counts add up from the loss: 6 frames for the wait, 16 for the fairy gone and the
// shade in place, 37 for everything opaque. Changing one count shifts all the later checkpoints.
TEST(LoseScreen, FadesInAfterTheFairyLeavesWithItsSoundOnce) {
    GameFixture g;
    auto* mp = play(g, kArcade);
    auto* effect = g.engine.scene().create("effect");
    mp->hideOnMenu.emplace_back(effect);
    mp->onLevelFailed();
    EXPECT_TRUE(mp->gameLost);
    EXPECT_FALSE(mp->readyToAim());
    EXPECT_FALSE(effect->activeSelf());
    g.frames(6); // 0.2 s: the title and buttons are waiting to fade in
    for (const SpriteRef* s : {&mp->youLooseTitle, &mp->menuButton, &mp->replayButton})
        EXPECT_EQ((*s)->alpha(), 0);
    EXPECT_EQ(find(g, "youLooseLabel")->getComponent<TextMesh>()->color.a, 0);
    g.frames(10); // 0.53 s
    // At x -200 the fairy is beyond the left edge, the same place where she waits before a puzzle
    // level starts.
    EXPECT_EQ(find(g, "fairy")->position().x, -200);
    EXPECT_NEAR(alphaOf(find(g, "youLooseShade")), 0.55f, 1e-6);
    g.frames(21); // 1.23 s
    for (const SpriteRef* s : {&mp->youLooseTitle, &mp->menuButton, &mp->replayButton}) {
        EXPECT_TRUE((*s)->active());
        EXPECT_EQ((*s)->alpha(), 1);
    }
    EXPECT_EQ(find(g, "youLooseLabel")->getComponent<TextMesh>()->color.a, 1);
    ASSERT_TRUE(mp->youLooseSoundInstance);
    EXPECT_EQ(soundsPlayed(g, "level_lost.wav"), 1);
    // A second failure must neither play the jingle again nor create another sound object, so both
    // the platform's sounds and the scene are counted.
    mp->onLevelFailed();
    g.frames(2);
    EXPECT_EQ(soundsPlayed(g, "level_lost.wav"), 1) << "a level is lost once";
    EXPECT_EQ(g.engine.scene().findAll("youLooseSound").size(), 1u);
}

// The game is dirtied first with a landed shot, a score, a loss and a filled queue slot, so that
// each reset has something to undo. The checks then run in two stages: what onReplay changes at
// once, and what follows over the next 1.4 s.
TEST(Replay, FromTheLoseScreenResetsTheLevel) {
    GameFixture g;
    auto* mp = play(g, kArcade);
    const int home = int(find(g, "fairy")->position().x);
    shootUp(g);
    framesUntil(
        g, [&] { return !mp->ballTween; }, 120);
    LevelCompleteStatics::gotScores = 70;
    g.frames(30);
    mp->onLevelFailed();
    g.frames(40);
    mp->setQueueSlotKind(3, "ball2");
    // A copy is needed because the replay refills mp->balls. The kept handles can still be asked
    // alive() after their scene objects are gone.
    const auto oldBalls = mp->balls;
    ASSERT_FALSE(oldBalls.empty());

    mp->onReplay();
    // Engine time moves only with frames, so reading it right after onReplay gives exactly the
    // time the level's clock was restarted with.
    const float replayedAt = g.engine.time();
    EXPECT_FALSE(mp->gameLost);
    EXPECT_TRUE(mp->readyToAim());
    EXPECT_EQ(mp->counter, 0);
    EXPECT_EQ(LevelCompleteStatics::gotScores, 0);
    EXPECT_EQ(textOf(g, "Score"), "0");
    EXPECT_EQ(mp->startsCurrentTiming, replayedAt);
    for (const auto& b : mp->balls)
        EXPECT_FALSE(containsBall(oldBalls, b));
    // The cache is static and outlives a board, so an entry left from before the replay would lead
    // neighbour lookups to a ball that is about to be destroyed.
    for (const auto& [key, entry] : GamePlayUtils::_cacheData)
        EXPECT_TRUE(containsBall(mp->balls, entry.ball)) << "the cache names only the new board";
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(mp->queueSlotKind(i), "empty") << i;
    EXPECT_FALSE(mp->youLooseSoundInstance);

    g.frames(1);
    for (auto& s : g.platform.sounds())
        if (s.file == "level_lost.wav") {
            EXPECT_FALSE(s.playing) << "the loss jingle stops with the replay";
        }
    EXPECT_TRUE(oldBalls.front()->alive()) << "the old board lingers a moment";
    g.frames(25); // 0.87 s after the replay
    EXPECT_EQ(find(g, "fairy")->position().x, -200);
    EXPECT_FALSE(oldBalls.front()->alive());
    EXPECT_FALSE(mp->youLooseTitle->active());
    g.frames(17); // 1.4 s
    EXPECT_EQ(int(find(g, "fairy")->position().x), home);

    // The replay sets the level up again inside the same scene, so anything created once per scene
    // would show up twice here.
    EXPECT_EQ(find(g, "Center")->children().size(), 1u) << "no second background";
    EXPECT_EQ(g.engine.scene().findAll("fireEffectHolder").size(), 1u);
    EXPECT_FALSE(g.logHas("Error =>getSurroundings"));
}

// One call has to undo the pause and then rebuild the level. In the other order the overlays'
// parked places could end up as the new level's places.
TEST(Replay, FromThePauseResumesFirst) {
    const char* puzzle2 =
        R"(<l><config levleType="puzzle2"/><ball type="ball1" xPos="1" yPos="1"/><holder type="ball1" xPos="2" yPos="1"/></l>)";
    GameFixture g;
    auto* mp = play(g, puzzle2);
    // 1500 differs from the 2000 points a puzzle2 level starts with, so the checks below can tell
    // a reset from an untouched score.
    LevelCompleteStatics::gotScores = 1500;
    g.frames(10);
    const auto oldHolder = mp->holders.front();
    mp->onPause();
    mp->onReplay();
    EXPECT_FALSE(mp->paused);
    EXPECT_EQ(mp->pauseScreen->position().x, -10000);
    EXPECT_NE(find(g, "fairy")->position().y, 10000);
    EXPECT_EQ(mp->counter, 2000);
    EXPECT_EQ(textOf(g, "Score"), "2000");
    ASSERT_EQ(mp->holders.size(), 1u);
    EXPECT_NE(mp->holders.front(), oldHolder);
    g.frames(1);
    EXPECT_FALSE(oldHolder->alive()) << "holders go at once";
}

// A shot leaves work pending in two forms, first the flight's tween and then the generateNewBall
// sequence. Each case interrupts one of them, and neither may act on the new board.
TEST(Replay, CallsOffWhatTheOldGameHadUnderWay) {
    struct Case {
        const char* when;
        bool afterLanding; // during the throw of the next ball rather than in flight
    };
    for (Case c : {Case{"in flight", false}, Case{"during the throw", true}}) {
        GameFixture g;
        auto* mp = play(g, kArcade);
        shootUp(g);
        if (c.afterLanding) {
            framesUntil(
                g, [&] { return !mp->ballTween; }, 120);
            ASSERT_TRUE(g.engine.scene().scheduler().running(mp->life().watch(), "generateNewBall"))
                << c.when;
        } else {
            g.frames(3);
            ASSERT_TRUE(mp->ballTween) << c.when;
        }
        mp->onReplay();
        // The count and the launcher ball are read before any frame runs, so the following 2 s of
        // frames can be compared with the board exactly as the replay left it.
        const std::size_t fresh = mp->balls.size();
        const auto launcher = mp->ballShoot;
        g.frames(60);
        EXPECT_EQ(mp->balls.size(), fresh) << c.when << ": nothing landed on the new board";
        EXPECT_EQ(mp->ballShoot, launcher) << c.when;
        EXPECT_FALSE(mp->shooting) << c.when;
        int inLauncher = 0;
        // The launcher's place is (384, 91). Two balls there would mean that the old throw had
        // delivered its ball on top of the new one.
        for (auto& b : mp->balls)
            if (b->x() == 384 && b->y() == 91) ++inLauncher;
        EXPECT_EQ(inLauncher, 1) << c.when;
    }
}

// Each replay that goes through puts a new ball in the launcher, so comparing ballShoot before and
// after tells whether the level was rebuilt or only the pause was left.
TEST(Replay, WaitsForTheHintPagesToEnd) {
    const char* bottle =
        R"(<l><config levleType="arcade" useBalls="ball1,ball2,ball3" scoresRequired="200" shootsIntervalRowsPopup="-1"/></l>)";
    GameFixture g;
    auto* mp = g.start(bottle, 53); // a first run: the title, then the level's one page
    g.frames(70);
    ASSERT_TRUE(mp->hintGraphicsExists());
    const auto launcher = mp->ballShoot;
    mp->onPause();
    mp->onReplay();
    EXPECT_FALSE(mp->paused);
    EXPECT_EQ(mp->ballShoot, launcher) << "not replayed while the last page shows";
    mp->beginHintOk();
    g.frames(30);
    ASSERT_FALSE(mp->hintGraphicsExists());
    ASSERT_TRUE(mp->levelStarted);
    mp->onReplay();
    EXPECT_NE(mp->ballShoot, launcher) << "replayed once the pages are over";
}

// The panel flag and the hidden effect are set by hand, so the test does not depend on how a panel
// opens.
TEST(Replay, ClosesAnOpenPanelAndShowsTheHiddenEffects) {
    GameFixture g;
    auto* mp = play(g, kPuzzle);
    auto* effect = g.engine.scene().create("effect");
    effect->setActive(false);
    mp->hideOnMenu.emplace_back(effect);
    mp->inventarMode = true;
    mp->onReplay();
    EXPECT_FALSE(mp->inventarMode);
    EXPECT_TRUE(effect->activeSelf());
}

TEST(Replay, RefusedOnceTheLevelIsWonOrWhileTheTutorialRuns) {
    {
        GameFixture g;
        auto* mp = play(g, kArcade);
        mp->winLevel();
        const auto launcher = mp->ballShoot;
        mp->onReplay();
        EXPECT_TRUE(mp->levelWon);
        EXPECT_EQ(mp->ballShoot, launcher);
        // The refused replay must not call off the win either: within 70 frames the game still
        // moves on to scene 3.
        g.frames(70);
        EXPECT_EQ(g.engine.scene().buildIndex(), 3);
    }
    GameFixture g;
    auto* mp = play(g, kArcade);
    // Pausing first separates the two halves of onReplay. The pause ends before the refusal is
    // decided, so it is gone although the launcher ball stays the same.
    mp->onPause();
    mp->isTutorialOn = true;
    const auto launcher = mp->ballShoot;
    mp->onReplay();
    EXPECT_FALSE(mp->paused) << "the pause is left even so";
    EXPECT_EQ(mp->ballShoot, launcher);
}

TEST(QuitDialog, OpensClosesAndLeavesForTheMenu) {
    GameFixture g;
    auto* mp = play(g, kArcade);
    mp->onClose();
    EXPECT_TRUE(mp->areYouSureHitBox);
    g.frames(1);
    EXPECT_FALSE(mp->readyToAim());
    g.frames(12);
    EXPECT_EQ(mp->areYouSureBackground->alpha(), 1);
    EXPECT_EQ(alphaOf(find(g, "yes")), 1);
    EXPECT_NEAR(alphaOf(find(g, "AreYouSureShade")), 0.55f, 1e-6);
    EXPECT_EQ(find(g, "AreYouSureBackgroundMessage")->getComponent<TextMesh>()->color.a, 1);
    mp->onDontQuit();
    EXPECT_FALSE(mp->areYouSureHitBox);
    EXPECT_FALSE(mp->readyToAim()) << "still fading out";
    g.frames(13);
    EXPECT_EQ(mp->areYouSureBackground->alpha(), 0);
    EXPECT_FALSE(mp->areYouSureBackground->active());
    EXPECT_FALSE(find(g, "AreYouSureShade")->activeSelf());
    EXPECT_TRUE(mp->readyToAim());
    mp->onClose();
    g.frames(13);
    mp->onQuit();
    g.frames(1);
    EXPECT_EQ(g.engine.scene().buildIndex(), 7);
}

TEST(Buttons, TapsReachTheHandlersOfWhatIsShowing) {
    // The flags describe the state after the last tap. In rows that leave, only the scene index is
    // checked, so their other flags have no effect.
    struct Case {
        const char* what;
        std::vector<std::string> taps;
        bool paused, dialog, lost, leaves;
    };
    // Taps land wherever the object is at that moment. While playing, the pause screen is parked
    // at x -10000, so a tap on its resume button cannot hit anything on the stage.
    const std::vector<Case> cases = {
        {"pause", {"pauseBtn"}, true, false, false, false},
        {"pause, resume", {"pauseBtn", "resumeBtn"}, false, false, false, false},
        {"pause, menu", {"pauseBtn", "menuBtn"}, true, false, false, true},
        {"close", {"closeBtn"}, false, true, false, false},
        {"close, no", {"closeBtn", "no"}, false, false, false, false},
        {"close, yes", {"closeBtn", "yes"}, false, true, false, true},
        {"close, pause behind the dialog", {"closeBtn", "pauseBtn"}, false, true, false, false},
        {"lost, replay", {"@lose", "youLooseReplay"}, false, false, false, false},
        {"lost, menu", {"@lose", "youLooseMenu"}, false, false, true, true},
        {"lost, pause", {"@lose", "pauseBtn"}, true, false, true, false},
        {"the resume button while playing is out of reach", {"resumeBtn"}, false, false, false, false},
    };
    for (const Case& c : cases) {
        GameFixture g;
        auto* mp = play(g, kArcade);
        for (const auto& t : c.taps) {
            // "@lose" names no object: it stands for losing the level, followed by 40 frames (1.33
            // s) so that the lose screen's buttons are fully shown before the next tap.
            if (t == "@lose") {
                mp->onLevelFailed();
                g.frames(40);
                continue;
            }
            press(g, t);
            g.frames(13); // fades settle
        }
        EXPECT_EQ(g.engine.scene().buildIndex(), c.leaves ? 7 : 1) << c.what;
        if (c.leaves) continue; // the controller went with its scene
        EXPECT_EQ(mp->paused, c.paused) << c.what;
        EXPECT_EQ(mp->areYouSureHitBox, c.dialog) << c.what;
        EXPECT_EQ(mp->gameLost, c.lost) << c.what;
    }
}

// Where the press began decides what the gesture is. Starting on a button rules out a shot, and
// starting on the board rules out a button tap, whatever lies under the release.
TEST(Buttons, APressMustEndOnItsButtonAndADragMayEndOnOne) {
    {
        GameFixture g;
        auto* mp = play(g, kArcade);
        const Vec3 p = find(g, "pauseBtn")->position();
        mouseDown(g, p.x, p.y);
        // The move needs a frame of its own so that the game sees the pointer away from the button
        // before the release arrives.
        g.move(500, 700);
        g.frame();
        mouseUp(g);
        EXPECT_FALSE(mp->paused) << "pressed on the pause button, released elsewhere";
        EXPECT_FALSE(mp->shooting) << "a press on a button starts no aim";
    }
    GameFixture g;
    auto* mp = play(g, kArcade);
    const Vec3 p = find(g, "pauseBtn")->position();
    mouseDown(g, 384, 700);
    g.move(p.x, p.y);
    g.frame();
    mouseUp(g);
    EXPECT_FALSE(mp->paused) << "a drag released over the pause button";
    EXPECT_TRUE(mp->shooting) << "is a shot";
}

// The cover comes while the button is still held down. Ending the aim must also disarm the later
// release, or a ball would fly behind the overlay.
TEST(Buttons, WhatCoversTheBoardEndsADrag) {
    struct Case {
        const char* what;
        void (*cover)(MainProject&);
    };
    const Case cases[] = {
        {"pause", [](MainProject& mp) { mp.onPause(); }},
        {"loss", [](MainProject& mp) { mp.onLevelFailed(); }},
        {"quit dialog", [](MainProject& mp) { mp.onClose(); }},
    };
    for (const Case& c : cases) {
        GameFixture g;
        auto* mp = play(g, kArcade);
        mouseDown(g, 384, 700);
        ASSERT_TRUE(mp->targeting) << c.what;
        c.cover(*mp);
        EXPECT_FALSE(mp->targeting) << c.what;
        EXPECT_FALSE(mp->pathLine) << c.what;
        mouseUp(g);
        EXPECT_FALSE(mp->shooting) << c.what;
    }
}

TEST(Buttons, EveryHandlerAnswersByName) {
    GameFixture g;
    auto* mp = play(g, kArcade);
    // The order matters: onMenuClicked comes last because it leaves the scene. The change happens
    // on the next frame, so mp is still valid for the unknown name below.
    for (const char* name : {"onPause", "onResume", "onClose", "onDontQuit", "onLevelFailed", "onReplay",
                             "checkForBottle", "TimerUpdate", "onMenuClicked"})
        EXPECT_TRUE(mp->callHandler(name, "")) << name;
    EXPECT_FALSE(mp->callHandler("onNothing", ""));
    g.frames(1);
    EXPECT_EQ(g.engine.scene().buildIndex(), 7);
}

// The test adds its own music and rain objects and walks them through pause, loss, replay and
// leaving. The music is judged by its manager's paused flag, the rain by its volume.
TEST(Music, FollowsThePauseStaysDownWhenLostAndStopsOnLeaving) {
    GameFixture g;
    auto* mp = play(g, kArcade);
    auto* music = g.engine.scene().create("music");
    music->addComponent<AudioSource>("music_world1.ogg", 0.0f, true);
    music->addComponent<AudioManager>("music_world1.ogg", 0.0f);
    auto* rain = g.engine.scene().create("sound Rain");
    auto* rainSource = rain->addComponent<AudioSource>("rain.ogg", 0.089f, true);
    g.frames(1);
    AudioManager* m = AudioManager::Instance();
    ASSERT_NE(m, nullptr);

    mp->onPause();
    EXPECT_TRUE(m->isPaused);
    // The rain changes its volume over several frames rather than at once, so both checks allow 10
    // frames (0.33 s).
    g.frames(10);
    EXPECT_EQ(rainSource->volume, 0) << "the rain falls silent while paused";
    mp->onResume();
    EXPECT_FALSE(m->isPaused);
    g.frames(10);
    EXPECT_NEAR(rainSource->volume, 0.089f, 1e-6);

    mp->onLevelFailed();
    EXPECT_TRUE(m->isPaused);
    // A resume normally restarts the music, so this pair checks that the loss takes precedence
    // over it. Only the replay lets the music play again.
    mp->onPause();
    mp->onResume();
    EXPECT_TRUE(m->isPaused) << "behind the lose screen the music stays down";
    mp->onReplay();
    EXPECT_FALSE(m->isPaused);

    mp->onMenuClicked();
    // The instance is cleared within the call, while the object itself is only marked as dying. No
    // frame has run since, so m can still be read.
    EXPECT_EQ(AudioManager::Instance(), nullptr);
    EXPECT_TRUE(m->dying());
}

TEST(Music, AWinStopsIt) {
    GameFixture g;
    auto* mp = play(g, kArcade);
    auto* music = g.engine.scene().create("music");
    music->addComponent<AudioSource>("music_world1.ogg", 0.0f, true);
    music->addComponent<AudioManager>("music_world1.ogg", 0.0f);
    g.frames(1);
    ASSERT_NE(AudioManager::Instance(), nullptr);
    mp->winLevel();
    EXPECT_EQ(AudioManager::Instance(), nullptr);
}

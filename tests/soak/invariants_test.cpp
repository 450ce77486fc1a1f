// invariants_test.cpp -- each invariant of the soak reported when one thing in a running game is corrupted,
// nothing reported on a sound game, and a short soak over the level files that stays clean and ends.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "board/board_rules.hpp"
#include "board/lattice.hpp"
#include "engine/scene.hpp"
#include "play/board_snapshot.hpp"
#include "play/game_fixture.hpp"
#include "play/game_play_utils.hpp"
#include "play/statics.hpp"
#include "presentation/scene_numbers.hpp"
#include "soak/driver.hpp"
#include "soak/invariants.hpp"
#include "soak/soak.hpp"
#include "tree_paths.hpp"

using namespace bg;
using namespace bg::soak;
using bg::test::GameFixture;

namespace {

// Row 1: a run of colours and, at the right, one ball (8) from which a single ball of row 2 hangs.
const char* kBoard = R"(<level><config levleType="puzzle1"/>
  <ball type="ball1" xPos="1" yPos="1"/><ball type="ball2" xPos="2" yPos="1"/>
  <ball type="ball3" xPos="3" yPos="1"/><ball type="ball1" xPos="4" yPos="1"/>
  <ball type="ball2" xPos="1" yPos="2"/>
  <ball type="ball4" xPos="8" yPos="1"/><ball type="ball5" xPos="8" yPos="2"/>
  <inventarBall type="ball1" ammount="infinite"/></level>)";

SpriteRef ballAt(MainProject& mp, int xPos, int yPos) {
    for (const SpriteRef& b : mp.balls)
        if (std::fabs(b->x() - lattice::fileX(xPos, yPos)) < 1 &&
            std::fabs(b->y() - lattice::fileRowY(yPos, 1024)) < 1)
            return b;
    return nullptr;
}

Sequence forever() {
    for (;;)
        co_await wait(1);
}

std::string describe(const std::vector<Violation>& v) {
    std::string s;
    for (const auto& x : v)
        s += std::string(invariantName(x.what)) + ": " + x.detail + "\n";
    return s;
}

} // namespace

TEST(SoakInvariants, ASoundGameReportsNothing) {
    GameFixture g;
    MainProject* mp = g.start(kBoard, 7, {}, true);
    ASSERT_TRUE(mp && mp->levelReadOk);
    InvariantChecker c;
    std::vector<Violation> all;
    for (int i = 0; i < 60; ++i) {
        g.frames(1);
        for (auto& v : c.afterFrame(g.engine))
            all.push_back(v);
    }
    EXPECT_TRUE(all.empty()) << describe(all);
}

TEST(SoakInvariants, EachCorruptionIsReportedAsItsOwnInvariant) {
    struct Case {
        const char* what;
        Invariant expected;
        std::function<void(GameFixture&, MainProject&, Life&)> corrupt;
        int frames = 1;
    };
    const Case cases[] = {
        {"a ball nudged off its cell", Invariant::Lattice,
         [](GameFixture&, MainProject& mp, Life&) { ballAt(mp, 3, 1)->setX(lattice::fileX(3, 1) + 5); }},
        {"a second ball in an occupied cell", Invariant::OnePerCell,
         [](GameFixture&, MainProject& mp, Life&) { GamePlayUtils::addToCache(mp.addBall("ball5", 3, 1)); }},
        {"a ball destroyed but left in balls", Invariant::BallsExist,
         [](GameFixture& g, MainProject& mp, Life&) {
             g.engine.scene().destroy(ballAt(mp, 1, 2)->gameObject());
         }},
        {"a neighbour link dropped", Invariant::Cache,
         [](GameFixture&, MainProject& mp, Life&) {
             GamePlayUtils::_cacheData.at(ballAt(mp, 2, 1).get()).neighbours.pop_back();
         }},
        {"points from nowhere", Invariant::Score,
         [](GameFixture&, MainProject&, Life&) { LevelCompleteStatics::gotScores += 10; }},
        {"the only support taken away", Invariant::Hanging,
         [](GameFixture& g, MainProject& mp, Life&) {
             SpriteRef top = ballAt(mp, 8, 1);
             removeBall(mp, top);
             g.engine.scene().destroy(top->gameObject());
         }},
        {"a sequence that outlives the scene", Invariant::SequenceLeak,
         [](GameFixture& g, MainProject&, Life& outsider) {
             g.engine.scene().scheduler().start(outsider.watch(), "generateNewBall", forever());
             g.engine.loadScene(scenes::MainMenu);
         }},
        {"a shot that never lands", Invariant::Stuck,
         [](GameFixture&, MainProject& mp, Life&) {
             mp.levelStarted = true;
             mp.shooting = true;
         },
         90},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        GameFixture g;
        MainProject* mp = g.start(kBoard, 7, {}, true);
        ASSERT_TRUE(mp && mp->levelReadOk);
        InvariantChecker c;
        c.stuckAfter = 2.0;
        for (int i = 0; i < 3; ++i) {
            g.frames(1);
            const auto before = c.afterFrame(g.engine);
            ASSERT_TRUE(before.empty()) << describe(before);
        }
        Life outsider;
        k.corrupt(g, *mp, outsider);
        std::vector<Violation> found;
        for (int i = 0; i < k.frames; ++i) {
            g.frames(1);
            for (auto& v : c.afterFrame(g.engine))
                found.push_back(v);
        }
        ASSERT_FALSE(found.empty()) << "nothing reported";
        for (const Violation& v : found)
            EXPECT_EQ(v.what, k.expected) << describe(found);
    }
}

TEST(SoakInvariants, ABallAddedWhereAGroupAlreadyHungIsNoNewFault) {
    // A board whose second row hangs from nothing from the start: a shot that joins it hangs with it.
    GameFixture g;
    MainProject* mp = g.start(R"(<level><config levleType="puzzle1"/><ball type="ball1" xPos="1" yPos="1"/>
        <ball type="ball2" xPos="5" yPos="3"/></level>)",
                              7, {}, true);
    ASSERT_TRUE(mp);
    InvariantChecker c;
    g.frames(1);
    ASSERT_TRUE(c.afterFrame(g.engine).empty());
    SpriteRef joined = mp->addBall("ball2", 5, 4);
    GamePlayUtils::addToCache(joined);
    g.frames(1);
    std::vector<Violation> v = c.afterFrame(g.engine);
    for (const auto& x : v)
        EXPECT_NE(x.what, Invariant::Hanging) << describe(v);
    // A ball placed on its own away from everything is a new hanging ball.
    GamePlayUtils::addToCache(mp->addBall("ball3", 2, 5));
    g.frames(1);
    v = c.afterFrame(g.engine);
    bool hanging = false;
    for (const auto& x : v)
        hanging = hanging || x.what == Invariant::Hanging;
    EXPECT_TRUE(hanging) << describe(v);
}

TEST(SoakInvariants, PausesDoNotHideABoardThatNeverGetsReady) {
    GameFixture g;
    MainProject* mp = g.start(kBoard, 7, {}, true);
    ASSERT_TRUE(mp);
    InvariantChecker c;
    c.stuckAfter = 2.0;
    mp->levelStarted = true;
    mp->shooting = true;
    bool stuck = false;
    // Paused for a third of every second: two seconds of play take three.
    for (int i = 0; i < 120 && !stuck; ++i) {
        if (i % 30 == 0) mp->onPause();
        if (i % 30 == 10) mp->onResume();
        g.frames(1);
        for (const auto& v : c.afterFrame(g.engine))
            stuck = stuck || v.what == Invariant::Stuck;
    }
    EXPECT_TRUE(stuck);
}

TEST(SoakInvariants, AnyRemovalWithoutItsSupportSearchIsReported) {
    // Row 2: one ball held by a plain ball on the left; on the right two touching balls held only by a
    // burning ball above them.
    const char* board = R"(<level><config levleType="puzzle1"/>
      <ball type="ball1" xPos="1" yPos="1"/><ball type="ball2" xPos="1" yPos="2"/>
      <ball type="ball18" xPos="8" yPos="1"/><ball type="ball5" xPos="7" yPos="2"/>
      <ball type="ball6" xPos="8" yPos="2"/></level>)";
    struct Cell {
        int xPos, yPos;
    };
    struct Removal {
        std::vector<Cell> cells;
        bool search; // with the support search every removal makes (the extra drop balls)
    };
    struct Case {
        const char* what;
        std::vector<Removal> removals; // one a frame
        bool reported;                 // a hanging ball reported after the last one
    };
    const Case cases[] = {
        {"the fire put out with its search", {{{{8, 1}}, true}}, false},
        {"the fire put out without a search", {{{{8, 1}}, false}}, true},
        {"a plain ball taken away without a search", {{{{1, 1}}, false}}, true},
        {"a plain ball taken away with its search", {{{{1, 1}}, true}}, false},
        {"a burst with its search, then the fire put out without one",
         {{{{1, 2}}, true}, {{{8, 1}}, false}},
         true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        GameFixture g;
        MainProject* mp = g.start(board, 7, {}, true);
        ASSERT_TRUE(mp && mp->levelReadOk);
        InvariantChecker c;
        g.frames(1);
        ASSERT_TRUE(c.afterFrame(g.engine).empty());
        std::vector<Violation> last;
        for (const Removal& r : k.removals) {
            BallList chain;
            for (const Cell& cell : r.cells) {
                SpriteRef b = ballAt(*mp, cell.xPos, cell.yPos);
                ASSERT_TRUE(b) << cell.xPos << "," << cell.yPos;
                chain.push_back(b);
            }
            if (r.search) {
                // The landing's support search, on the board as the rules see it.
                const BoardSnapshot snap = snapshotBoard(*mp);
                rules::SlotVec slots;
                for (const SpriteRef& s : chain)
                    slots.push_back(snap.model.slotOf(snap.idOf(s.get())));
                BallList extra;
                for (Slot s : rules::getExtraDropBalls(snap.model, slots))
                    extra.push_back(snap.sprite(snap.model.at(s).id));
                chain.insert(chain.end(), extra.begin(), extra.end());
            }
            mp->destroyList(chain);
            g.frames(1);
            last = c.afterFrame(g.engine);
            if (&r != &k.removals.back()) {
                ASSERT_TRUE(last.empty()) << describe(last);
            }
        }
        bool hanging = false;
        for (const auto& x : last)
            hanging = hanging || x.what == Invariant::Hanging;
        EXPECT_EQ(hanging, k.reported) << describe(last);
    }
}

TEST(SoakInvariants, ABallBelowTheLineIsReportedOnlyWhileTheLevelPlays) {
    // An arcade board with a column at x 5 hanging from its six generated rows, down to a row above the line
    // or one below it.
    struct Case {
        const char* what;
        int lowestRow;
        bool lose; // the level lost first
        bool reported;
    };
    const float H = 1024;
    ASSERT_GT(lattice::fileRowY(10, H), 230.0f);
    ASSERT_LT(lattice::fileRowY(13, H), 230.0f);
    const Case cases[] = {
        {"the column ends above the line", 10, false, false},
        {"the column reaches below the line", 13, false, true},
        {"below the line, the level lost", 13, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::string xml =
            R"(<l><config levleType="arcade" useBalls="ball1,ball2" scoresRequired="0" shootsIntervalRowsPopup="-1"/>)";
        for (int y = 7; y <= k.lowestRow; ++y)
            xml += R"(<ball type="ball3" xPos="5" yPos=")" + std::to_string(y) + R"("/>)";
        xml += "</l>";
        GameFixture g(H);
        MainProject* mp = g.start(xml, 7, {}, true);
        ASSERT_TRUE(mp && mp->readyToAim());
        if (k.lose) mp->onLevelFailed();
        InvariantChecker c;
        std::vector<Violation> found;
        for (int i = 0; i < 3; ++i) {
            g.frames(1);
            for (auto& v : c.afterFrame(g.engine))
                found.push_back(v);
        }
        bool below = false;
        for (const Violation& v : found) {
            below = below || v.what == Invariant::BelowTheLine;
            EXPECT_EQ(v.what, Invariant::BelowTheLine) << describe(found);
        }
        EXPECT_EQ(below, k.reported) << describe(found);
    }
}

TEST(SoakInvariants, AShotSettledBelowTheLineRightAfterARowCameInIsNotPlayedOn) {
    // A column hangs from the generated rows down to row 8; a row comes in after every second shot. Three
    // shots straight up, of alternating kinds: the third settles at y 205, under the line, just after a row
    // came in. The level must be lost there and then; the checker watches every frame of it.
    std::string xml =
        R"(<l><config levleType="arcade" useBalls="ball1,ball2" scoresRequired="0" shootsIntervalRowsPopup="2"/>)";
    for (int y = 7; y <= 8; ++y)
        xml += R"(<ball type="ball3" xPos="5" yPos=")" + std::to_string(y) + R"("/>)";
    xml += "</l>";
    GameFixture g;
    MainProject* mp = g.start(xml, 7, {}, true);
    ASSERT_TRUE(mp && mp->readyToAim());
    InvariantChecker c;
    std::vector<Violation> found;
    auto frame = [&] {
        g.frames(1);
        for (auto& v : c.afterFrame(g.engine))
            found.push_back(v);
    };
    for (const char* kind : {"ball1", "ball2", "ball1"}) {
        ASSERT_TRUE(mp->readyToAim()) << describe(found);
        mp->ballShoot->setRefName(kind);
        g.tap(384, 700);
        for (int i = 0; i < 900; ++i) {
            frame();
            if (mp->readyToAim() || mp->levelEnded()) break;
        }
    }
    // A few frames more: a board played on would be ready to aim with the ball still there.
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_TRUE(found.empty()) << describe(found);
    EXPECT_TRUE(mp->gameLost);
}

TEST(SoakRuns, EveryRunEndsAtItsCapAtTheLatest) {
    const auto levels = levelFilesIn(bg::sourceTree() + "/data/levels");
    ASSERT_FALSE(levels.empty());
    // Four seconds cannot finish a puzzle level: the run stops at its cap and says where the game stood.
    const RunReport r = playRun(levels.front(), 5, 120, 1000);
    EXPECT_EQ(r.frames, 120);
    EXPECT_EQ(r.end, "capped");
    EXPECT_NE(r.state.find("type "), std::string::npos) << r.state;
}

TEST(SoakRuns, AShortSoakOverEveryLevelFileIsClean) {
    SoakOptions o;
    o.levels = levelFilesIn(bg::sourceTree() + "/data/levels");
    ASSERT_FALSE(o.levels.empty());
    o.shotsPerRun = 1;
    o.shots = o.shotsPerRun * long(o.levels.size());
    o.seed = 77;
    std::ostringstream log;
    const SoakSummary s = runSoak(o, log);
    printSummary(s, log);
    EXPECT_TRUE(s.clean()) << log.str();
    EXPECT_GE(s.shots, o.shots);
    std::set<int> played;
    for (const RunReport& r : s.runs)
        played.insert(r.level);
    EXPECT_EQ(played.size(), o.levels.size()) << log.str();
}

TEST(SoakRuns, AReplayStartsAsTheScenarioRunnerStartsOne) {
    // A run started as a replay must be playable at once, as the runner's "replay" is: no hint frame, the
    // book at hand. Level 23 has hint pages; its run seed 3383862259 stood at a hint page for the
    // whole ten minutes and was reported "capped".
    {
        const PrefsSandbox prefs;
        Driver d;
        MainProject::setLevelFileOverride(bg::sourceTree() + "/data/levels/level23.xml");
        d.startLevel(23, true);
        d.frames(90);
        MainProject* mp = d.game();
        ASSERT_TRUE(mp && mp->levelReadOk);
        EXPECT_TRUE(mp->bookBtn && mp->bookBtn->gameObject() &&
                    mp->bookBtn->gameObject()->activeInHierarchy())
            << "the book is put away";
        SceneObject* graphics = d.engine.scene().find("HintGraphics");
        EXPECT_FALSE(graphics && graphics->activeInHierarchy()) << "the hint frame is up";
        MainProject::setLevelFileOverride("");
    }
    const PrefsSandbox prefs;
    const RunReport r = playRun({23, bg::sourceTree() + "/data/levels/level23.xml"}, 3383862259u, 18000, 60);
    EXPECT_NE(r.end, "capped") << r.state;
}

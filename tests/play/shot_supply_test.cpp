#include <gtest/gtest.h>

#include "board/lattice.hpp"
#include "engine/skeleton.hpp"
#include "engine/visuals.hpp"
#include "geometry/plane_math.hpp"
#include "play/game_fixture.hpp"

using namespace bg;
using namespace bg::test;

namespace {
const char* kArcade =
    R"(<l><config levleType="arcade" useBalls="ball1,ball2" scoresRequired="0" shootsIntervalRowsPopup="5"/></l>)";

std::vector<Vec2> linePoints(MainProject& mp) {
    auto* line = mp.pathLine.get();
    return line ? line->getComponent<LineRenderer>()->points : std::vector<Vec2>{};
}
} // namespace

TEST(RowInterval, Table) {
    struct Case {
        const char* what;
        int file, scoresRequired, balls, expect;
    };
    const std::vector<Case> cases = {
        {"4 board balls and the launcher: (2 - 4/9) x 5", 5, -1, 5, 7},
        {"from 9 board balls on, the file's interval", 5, -1, 10, 5},
        {"20 board balls", 5, -1, 21, 5},
        {"an empty board doubles it", 5, -1, 1, 10},
        {"a score target keeps the file's value", 5, 150, 5, 5},
        {"0: a row after every shot", 0, -1, 5, 0},
        {"-1: rows never come", -1, -1, 5, -1},
    };
    for (const auto& c : cases) {
        GameFixture g;
        auto* mp = g.start(kArcade);
        mp->newRawInterval = mp->useRawInterval = c.file;
        mp->scoresRequired = c.scoresRequired;
        EXPECT_EQ(mp->rowIntervalFor(c.balls), c.expect) << c.what;
    }
}

TEST(Supply, AnEmptyBubbleMeansNoThrow) {
    GameFixture g;
    auto* mp = g.start(kArcade);
    auto* fairy = g.engine.scene().find("fairy")->getComponent<SkeletonAnimation>();
    mp->ballShoot.reset();
    mp->setBubble("empty");
    mp->nextBall = "ball2";
    mp->shooting = true;
    g.engine.scene().scheduler().start(mp->life().watch(), "generateNewBall", mp->generateNewBall());
    ASSERT_TRUE(mp->ballShoot) << "in the launcher at once";
    EXPECT_EQ(mp->ballShoot->refName(), "ball2");
    EXPECT_NE(fairy->currentAnimation(), "throw");

    // With a kind in the bubble the fairy throws, and the ball comes after her animation.
    mp->ballShoot.reset();
    mp->setBubble("ball1");
    g.engine.scene().scheduler().start(mp->life().watch(), "generateNewBall", mp->generateNewBall());
    EXPECT_FALSE(mp->ballShoot);
    EXPECT_EQ(fairy->currentAnimation(), "throw");
    g.frames(int(fairy->animationLength("throw") * 30) + 2);
    ASSERT_TRUE(mp->ballShoot);
    EXPECT_EQ(mp->ballShoot->refName(), "ball1");
    EXPECT_EQ(fairy->currentAnimation(), "iddle1");
    EXPECT_FALSE(mp->shooting);
}

TEST(Supply, ARowThatPushesTheBoardTooLowLoses) {
    // Eleven rows already: the next row pushes the lowest below 230.
    std::string xml =
        R"(<l><config levleType="arcade" useBalls="ball1" scoresRequired="0" shootsIntervalRowsPopup="1"/>)";
    for (int y = 7; y <= 11; ++y)
        xml += R"(<ball type="ball2" xPos="1" yPos=")" + std::to_string(y) + R"("/>)";
    xml += R"(<ball type="ball2" xPos="2" yPos="11"/></l>)";
    GameFixture g;
    auto* mp = g.start(xml);
    g.engine.scene().scheduler().start(mp->life().watch(), "scrollDown", mp->scrollDown(8));
    EXPECT_TRUE(mp->scrolling);
    g.frames(20);
    EXPECT_FALSE(mp->scrolling);
    EXPECT_TRUE(mp->gameLost);
    // The new row: eight balls half a ball right of the odd rows, a row above the board that moved down.
    int newRow = 0;
    for (auto& b : mp->balls)
        if (b->name().rfind("ball_1_", 0) == 0 && b->x() == lattice::fileX(1, 1) + 39.5f) ++newRow;
    EXPECT_EQ(newRow, 1);
}

TEST(Supply, AShotSettledTooLowLosesAlsoRightAfterARowCameIn) {
    // A column hangs from the six generated rows down to row 8, under the launcher. A row comes in after
    // every second shot, after the next launcher ball: the row's balls are the last of the list when that
    // ball settles. The first shots settle in rows 9 and 10, the row pushes them down to 273; the third
    // settles under them, at 205, below the line: that loses at once, whatever ball the list names last (the
    // next row would come only after the next shot).
    std::string xml =
        R"(<l><config levleType="arcade" useBalls="ball1,ball2" scoresRequired="0" shootsIntervalRowsPopup="2"/>)";
    for (int y = 7; y <= 8; ++y)
        xml += R"(<ball type="ball3" xPos="5" yPos=")" + std::to_string(y) + R"("/>)";
    xml += "</l>";
    GameFixture g;
    auto* mp = g.start(xml, 7, {}, true);
    ASSERT_TRUE(mp && mp->readyToAim());
    // Each shot straight up, of the other plain kind than the one before, so that nothing bursts.
    auto shootUpAndSettle = [&](const char* kind) {
        mp->ballShoot->setRefName(kind);
        g.tap(384, 700);
        g.runUntil([&] { return mp->readyToAim() || mp->levelEnded(); }, 900);
        return mp->lastPath.empty() ? Vec3{} : mp->lastPath.back();
    };
    EXPECT_NEAR(shootUpAndSettle("ball1").y, 410.2f, 0.1f);
    EXPECT_NEAR(shootUpAndSettle("ball2").y, 341.8f, 0.1f);
    ASSERT_FALSE(mp->levelEnded());
    EXPECT_EQ(mp->balls.back()->name().rfind("ball_1_", 0), 0u) << "the row came in after the launcher ball";
    EXPECT_NEAR(shootUpAndSettle("ball1").y, 205.0f, 0.1f) << "the third shot settles below the line";
    EXPECT_TRUE(mp->gameLost);
}

TEST(DrawLines, ShortAndLongFinalStretches) {
    GameFixture g;
    auto* mp = g.start(kArcade);
    ASSERT_TRUE(mp->ballShoot);
    const Vec3 L = mp->ballShoot->position();
    // One point: an extra point 2 units off the launcher so the line still fades over a stretch.
    mp->drawLines({{L.x, L.y + 40, 0}}, false);
    auto one = linePoints(*mp);
    ASSERT_EQ(one.size(), 3u);
    EXPECT_NEAR(one[1].y - L.y, 2, 1e-3);
    // A final stretch of 250 gets its fade over the last 100; one of 150 fades over all of it.
    mp->drawLines({{L.x, L.y + 100, 0}, {L.x, L.y + 350, 0}}, false);
    auto longer = linePoints(*mp);
    ASSERT_EQ(longer.size(), 4u);
    EXPECT_NEAR(longer[2].y, L.y + 250, 1e-3);
    mp->drawLines({{L.x, L.y + 100, 0}, {L.x, L.y + 250, 0}}, true);
    auto shorter = linePoints(*mp);
    EXPECT_EQ(shorter.size(), 3u);
    auto* lr = mp->pathLine->getComponent<LineRenderer>();
    EXPECT_EQ(lr->image, mp->lineTexture2) << "the frozen style";
    EXPECT_EQ(lr->colors.back().a, 0);
    EXPECT_EQ(lr->colors.front().a, 1);
    EXPECT_EQ(lr->width, 24);
    mp->destroyLines();
    EXPECT_FALSE(mp->pathLine);
}

TEST(Supply, ASpecialCollectedInAnArcadeLevelIsTheFairysNextBall) {
    // Specials hang under the generated rows, and a shot straight up collects what it meets. An arcade level
    // deals no queue, so a special that joined it was lost. It goes into the fairy's hand: she throws it
    // next, a second one collected at once after it, then the ball she held, then the deal goes on.
    struct Case {
        const char* what;
        const char* launcher;               // "" for the dealt ball
        const char* below;                  // balls under the six generated rows
        std::vector<std::string> collected; // what the first shot collects, in order
    };
    const Case cases[] = {
        {"a bomb", "", R"(<ball type="ball7" xPos="5" yPos="7"/>)", {"ball7"}},
        {"a chameleon", "", R"(<ball type="ball10" xPos="5" yPos="7"/>)", {"ball10"}},
        {"a laser's beam through a sweeper and a bomb",
         "ball14",
         R"(<ball type="ball8" xPos="5" yPos="7"/><ball type="ball8" xPos="4" yPos="8"/><ball type="ball7" xPos="5" yPos="9"/>)",
         {"ball8", "ball8", "ball7"}},
    };
    auto shootUp = [](GameFixture& g, MainProject& mp) {
        g.tap(384, 700);
        EXPECT_TRUE(mp.shooting);
        g.runUntil([&mp] { return mp.readyToAim() || mp.levelEnded(); }, 900);
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        GameFixture g;
        const std::string xml =
            std::string(R"(<l><config levleType="arcade" useBalls="ball1,ball2" scoresRequired="0")") +
            R"( shootsIntervalRowsPopup="-1"/>)" + k.below + "</l>";
        auto* mp = g.start(xml, 7, {}, true);
        ASSERT_TRUE(mp && mp->levelReadOk);
        ASSERT_TRUE(mp->readyToAim());
        if (*k.launcher) {
            mp->ballShoot->setRefName(k.launcher);
            mp->checkEffect(mp->ballShoot);
        }
        const std::string held = mp->bubbleKind();
        ASSERT_TRUE(held == "ball1" || held == "ball2") << held;
        shootUp(g, *mp);
        // One by one the specials come into the launcher, in the order they were collected.
        for (std::size_t i = 0; i < k.collected.size(); ++i) {
            ASSERT_TRUE(mp->readyToAim()) << i;
            EXPECT_EQ(mp->ballShoot->refName(), k.collected[i]) << i;
            EXPECT_EQ(mp->bubbleKind(), i + 1 < k.collected.size() ? k.collected[i + 1] : held) << i;
            EXPECT_EQ(mp->nextBall, mp->bubbleKind()) << i;
            if (i + 1 < k.collected.size()) shootUp(g, *mp);
        }
        // Then the ball she held, and a kind of the board after it.
        shootUp(g, *mp);
        if (mp->levelEnded()) continue;
        ASSERT_TRUE(mp->readyToAim());
        EXPECT_EQ(mp->ballShoot->refName(), held);
        EXPECT_NE(mp->bubbleKind(), "empty");
    }
}

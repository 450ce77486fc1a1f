#include <gtest/gtest.h>

#include "base/log.hpp"
#include "geometry/projection_path.hpp"
#include "play/auto_aimer.hpp"
#include "play/game_play_utils.hpp"
#include "play/live_trace.hpp"
#include "shot_fixture.hpp"

using namespace bg;
using namespace bg::test;

namespace {
// A board with a pair of "ball2" at the left (a third makes three) and a lone "ball3" at the right.
struct AimBoard : ShotFixture {
    SpriteRef shot;
    AimBoard(const std::string& shotKind = "ball2") {
        cell("ball2", 2, 1);
        cell("ball2", 3, 1);
        cell("ball3", 7, 1);
        cell("ball3", 8, 1);
        GamePlayUtils::initialiseAllCache();
        shot = launcher(shotKind);
    }
    Vec3 leftAim() const { return {float(cellX(2, 2)), cellY(2) + 30, 0}; }
    Vec3 rightAim() const { return {float(cellX(8, 2)) + 200, cellY(2) + 30, 0}; }
};
} // namespace

TEST(AutoAimer, ASingleAimIsShotExactly) {
    AimBoard f;
    AutoAimer aimer(f.game);
    aimer.doProjection(500, 700);
    const Vec3 r = aimer.getAimedResult();
    EXPECT_EQ(r.x, 500);
    EXPECT_EQ(r.y, 700);
    EXPECT_TRUE(aimer.items.empty());
}

TEST(AutoAimer, TheBetterRecentAimWinsAndTheTrialLeavesNoTrace) {
    AimBoard f;
    AutoAimer aimer(f.game);
    const auto cacheBefore = GamePlayUtils::getSurroundings(f.game.balls[0]);
    const SpriteRef touchBefore = f.game.balls[2];
    f.game.lastBallTouch = touchBefore;
    aimer.doProjection(f.leftAim().x, f.leftAim().y);   // joins the pair: three burst
    aimer.doProjection(f.rightAim().x, f.rightAim().y); // lands beside ball3: one
    const Vec3 r = aimer.getAimedResult();
    EXPECT_EQ(r.x, f.leftAim().x);
    EXPECT_EQ(r.y, f.leftAim().y);
    EXPECT_EQ(f.shot->x(), 384) << "the launcher ball is put back";
    EXPECT_EQ(f.shot->y(), 91);
    EXPECT_FALSE(GamePlayUtils::hasCacheEntry(f.shot)) << "the trial landing leaves the cache";
    EXPECT_EQ(GamePlayUtils::getSurroundings(f.game.balls[0]), cacheBefore);
    EXPECT_TRUE(f.game.lastBallTouch) << "the chosen aim's touched ball";
}

TEST(AutoAimer, TiesGoToTheLaterAim) {
    AimBoard f("ball5");
    AutoAimer aimer(f.game);
    aimer.doProjection(300, 600);
    aimer.doProjection(450, 600); // both land a lone ball5: equal counts
    const Vec3 r = aimer.getAimedResult();
    EXPECT_EQ(r.x, 450);
}

TEST(AutoAimer, OldAimsNeverCount) {
    AimBoard f;
    AutoAimer aimer(f.game);
    aimer.doProjection(f.leftAim().x, f.leftAim().y);
    f.engine.frames(47); // 1.57 s later
    aimer.doProjection(f.rightAim().x, f.rightAim().y);
    const Vec3 r = aimer.getAimedResult();
    EXPECT_EQ(r.x, f.rightAim().x) << "the better aim is older than 1.55 s";
}

TEST(AutoAimer, BeamBallsShootTheLastAimAndKeepTheHistory) {
    for (const char* kind : {"ball14", "ball17"}) {
        AimBoard f(kind);
        AutoAimer aimer(f.game);
        aimer.doProjection(f.leftAim().x, f.leftAim().y);
        aimer.doProjection(600, 800);
        const Vec3 r = aimer.getAimedResult();
        EXPECT_EQ(r.x, 600) << kind;
        EXPECT_EQ(aimer.items.size(), 2u) << kind;
    }
}

TEST(AutoAimer, HolderLandingInPuzzle2ScoresTen) {
    AimBoard f("ball4");
    f.game.levelType = LevelType::Puzzle2;
    // A holder of the shot's kind where the left aim lands.
    auto path = GamePlayUtils::getProjecPath(f.game, f.leftAim(), false);
    ASSERT_FALSE(path.empty());
    auto holder = Sprite::make(f.engine.scene(), "holder", "ball4", &f.atlas);
    holder->setPosition({path.back().x + 3.9f, path.back().y - 3.9f, 9.9f});
    f.game.holders.push_back(holder);
    // Another aim lands in the pair of ball2 ... but the shot is ball4: one ball. The holder wins.
    AutoAimer aimer(f.game);
    aimer.doProjection(f.leftAim().x, f.leftAim().y);
    aimer.doProjection(f.rightAim().x, f.rightAim().y);
    EXPECT_EQ(aimer.getAimedResult().x, f.leftAim().x);
}

TEST(AutoAimer, ALandingThatBurnsIsTheWorst) {
    ShotFixture f;
    f.cell("ball18", 2, 1);
    f.cell("ball3", 8, 1);
    GamePlayUtils::initialiseAllCache();
    f.launcher("ball5");
    AutoAimer aimer(f.game);
    const Vec3 burn{float(ShotFixture::cellX(2, 2)), f.cellY(2) + 30, 0};
    aimer.doProjection(600, 800);       // lands somewhere harmless: 1
    aimer.doProjection(burn.x, burn.y); // later, but beside the burning ball: -1
    EXPECT_EQ(aimer.getAimedResult().x, 600);
}

TEST(AutoAimer, AFireballBesideAFlammableGroupCountsTheNeighboursItWouldBurn) {
    ShotFixture f;
    f.cell("ball1", 1, 1); // a lone plain ball far left: touched by a fireball, two leave
    f.cell("ball2", 4, 1);
    const SpriteRef a = f.cell("ball13", 5, 1), b = f.cell("ball13", 6, 1), c = f.cell("ball13", 7, 1);
    f.cell("ball3", 8, 1);
    GamePlayUtils::initialiseAllCache();
    f.launcher("ball16");
    clearLog();
    AutoAimer aimer(f.game);
    aimer.doProjection(384,
                       700);     // settles under the flammable group: it and the group's two plain neighbours
    aimer.doProjection(66, 958); // later, touching the lone ball1: it and the fireball
    EXPECT_EQ(aimer.getAimedResult().x, 384);
    for (const SpriteRef& s : {a, b, c})
        EXPECT_EQ(s->refName(), "ball13") << "a trial sets nothing alight";
    EXPECT_EQ(f.game.ballShoot->refName(), "ball16");
    for (const auto& l : logLines())
        EXPECT_EQ(l.text.rfind("adding to the list ", 0), std::string::npos) << l.text;
}

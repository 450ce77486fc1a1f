// board_link.cpp -- hands the board rules this controller's lists and stage, builds the neighbour cache,
// and does for the rules what only the controller can: score, sequences, templates, sounds.
#include <algorithm>

#include "engine/engine.hpp"
#include "engine/scene.hpp"
#include "play/game_play_utils.hpp"
#include "play/main_project.hpp"
#include "play/progress.hpp"
#include "play/statics.hpp"
#include "presentation/special_ball_behaviour.hpp"

namespace bg {

void MainProject::publishBoard() {
    GamePlayUtils::setGamePlayReference(this);
    GamePlayUtils::stage = stage.get();
}

void MainProject::prepareBoard() {
    publishBoard();
    GamePlayUtils::initialiseAllCache();
}

bool MainProject::checkIfOnHolder(const SpriteRef& checkSp) const {
    return bg::checkIfOnHolder(*this, checkSp);
}

void MainProject::destroyList(const BallList& list) {
    bg::destroyList(*this, *this, list);
}

LandingResult MainProject::resolveShotLanding(const SpriteRef& touched) {
    resolvingLanding_ = true;
    leavingAt_.clear();
    LandingResult r = resolveLanding(*this, *this, touched);
    resolvingLanding_ = false;
    // The points of the burst at the burst, those of the fall where the falling balls were.
    const std::size_t n = std::min(leavingAt_.size(), r.destroyed.size());
    const std::size_t fallen = std::min(r.fallen, n), burst = n - fallen;
    auto middle = [&](std::size_t from, std::size_t to) {
        Vec3 sum;
        for (std::size_t i = from; i < to; ++i)
            sum = sum + leavingAt_[i];
        return sum * (1.0f / float(to - from));
    };
    if (burst > 0) floatScore(10 * int(burst), middle(0, burst));
    if (fallen > 0) floatScore(10 * int(fallen), middle(burst, n) + Vec3{0, -30, 0});
    // A big group is a count of balls: a bomb named once for each neighbour is still one ball.
    BallList bursting;
    for (std::size_t i = 0; i < r.destroyed.size() - std::min(r.fallen, r.destroyed.size()); ++i)
        if (!containsBall(bursting, r.destroyed[i])) bursting.push_back(r.destroyed[i]);
    if (!cheerWord(int(bursting.size())).empty()) cheerGroup(int(bursting.size()));
    return r;
}

// inventarBallSelectEx (a collected kind joins the ball queue) is the inventory's: inventory.cpp.

void MainProject::ballsBurst(int entries) {
    scene().scheduler().start(life().watch(), "burstBubbles", burstBubbles(entries));
}

void MainProject::scoreTargetReached() {
    if (levelEnded()) return;
    // Rated by the level's clock like a cleared board: left alone, the stars would be whatever the level won
    // before in this run of the game earned (2 in a new run), whatever the time.
    rateWin();
    winLevel();
}

void MainProject::winLevel() {
    if (levelEnded()) return; // once per level
    levelWon = true;
    recordTheWin();
    scene().scheduler().start(life().watch(), "onLevelComplete", onLevelComplete());
}

void MainProject::addGotScores(int points) {
    LevelCompleteStatics::gotScores += points;
    // A count that reaches 200 wins before the balls that reached it are scored: those points belong to the
    // recorded result too.
    if (levelWon && points != 0) recordTheWin();
}

void MainProject::recordTheWin() {
    // A level of the player's own keeps its best result with the level, never in the progress of the 54.
    if (OwnLevelStatics::playing) {
        OwnLevelStatics::outcome = 1;
        OwnLevelStatics::score = LevelCompleteStatics::gotScores;
        OwnLevelStatics::stars = LevelCompleteStatics::gotStars;
        winRecorded = true;
        return;
    }
    // The win is kept now, not when the level-complete screen opens 2.2 s later: a game closed in between
    // keeps it. The previous best is the one from before the first record of this win.
    const RecordedWin w = recordWin(SelectLevelStatics::levelSelected, LevelCompleteStatics::gotStars,
                                    LevelCompleteStatics::gotScores);
    if (!winRecorded) {
        LevelCompleteStatics::previousStars = w.previousStars;
        LevelCompleteStatics::previousScore = w.previousScore;
    }
    winRecorded = true;
    LevelCompleteStatics::resultRecorded = true;
}

SceneObject* MainProject::instantiateTemplate(const std::string& fieldName) {
    return scene().hasTemplate(fieldName) ? scene().instantiate(fieldName) : nullptr;
}

void MainProject::removeShakingComponent(Sprite& ball) {
    if (auto* o = ball.gameObject()) o->removeComponent<SpecialBallBehaviour>();
}

void MainProject::playSound(const std::string& name, float volume) {
    engine().platform().playSound(name + ".wav", volume, false);
}

Sequence MainProject::burstBubbles(int num) {
    // One pop for the burst; the sequence then idles a moment per ball, up to six.
    playSound("bubble_burst");
    const int n = std::min(num, 6);
    for (int i = 0; i < n; ++i)
        co_await wait(0.04);
}

} // namespace bg

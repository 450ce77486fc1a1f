/*
 * Plays the screen after a win as one chain. start() makes sure the result is recorded, decides
 * whether it is a new best and launches initAnimations(), which pops the stars, slides the score
 * panel in and sets startCount. From then on fixedUpdate() raises the counter until it meets the
 * score, clears startCount and launches showButtons() for the badge and the buttons. The buttons
 * then load another scene.
 */
#include "screens/level_complete.hpp"

#include "base/log.hpp"
#include "engine/audio_source.hpp"
#include "engine/engine.hpp"
#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "play/level_count.hpp"
#include "play/progress.hpp"
#include "presentation/scene_numbers.hpp"
#include "presentation/screen_fx.hpp"

namespace bg {

namespace {
constexpr float kButtonFade = 0.4f;
// The score panel slides in from the left to where the scene put it.
constexpr float kScoreSlide = 0.5f;
constexpr float kScoreSlideFrom = -420;
} // namespace

// An eightieth of the score, so a large one takes a little over 80 steps: 8000 goes up by 100.
// Below 80 the division gives 0, and the floor of 1 keeps the count moving.
int LevelComplete::countStep(int score) {
    const int step = score / 80; // truncates toward zero
    return step == 0 ? 1 : step;
}

bool LevelComplete::recordResult(int L, int S, int P) {
    return recordWin(L, S, P).saved;
}

bool LevelComplete::isNewBest(int stars, int score, int stars0, int score0) {
    // No saved stars means no earlier win to beat. Against a saved 2 stars and 500 points, 3 stars
    // with 100 is a new best, 2 with 501 is too, and 2 with 500 is not.
    if (stars0 <= 0) return false;
    return stars > stars0 || (stars == stars0 && score > score0);
}

const char* LevelComplete::starsLine(int stars) {
    if (stars >= 3) return "Perfect: three stars!";
    if (stars == 2) return "Well done!";
    return "Cleared! Try it quicker";
}

void LevelComplete::start() {
    setUpQuitDialog();
    scene().scheduler().start(life().watch(), "initAnimations", initAnimations());
    printScore("");
    // The buttons start fully transparent and stay so until showButtons() fades them in.
    auto wrapHidden = [&](const char* name) {
        SpriteRef s = Sprite::wrap(scene().find(name));
        if (s) s->setAlpha(0);
        return s;
    };
    menuButton = wrapHidden("menu");
    nextButton = wrapHidden("next");
    replayButton = wrapHidden("replay");
    // The game scene records a win the moment it happens; this screen only shows it. Opened with a result
    // nobody recorded (straight from the command line or a test), it records it itself.
    if (!resultRecorded) {
        // isNewBest() below needs the best as it stood before this win, so it is taken from what
        // recordWin returns.
        const RecordedWin w = recordWin(SelectLevelStatics::levelSelected, gotStars, gotScores);
        previousStars = w.previousStars;
        previousScore = w.previousScore;
    }
    // Cleared for the next opening, so that a win nobody has recorded by then is recorded here.
    resultRecorded = false;
    newBest = isNewBest(gotStars, gotScores, previousStars, previousScore);
    if (auto* line = scene().find("wellDone"))
        if (auto* t = line->getComponent<TextMesh>()) t->text = starsLine(gotStars);
    if (auto* title = scene().find("levelTitle"))
        if (auto* t = title->getComponent<TextMesh>())
            t->text = "Level " + std::to_string(SelectLevelStatics::levelSelected);
}

void LevelComplete::playStar(int i) {
    // "starAnimation", "star2", "star3": the star pops into its place with a chime.
    auto* star = scene().find("star" + std::to_string(i));
    if (!star) return;
    SpriteRef s = Sprite::wrap(star);
    s->setAlpha(0);
    s->fadeIn("linear", 0.15f);
    fx::popIn(star, {1, 1, 1}, 0.45f, 0.2f);
    playEffect("star", 0.6f + 0.2f * float(i - 1));
}

void LevelComplete::slideScore() {
    // "scoreSlide".
    auto* panel = scene().find("scoreBG");
    if (!panel) return;
    // The resting place is read before the panel is moved; read afterwards it would be the
    // starting point, and the slide would go nowhere.
    const Vec3 home = panel->position();
    panel->setPosition({kScoreSlideFrom, home.y, home.z});
    panel->setActive(true);
    scene().tweens().moveTo(panel, home, kScoreSlide);
}

// The waits add up: with three stars the panel slides in at 1.6 s and the count begins at 2.3 s,
// with one star at 0.8 s and 1.5 s. With no stars the last two waits still run.
Sequence LevelComplete::initAnimations() {
    const int S = gotStars;
    if (S >= 1) playStar(1);
    if (S >= 2) {
        co_await wait(0.4);
        playStar(2);
        if (S >= 3) {
            co_await wait(0.4);
            playStar(3);
        }
    }
    co_await wait(0.8);
    slideScore();
    co_await wait(0.7);
    if (auto* source = gameObject()->getComponent<AudioSource>()) source->play();
    counter = 0;
    startCount = true;
}

void LevelComplete::fixedUpdate() {
    if (!startCount) return;
    // In 64 bits: near the largest score one more step would overflow the count.
    const long long next = (long long)counter + countStep(gotScores);
    // A score of 1000 goes up by 12: 83 steps reach 996, the next would be 1008, so the last step
    // lands on 1000 exactly. A score of 0 ends on the first step. Clearing startCount keeps
    // showButtons() from being launched again.
    if (next <= gotScores) {
        counter = int(next);
    } else {
        counter = gotScores;
        startCount = false;
        // The ticking ends with the count.
        stopCountSound();
        scene().scheduler().start(life().watch(), "showButtons", showButtons());
    }
    printScore(std::to_string(counter));
}

void LevelComplete::stopCountSound() {
    if (auto* source = gameObject()->getComponent<AudioSource>()) source->stop();
}

Sequence LevelComplete::showButtons() {
    if (newBest)
        if (auto* badge = scene().find("newBest")) {
            badge->setActive(true);
            fx::setTextAlpha(badge, 1);
            fx::popIn(badge, badge->localScale, 0.45f, 0.2f);
            playEffect("star", 1.0f);
        }
    // Each fade starts 0.1 s after the one before and is not waited for, so the 0.4 s fades
    // overlap.
    fx::fadeWithTexts(menuButton, true, kButtonFade);
    co_await wait(0.1);
    fx::fadeWithTexts(replayButton, true, kButtonFade);
    co_await wait(0.1);
    fx::fadeWithTexts(nextButton, true, kButtonFade);
}

void LevelComplete::printScore(const std::string& str) {
    if (auto* o = scene().find("Score"))
        if (auto* t = o->getComponent<TextMesh>()) {
            t->text = str;
            t->Commit();
        }
}

void LevelComplete::onMenuClicked() {
    load(scenes::MainMenu);
}
void LevelComplete::onReplayClicked() {
    playLevel(SelectLevelStatics::levelSelected);
}

void LevelComplete::onNextClicked() {
    // After the last level (or past it) comes the end screen, never a level that does not exist.
    if (SelectLevelStatics::levelSelected >= LEVEL_COUNT) {
        load(scenes::End);
        return;
    }
    playLevel(SelectLevelStatics::levelSelected + 1);
}

void LevelComplete::onLoadGame() {
    load(scenes::LevelSelection);
}
void LevelComplete::onStartGame() {
    playLevel(1);
}

std::vector<std::string> LevelComplete::handlerNames() const {
    return {"onMenuClicked", "onReplayClicked", "onNextClicked", "onLoadGame", "onStartGame"};
}

void LevelComplete::handle(const std::string& name, const std::string&) {
    if (name == "onMenuClicked")
        onMenuClicked();
    else if (name == "onReplayClicked")
        onReplayClicked();
    else if (name == "onNextClicked")
        onNextClicked();
    else if (name == "onLoadGame")
        onLoadGame();
    else if (name == "onStartGame")
        onStartGame();
}

} // namespace bg

// set_up.cpp -- the game scene's set-up routine: dress the world, reset the play state, find the scene
// objects, read the level and prepare the launcher or the inventory. Runs at scene start and on replay.
#include "base/log.hpp"
#include "engine/engine.hpp"
#include "engine/random.hpp"
#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "play/game_play_utils.hpp"
#include "play/level_count.hpp"
#include "play/main_project.hpp"
#include "play/statics.hpp"
#include "presentation/notice_toast.hpp"
#include "presentation/scene_numbers.hpp"

namespace bg {

MainProject* MainProject::find(Scene& scene) {
    auto* o = scene.find(kObjectName);
    return o ? o->getComponent<MainProject>() : nullptr;
}

int MainProject::worldOfLevel(int level) {
    if (level < 1 || level > LEVEL_COUNT) return 0;
    return (level - 1) / 9 + 1;
}

void MainProject::start() {
    mainAtlas = &mainCollection();
    // Where the scene put the fairy is where she stands in play (set-up parks her in puzzle levels).
    if (auto* fairy = scene().find("fairy")) sceneData.fairyHome = fairy->position();
    NoticeToast::addTo(scene());
    // A level of the player's own starts at once, as a replay does: no title and no hint pages.
    if (OwnLevelStatics::playing) treatHintsAsDismissed();
    setUp();
}

void MainProject::onDestroy() {
    // The cache keeps the board's balls; it must not outlive the scene.
    if (GamePlayUtils::getGamePlayReference() == this) {
        GamePlayUtils::clearCache();
        GamePlayUtils::setGamePlayReference(nullptr);
        GamePlayUtils::stage = nullptr;
    }
}

bool MainProject::callHandler(const std::string& name, const std::string& arg) {
    if (callOverlayHandler(name)) return true;
    // The book, its stock and queue, start, and the hint pages' OK (inventory.cpp).
    return callInventoryHandler(name, arg);
}

bool MainProject::readyToAim() const {
    const bool dialogUp = areYouSureBackground && areYouSureBackground->alpha() != 0;
    return levelStarted && ballShoot && ballShoot->alive() && !shooting && !scrolling && !paused &&
           !gameLost && !inventarMode && !dialogUp;
}

void MainProject::printScore(const std::string& text) {
    if (auto* o = scene().find("Score"))
        if (auto* t = o->getComponent<TextMesh>()) t->text = text;
}

SceneObject* MainProject::CreateInstance(const std::string& templateName) {
    return scene().instantiate(templateName);
}

void MainProject::DestroyObject(SceneObject* target) {
    scene().destroy(target);
}

void MainProject::leaveForLevelSelection(const std::string& why) {
    // One error line: the log holds debug and error lines alike.
    errorLog(why);
    levelType = LevelType::Other;
    engine().loadScene(OwnLevelStatics::playing ? scenes::Create : scenes::LevelSelection);
}

void MainProject::showLevelPlate(int level) {
    // A level of the player's own is played on the first level's set-up, but it is not level 1: the plate
    // reads "MY LEVEL" and its place in the player's list.
    const bool own = OwnLevelStatics::playing;
    // The longer words a touch smaller and further in, so they stay on the plate.
    if (auto* o = scene().find("levelLabel"))
        if (auto* t = o->getComponent<TextMesh>()) {
            t->text = own ? "MY LEVEL" : "LEVEL";
            t->size = own ? 20.0f : 24.0f;
            o->localPosition.x = own ? 120.0f : 112.0f;
        }
    if (auto* o = scene().find("level"))
        if (auto* t = o->getComponent<TextMesh>())
            t->text = !own                          ? std::to_string(level)
                      : OwnLevelStatics::number > 0 ? std::to_string(OwnLevelStatics::number)
                                                    : "";
}

void MainProject::dressWorld() {
    // A level of the player's own plays in the world chosen for it.
    const int world =
        OwnLevelStatics::playing ? OwnLevelStatics::world : worldOfLevel(SelectLevelStatics::levelSelected);
    SceneObject* center = scene().find("Center");
    SceneObject* background = nullptr;
    if (world > 0 && world <= WORLD_COUNT) {
        background = scene().instantiate(sceneData.backgroundTemplates[std::size_t(world - 1)]);
        // The world's music object starts its track when it is made.
        if (scene().hasTemplate(sceneData.musicTemplates[std::size_t(world - 1)]))
            scene().instantiate(sceneData.musicTemplates[std::size_t(world - 1)]);
    }
    if (!background) background = scene().create("Background");
    if (center) background->setParent(center, false);
    background->localPosition = {0, 0, 40};
}

void MainProject::findNamedObjects() {
    auto wrap = [&](const char* name) { return Sprite::wrap(scene().find(name)); };
    youLooseTitle = wrap("youLooseText");
    menuButton = wrap("youLooseMenu");
    replayButton = wrap("youLooseReplay");
    closeBtn = wrap("closeBtn");
    pauseBtn = wrap("pauseBtn");
    bookBtn = wrap("bottom_book");
    startBtn = wrap("startBtn");
    hideBtn = wrap("hideBtn");
    undoBtn = wrap("undoBtn");
    pauseScreen = wrap("PauseScreen");
    hintsHolder = Ref<SceneObject>(scene().find("HintsMessage"));
    topStuff = Ref<SceneObject>(scene().find("all_top_buttons"));
}

void MainProject::setUp() {
    debugLog("Start THE LEVEL");
    const int level = SelectLevelStatics::levelSelected;
    if (level < 1 || level > LEVEL_COUNT) {
        leaveForLevelSelection("level " + std::to_string(level) + " does not exist: levels are 1 to " +
                               std::to_string(LEVEL_COUNT));
        return;
    }
    const bool firstDressing = !areYouSureBackground;
    if (firstDressing) dressWorld();

    counter = 0;
    printScore("0");
    startCount = false;
    LevelCompleteStatics::gotScores = 0;

    hideOnMenu.clear();
    ballShoot.reset();
    lastBallTouch.reset();
    newRowCounter = 0;
    scrolling = drawnFrozen = targeting = shooting = false;
    newLine = 8;
    resumedMove = true;
    holders.clear();
    levelStarted = false;
    buildIndexInventar = 1;
    gameLost = false;
    levelWon = false;
    winRecorded = false;
    nextBall.clear();
    bubbleHoldsSpecial = false;
    specialsWaiting.clear();
    dealtWaiting.clear();
    // The keys' aim starts straight up in every run of the level.
    keyAimAngle = 90.0f;

    if (!areYouSureBackground) {
        areYouSureBackground = Sprite::wrap(scene().find("AreYouSureBackground"));
        if (areYouSureBackground) areYouSureBackground->setAlpha(0);
        areYouSureHitBox = false;
    }

    stage = std::make_unique<Stage>(scene().camera());
    aimer = std::make_unique<AutoAimer>(*this);
    ballTween.reset();
    lastPath.clear();
    balls.clear();

    if (!bookEffect) {
        buildStarsTimings();
        buildHints();
        bookEffect = Ref<SceneObject>(scene().find("bookEffect"));
        auto* holder = scene().create("fireEffectHolder");
        if (auto* fx = scene().instantiate(sceneData.fireballEffect)) {
            fx->setParent(holder, false);
            fx->localPosition = {0, 0, -1};
        }
        fireEffect = Ref<SceneObject>(holder);
    }

    startsCurrentTiming = engine().time();
    if (auto* fx = fireEffect.get()) {
        fx->setPosition({-9000, 0, 0});
        fx->setActive(true);
    }
    if (auto* be = bookEffect.get()) be->setActive(false);

    if (!readLevelFile()) return;

    if (!youLooseTitle) {
        findNamedObjects();
        firstRunFoundObjects_ = true;
    } else {
        firstRunFoundObjects_ = false;
    }

    if (bookBtn) {
        bookBtn->setActive(true);
        bookBtn->setAlpha(levelType == LevelType::Arcade ? 0.0f : 1.0f);
    }
    for (auto* b : {&hideBtn, &startBtn, &undoBtn})
        if (*b) (*b)->setActive(false);

    if (auto* t = topStuff.get()) t->setActive(true);

    const bool hasPages = !currentHints.empty();
    if (isPuzzle(levelType)) {
        if (auto* be = bookEffect.get()) be->setActive(true);
        if (auto* fairy = scene().find("fairy")) {
            // Off the board at her own height, so that the slide back brings her home.
            Vec3 p = fairy->position();
            fairy->setPosition({-200, sceneData.fairyHome.y, p.z});
        }
        prepareInventoryPanel();
        // The book waits for the last hint page.
        if ((firstTimeStarting && hasPages) || (hintGraphicsExists() && hasPages)) {
            if (bookBtn) bookBtn->setActive(false);
            if (auto* be = bookEffect.get()) be->setActive(false);
        }
        prepareBoard();
    } else if (levelType == LevelType::Arcade) {
        prepareBoard();
        if (!typePicks.empty()) {
            newShootBall();
            nextBall = typePicks[std::size_t(rulesRandom().range(0, int(typePicks.size())))];
            setBubble(nextBall);
        }
        // With pages to read first, play begins at the last OK.
        levelStarted = !(firstTimeStarting && hasPages);
    }

    if (levelType == LevelType::Puzzle2) {
        LevelCompleteStatics::gotScores = 2000;
        counter = 2000;
        printScore("2000");
    }

    showLevelPlate(level);

    if (!tutorial && sceneData.attachTutorial)
        tutorial = Ref<TutorialSteps>(sceneData.attachTutorial(*gameObject(), *this));

    publishBoard();

    if (firstTimeStarting) {
        firstTimeStarting = false;
        scene().scheduler().start(life().watch(), "showHint", showHint());
    } else if (scoresRequired != 0 && scoresRequired != -1) {
        // A replay counts toward the target as the first play does: from nothing, save in the bottle's level,
        // whose bottle starts half full on every play.
        scoresObtained = level == kBottleLevel ? scoresRequired / 2 : 0;
        debugLog("scoresRequired `" + std::to_string(scoresRequired));
        resetBottle();
    }
    // Level 53's bottle starts with play: on its first run the last hint page's OK starts it. A scene that
    // starts the level as a replay (no pages shown) starts it here; it is made once per scene.
    if (levelType == LevelType::Arcade && levelStarted) checkForBottle();
}

// startGame, the start button of the book, is the inventory's: inventory.cpp.

} // namespace bg

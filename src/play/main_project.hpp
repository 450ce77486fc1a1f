// main_project.hpp -- the game-scene controller: reads the level, sets the scene up and runs play.
// Its work is split by concern over several files of play/ (level file, set-up, ...).
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/board_state.hpp"
#include "geometry/auto_aimer.hpp"
#include "geometry/ball_tween.hpp"
#include "geometry/shot_state.hpp"
#include "board/landing.hpp"
#include "engine/component.hpp"
#include "engine/sequence.hpp"
#include "presentation/sprite.hpp"
#include "play/statics.hpp"

namespace bg {

class TutorialHintBoxes;

// Scene data that the game scene gives its controller: templates by role, looked up by name.
struct MainProjectScene {
    std::array<std::string, 6> backgroundTemplates{"Background1", "Background2", "Background3",
                                                   "Background4", "Background5", "Background6"};
    std::array<std::string, 6> musicTemplates{"Music1", "Music2", "Music3", "Music4", "Music5", "Music6"};
    std::string fireballEffect = "fireballEffect";
};

class MainProject : public Component, public ShotState, public LandingHost {
public:
    static constexpr const char* kObjectName = "@MainController";
    // The controller of the running game scene, or nullptr.
    static MainProject* find(Scene& scene);

    void start() override;
    void onDestroy() override;
    void update() override;
    void fixedUpdate() override;
    bool callHandler(const std::string& name, const std::string& arg) override;
    // A ball is in the launcher and aiming is accepted (level started, nothing flying, scrolling or thrown).
    bool readyToAim() const;
    // The level-complete sequence has begun.
    bool levelWon = false;

    // The set-up routine: runs at scene start and on every replay.
    void setUp();
    // The start button of a puzzle level.
    void startGame();
    void printScore(const std::string& text);
    SceneObject* CreateInstance(const std::string& templateName);
    void DestroyObject(SceneObject* target);

    // --- level file ---
    // Reads level `levelSelected` (or the file set by setLevelFileOverride). False when the level could not be
    // used (missing file, bad element): the reason is logged and the board is left empty.
    bool readLevelFile();
    void populateLevel();
    SpriteRef addBall(const std::string& ballType, int xPos, int yPos);
    static std::string getElementAt(int xPos, int yPos, const std::vector<std::string>& list);
    static void setElement(int xPos, int yPos, const std::string& type, std::vector<std::string>& list);
    static int flatIndex(int xPos, int yPos);
    // Cell placement of a ball read from the level file, for a stage of height H.
    static float fileX(int xPos, int yPos);
    static float fileY(int yPos, float H);
    // The text of level n: the file under data/levels, or the override.
    std::string levelFilePath(int level) const;
    static void setLevelFileOverride(std::string path) { levelFileOverride() = std::move(path); }
    static std::string& levelFileOverride();
    // The world (1-6) that dresses a level, 0 for none.
    static int worldOfLevel(int level);

    // --- launcher ---
    SpriteRef newShootBall();
    SpriteRef newShootBall(const std::string& type);
    SpriteRef newShootBall(const std::string& type, bool mainShootingBall, std::string newName);
    // Shows a kind in the fairy's "bubble" slot (the next ball).
    void setBubble(const std::string& kind);
    std::string bubbleKind() const;

    // --- shot cycle ---
    std::vector<Vec3> getProjecPath(const Vec3& target, bool forDrawingLines);
    void drawLines(const std::vector<Vec3>& points, bool confirmed);
    void destroyLines();
    void onBallFinished();
    // Stops a drag in progress (a pause, a loss, the panel or the quit dialog covers the board).
    void cancelDrag();
    // Counted balls are gone ("puzzle1", "arcade") or every holder is covered ("puzzle2").
    bool isLevelWon() const;
    bool isCompletedPuzzle2() const;
    void onLevelFailed();
    Sequence laserShot();
    Sequence waterLaserShot();
    SceneObject* makeWaterLaser(Vec3 touchPoint, float extraDegrees);

    // --- ball supply ---
    Sequence generateNewBall();
    Sequence scrollDown(int rowLength);
    std::string getNewType();
    void shiftPositions();
    // The kind a queue slot "useBall<i>" shows, "" when there is no such slot.
    std::string queueSlotKind(int i) const;
    void setQueueSlotKind(int i, const std::string& kind);

    // --- board (neighbour cache and the rules' view of this controller) ---
    void prepareBoard();
    void publishBoard();
    bool checkIfOnHolder(const SpriteRef& checkSp) const;
    void destroyList(const BallList& list);
    // The landing of the shot that has just arrived: what it takes with it leaves the board.
    LandingResult resolveShotLanding();

    // What the board rules ask of the controller.
    void inventarBallSelectEx(const std::string& kind) override;
    void startSequence(const std::string& name, int arg) override;
    void addGotScores(int points) override;
    SceneObject* instantiateTemplate(const std::string& fieldName) override;
    void removeShakingComponent(Sprite& ball) override;

    // Timed sequences.
    Sequence burstBubbles(int num);
    Sequence onLevelComplete();
    // Plays a sound effect of the game once.
    void playSound(const std::string& name, float volume = 1.0f);

    // --- play state (see the set-up for what each run resets) ---
    bool gameLost = true;
    bool inventarMode = false;
    bool paused = false;
    bool scrolling = false;
    bool shooting = false;
    bool targeting = false;
    bool drawnFrozen = false;
    bool resumedMove = false;
    bool isUnderBook = false;
    bool firstTimeStarting = true;
    int counter = 0;
    int ballsCounter = 0;
    int buildIndexInventar = 1;
    int newRowCounter = 0;
    int newRawInterval = 0, useRawInterval = 0;
    float holdTimeForFreezeMouse = 1.5f;
    float timeMouseFrozen = 0.4f;
    float lastMoved = 0, resumeMoveDetectAtTime = 0;
    Vec3 lastPos, resumeMove, frozenMove;
    float startsCurrentTiming = 0;
    int currentHintIndex = 0;
    bool isTutorialOn = false;

    std::vector<std::string> typePicks;
    std::vector<std::string> inventarTypes, inventarTypesCount;
    std::vector<Ref<SceneObject>> hideOnMenu;
    std::unique_ptr<Stage> stage;

    // Named scene objects, found and wrapped on the first run.
    SpriteRef areYouSureBackground, youLooseTitle, menuButton, replayButton, closeBtn, pauseBtn, bookBtn,
        startBtn, hideBtn, undoBtn, pauseScreen;
    Ref<SceneObject> hintsHolder, topStuff, bookEffect, fireEffect;
    bool tablesBuilt = false;
    std::array<std::pair<float, float>, 54> starsTimings{};

    MainProjectScene sceneData;
    std::unique_ptr<AutoAimer> aimer;
    std::unique_ptr<BallTween> ballTween;
    Ref<SceneObject> pathLine, laserObj;
    std::vector<Ref<SceneObject>> waterLasers;
    std::string lineTexture = "aim_line", lineTexture2 = "aim_line_end";
    // The points of the last shot's flight path (for tools and tests).
    std::vector<Vec3> lastPath;
    // Where populateLevel draws its integers in [lo, hi); the rules' stream unless a test injects draws.
    std::function<int(int lo, int hi)> drawRange;
    // Whether the last reading found a usable level.
    bool levelReadOk = false;

private:
    void dressWorld();
    void findNamedObjects();
    void buildTables();
    void leaveForLevelSelection(const std::string& why);
    bool firstRunFoundObjects_ = false;
};

} // namespace bg

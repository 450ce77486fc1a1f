// main_project.hpp -- the game-scene controller: reads the level, sets the scene up and runs play.
// Its work is split by concern over several files of play/ (level file, set-up, ...).
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/component.hpp"
#include "engine/sequence.hpp"
#include "play/auto_aimer.hpp"
#include "play/ball_tween.hpp"
#include "play/board_state.hpp"
#include "play/landing.hpp"
#include "play/level_count.hpp"
#include "play/live_trace.hpp"
#include "play/shot_state.hpp"
#include "play/statics.hpp"
#include "play/tutorial_steps.hpp"
#include "presentation/focus_ring.hpp"
#include "presentation/sprite.hpp"

namespace bg {

class TutorialHintBoxes;
class MainProject;

// Scene data that the game scene gives its controller: templates by role, looked up by name.
struct MainProjectScene {
    std::array<std::string, 6> backgroundTemplates{"Background1", "Background2", "Background3",
                                                   "Background4", "Background5", "Background6"};
    std::array<std::string, 6> musicTemplates{"Music1", "Music2", "Music3", "Music4", "Music5", "Music6"};
    std::string fireballEffect = "fireballEffect";
    std::string bottleTemplate = "bottle";
    std::string youLooseSoundTemplate = "youLooseSound";
    // Where the fairy stands in play: taken from the scene when the controller starts.
    Vec3 fairyHome{580, 110, 4};
    // Attaches the level-3 tutorial to the controller's object (the screens supply it); none: no tutorial.
    std::function<TutorialSteps*(SceneObject& object, MainProject& controller)> attachTutorial;
    // The player's sound and music switches (`music` false: the sound effects), which the screens keep in the
    // save; none: the pause panel's switches show "on" and do nothing.
    std::function<bool(bool music)> switchOn;
    std::function<void(bool music, bool on)> setSwitch;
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
    // Reads level `levelSelected` (or the file set by setLevelFileOverride). False when the level could not
    // be used (missing file, bad element): the reason is logged and the board is left empty.
    bool readLevelFile();
    void populateLevel();
    SpriteRef addBall(const std::string& ballType, int xPos, int yPos);
    static std::string getElementAt(int xPos, int yPos, const std::vector<std::string>& list);
    static void setElement(int xPos, int yPos, const std::string& type, std::vector<std::string>& list);
    // The text of level n: the file under data/levels, or the override.
    std::string levelFilePath(int level) const;
    static void setLevelFileOverride(std::string path) { levelFileOverride() = std::move(path); }
    static std::string& levelFileOverride();
    // The world (1-6) that dresses a level, 0 for none.
    static int worldOfLevel(int level);
    // The level whose score target is a bottle that drains a point a second.
    static constexpr int kBottleLevel = 53;

    // --- launcher ---
    SpriteRef newShootBall();
    SpriteRef newShootBall(const std::string& type);
    SpriteRef newShootBall(const std::string& type, bool mainShootingBall, std::string newName);
    // Shows a kind in the fairy's "bubble" slot (the next ball).
    void setBubble(const std::string& kind);
    std::string bubbleKind() const;

    // --- shot cycle ---
    // The trace of the launcher ball aimed at `target` on the board as it stands (its ball touched noted in
    // `lastBallTouch` for the scenario's result); the shot that asked keeps what it needs of it.
    GamePlayUtils::LiveTrace traceAim(const Vec3& target, bool forDrawingLines);
    std::vector<Vec3> getProjecPath(const Vec3& target, bool forDrawingLines);
    // The lowest elevation an aim may take, in degrees above the horizontal: from there up, the walls' zigzag
    // reaches the top within the path's 100 points on every stage height (1024 to 1708; 1.35 degrees is
    // the least that does, the rest is room for whole-unit aims).
    static constexpr float AIM_MIN_ELEVATION = 1.5f;
    // An aim point flatter than that, raised to it on its own side; any other point as it is. Every aim
    // goes through it: the line of a drag or of the keys, what the auto-aim records, and the release.
    Vec3 clampAim(const Vec3& target) const;
    // The aim line's path for an aim point, at the clamp when flatter; and the aim recorded for the auto-aim.
    std::vector<Vec3> aimPath(const Vec3& aim);
    void recordAim(const Vec3& aim);
    void drawLines(const std::vector<Vec3>& points, bool confirmed);
    void destroyLines();
    void onBallFinished();
    // The release of a shot at `target`, whoever aimed it (a drag lifted, the keys' or a pad's shot): the
    // auto-aim, the flight or the beams. False when nothing flies (at or below the launcher, no ball, an
    // aim that would not fly).
    bool releaseShot(const Vec3& target);
    // Stops a drag in progress (a pause, a loss, the panel or the quit dialog covers the board).
    void cancelDrag();
    // Counted balls are gone ("puzzle1", "arcade") or every holder is covered ("puzzle2").
    bool isLevelWon() const;
    bool isCompletedPuzzle2() const;
    // The beams play out what their traces met: the laser's balls, the water beams' burning balls.
    Sequence laserShot(BallList victims);
    Sequence waterLaserShot(BallList doused);
    // One water beam; the burning balls its trace meets are appended to `doused`.
    SceneObject* makeWaterLaser(Vec3 touchPoint, float extraDegrees, BallList& doused);

    // --- keys and pads (keys_and_pad.cpp) ---
    // The back key: over the quit dialog it answers "no", on a paused level it resumes, else it pauses.
    void onBackKey();
    // The focus between the buttons that a tap would reach now, and the board: moves it, presses the
    // focused button, draws the ring. True when a key pressed a button this frame.
    bool updateFocusKeys();
    // The keys' and the pad's aim: turns it, draws its line and shoots through releaseShot.
    void updateKeyAim();
    // The whole-number point the key aim aims at: where the ray from the launcher at keyAimAngle leaves the
    // stage (a point a finger could touch, so a drag there aims the same).
    Vec3 keyAimPoint() const;
    // Degrees a frame (the game runs at 30): a held key's turn, and the fine turn (Shift, a pad's shoulder).
    // A pad's stick turns up to the coarse rate, by its tilt.
    static constexpr float KEY_TURN_STEP = 2.5f, KEY_FINE_TURN_STEP = 0.25f;
    // The aim's range, degrees from the right: 90 is straight up.
    static constexpr float KEY_AIM_MIN = 10.0f, KEY_AIM_MAX = 170.0f;
    // The aim of the keys and the pad; straight up at the level's start, kept between shots.
    float keyAimAngle = 90.0f;
    // The keys or a pad aim now: their line shows whenever a ball is ready.
    bool keyAiming = false;
    FocusRing focus;

    // --- special balls (markers.cpp) ---
    // Dresses a launcher ball with the look of its kind: the markers of a bomb, sweeper or water laser, the
    // spin of a chameleon or fireball, the fireball's flame; whatever it wore before is taken off first.
    void checkEffect(const SpriteRef& sp);
    void addToHideOnMenu(SceneObject* effect) override;
    // Takes an object out of hideOnMenu (and drops the entries of objects already gone).
    void removeFromHideOnMenu(SceneObject* effect);

    // --- ball supply ---
    Sequence generateNewBall();
    Sequence scrollDown(int rowLength);
    std::string getNewType();
    // The shots between two rows in force with `ballCount` entries in `balls`.
    int rowIntervalFor(int ballCount) const;
    void shiftPositions();
    // The kind a queue slot "useBall<i>" shows, "" when there is no such slot.
    std::string queueSlotKind(int i) const;
    void setQueueSlotKind(int i, const std::string& kind);

    // --- board (neighbour cache and the rules' view of this controller) ---
    void prepareBoard();
    void publishBoard();
    bool checkIfOnHolder(const SpriteRef& checkSp) const;
    void destroyList(const BallList& list);
    // The landing of the shot that has just arrived, having touched `touched` (its trace's): what it takes
    // with it leaves the board.
    LandingResult resolveShotLanding(const SpriteRef& touched);

    // What the board rules ask of the controller.
    void inventarBallSelectEx(const std::string& kind) override;
    // A collected special: the queue's in puzzle levels; in arcade levels the fairy's next throw (see
    // bubbleHoldsSpecial).
    void collectSpecial(const std::string& kind) override;
    void collectForNextThrow(const std::string& kind);
    void scoreTargetReached() override;
    void ballsBurst(int entries) override;
    // The level is won: the level-complete sequence begins, once a level (a second win in the same landing,
    // or a win after a loss, ends nothing again).
    void winLevel();
    void addGotScores(int points) override;
    SceneObject* instantiateTemplate(const std::string& fieldName) override;
    void removeShakingComponent(Sprite& ball) override;
    void ballsLeaving(const BallList& list) override;

    // --- the look of balls leaving (burst_fx.cpp): pops, points, a cheer; all drawn from the cosmetic stream
    // --- A ball of `kind` pops at `at`: a ring and a few sparks in its colour.
    void popBall(const std::string& kind, Vec3 at);
    // "+points" rising and fading at `at`.
    void floatScore(int points, Vec3 at);
    // A big group: a word over the board, sparkles, the fairy cheering.
    void cheerGroup(int groupSize);
    // The win's moment: the banner, the last balls' pops, sparkles, the fairy.
    void celebrateWin();
    // The word a group of this size earns, "" for a group too small to cheer.
    static std::string cheerWord(int groupSize);

    // Timed sequences.
    Sequence burstBubbles(int num);
    Sequence onLevelComplete();
    // Plays a sound effect of the game once.
    void playSound(const std::string& name, float volume = 1.0f);

    // --- outcome: score, stars and the timer bottle (stars_timing.cpp, outcome.cpp, bottle.cpp) ---
    // The level has been won (the level-complete sequence has begun) or lost: nothing may end it again.
    bool levelEnded() const { return levelWon || gameLost; }
    // Records the win in the saved progress (recordWin), at the win and again when its points grow.
    void recordTheWin();
    // This level's win has been recorded at least once.
    bool winRecorded = false;
    // Fills starsTimings (first run).
    void buildStarsTimings();
    // Stars for a level finished after `elapsed` seconds; 0 for a level without a row.
    static int starsFor(int level, float elapsed);
    // Rates the win that has just happened: gotStars by the time since the level's clock started.
    void rateWin();
    void checkForBottle();
    void TimerUpdate();
    // The bottle's number, holder and image back to half full (a replay).
    void resetBottle();
    // The image of the bottle for a bottle count.
    static const char* bottleImageFor(int count);
    Ref<SceneObject> bottle, bottlePercentHolder;
    Ref<SpriteRenderer> bottleSprite;
    Ref<TextMesh> bottleText;

    // --- overlays: pause, lose screen, quit dialog, replay (overlays.cpp, replay.cpp, button_taps.cpp) ---
    void onPause();
    void onResume();
    void onLevelFailed();
    void onReplay();
    void onMenuClicked();
    void onClose();
    void onDontQuit();
    void onQuit();
    // The pause panel's sound and music switches.
    void onSoundToggle();
    void onMusicToggle();
    // Their pictures follow the settings.
    void showPauseSwitches();
    // The handlers above (and the bottle's) by name; false for another name.
    bool callOverlayHandler(const std::string& name);
    // A tap (press and release over the same button) on a button of whatever is showing: the quit
    // dialog, the pause panel, the lose screen or the bottom band. True when a handler ran.
    bool routeTap(const Vec3& point, const std::string& phase);
    // The scene's stand-ins for the overlays' animation clips, by clip name.
    void playClip(const std::string& objectName, const std::string& clip);
    // Fades a sprite with its subtree, the texts included, which the sprite fades leave alone.
    void fadeOverlay(const SpriteRef& sprite, bool in, float seconds, float delay = 0);
    // Slides the fairy's x alone (linear), from wherever she stands when the slide begins.
    void slideFairyX(float toX, float seconds, float delay = 0);
    // The quit dialog's backdrop catches every touch (only its own buttons answer).
    bool areYouSureHitBox = false;
    Ref<SceneObject> youLooseSoundInstance;
    std::vector<Ref<SceneObject>> currentHints;

    // --- inventory: the book, its stock and the ball queue (inventory.cpp, panel_taps.cpp) ---
    void onInventar();
    // Stock button k ("1" to "10") gives one ball to the queue.
    void inventarBallSelect(const std::string& k);
    // Queue slot s ("1" to "20") comes to the front.
    void useThisBalll(const std::string& s);
    void undoInventar();
    Sequence hideInventar();
    // Starts "hideInventar" unless a run of it is already closing the panel.
    void beginHideInventar();
    // The panel set-up of a puzzle level: the stock buttons' kinds and press handlers, and the counts.
    void prepareInventoryPanel();
    // The word under the panel where start will be, shown while exactly one ball is queued before play.
    void showStartNote(bool shown);
    // The inventory's and the hints' handlers by name, with their text argument; false for another name.
    bool callInventoryHandler(const std::string& name, const std::string& arg);
    // A press and release on a button that carries a PressHandler (the book, the panel, the hint pages).
    bool routePanelTap(const Vec3& point, const std::string& phase);
    // The buttons routePanelTap would answer now.
    std::vector<SceneObject*> panelButtonsNow();
    // Each stock entry's kind and what its label shows: a count, or "infinite".
    std::vector<std::pair<std::string, std::string>> stockCounts() const;
    Ref<TutorialSteps> tutorial;
    SelectorTemplates selectors;

    // --- hints: the level's title and its pages (hints.cpp) ---
    // The pages of level L (1 to LEVEL_COUNT) in showing order, by page number; empty for a level without
    // pages.
    static const std::vector<int>& hintPagesOf(int level);
    // Builds `hints` from the table and the scene's pages; sets currentHints (first run).
    void buildHints();
    Sequence showHint();
    Sequence onHintOk();
    // The OK control of the pages; ignored while a page is turning or once the pages are over.
    void beginHintOk();
    // The skip control: closes every page left at once, as the OK of the last page does (the same guards).
    void beginHintSkip();
    // Shows "k / n" beside the OK for page k of n (none for a single page), and the skip control while
    // more than this page is left.
    void showHintCounter(int page);
    // As if every page had been dismissed in an earlier run (a replay straight from the start).
    void treatHintsAsDismissed();
    // "HintGraphics" is still there (not yet destroyed).
    bool hintGraphicsExists() const;
    std::array<std::vector<Ref<SceneObject>>, LEVEL_COUNT> hints;
    SpriteRef title1, title2, title3;
    Ref<SceneObject> hintsDarkBackground;
    // The page-turn sound.
    std::string paperSwap = "page_turn";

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
    // Arcade levels deal no queue: a collected special goes into the fairy's hand for her next throw. One
    // collected while she holds another waits after it, and the dealt ball she held comes after them.
    bool bubbleHoldsSpecial = false;
    std::vector<std::string> specialsWaiting;
    std::string dealtWaiting;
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
    std::array<std::pair<float, float>, LEVEL_COUNT> starsTimings{};

    MainProjectScene sceneData;
    std::unique_ptr<AutoAimer> aimer;
    std::unique_ptr<BallTween> ballTween;
    Ref<SceneObject> pathLine, laserObj;
    std::vector<Ref<SceneObject>> waterLasers;
    std::string lineTexture = "aim_line", lineTexture2 = "aim_line_end";
    // The points of the last shot's flight path (for tools and tests).
    std::vector<Vec3> lastPath;
    // The board ball the latest trace (an aim line or a shot) met, none when none: reported in the
    // scenario's result; no rule reads it, the shot keeps its own trace.
    SpriteRef lastBallTouch;
    // Where populateLevel draws its integers in [lo, hi); the rules' stream unless a test injects draws.
    std::function<int(int lo, int hi)> drawRange;
    // Whether the last reading found a usable level.
    bool levelReadOk = false;

  private:
    void dressWorld();
    // "LEVEL n", or "MY LEVEL n" for a level of the player's own.
    void showLevelPlate(int level);
    void findNamedObjects();
    void buildTables();
    void leaveForLevelSelection(const std::string& why);
    bool firstRunFoundObjects_ = false;
    // The inventory's and hints' own state (inventory.cpp, panel_taps.cpp, hints.cpp).
    Ref<SceneObject> panelPressed_;
    std::vector<Ref<SceneObject>> panelButtons_; // the pressable buttons by name, as last found
    std::size_t panelButtonsAtCount_ = 0;        // the scene's object count then
    bool hintsDismissedBefore_ = false;
    // Where the balls of the last destroyList stood as they left (their centres), and whether a landing of a
    // shot is being resolved (it shows its own points, a burst's and a fall's).
    std::vector<Vec3> leavingAt_;
    bool resolvingLanding_ = false;
    // The board was a stop of the focus in the frame before.
    bool focusBoardBefore_ = false;
    // Pause: where the moved objects stood, put back by the resume.
    struct PausedPlaces {
        float fairyY = 0;
        Vec3 hints;
        float panelButtonsY[3] = {0, 0, 0};
    } pausedPlaces_;
    // The overlay buttons, wrapped once; the button a press began on.
    SpriteRef yesBtn_, noBtn_, resumeBtn_, pauseReplayBtn_, pauseMenuBtn_, pauseSoundBtn_, pauseMusicBtn_;
    // The overlays' and the band's buttons that a tap reaches now (button_taps.cpp).
    struct Tap {
        const SpriteRef* button;
        void (MainProject::*handler)();
    };
    std::vector<Tap> tapsNow();
    Ref<SceneObject> pressed_;
};

} // namespace bg

// create_screen.hpp -- the Create screen: the player's own level on the board's lattice, painted from a
// palette of every kind (a rubber, holders for "puzzle2"), with undo and redo; the level's type, stock or
// arcade settings; the live check's problems shown on the cells they concern; "Play" in the real game scene,
// "Prove" with the solver in the background, the line it found played back; the player's own levels; share
// codes.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "editor/draft_check.hpp"
#include "editor/level_draft.hpp"
#include "editor/own_levels.hpp"
#include "editor/prover.hpp"
#include "screens/screen_controller.hpp"

namespace bg {

// What the Create screen keeps while the game plays the level and comes back: the draft with its undo steps,
// the chosen tool, which own level it is, the last proof's answer.
struct CreateSession {
    editor::DraftEditor editor;
    std::string kind = "ball1"; // the palette's pick
    bool holderMode = false;    // paint holders of that colour
    bool rubber = false;
    int ownIndex = -1; // the own level being edited; -1 for one not kept yet
    std::optional<editor::ProofAnswer> answer;
    editor::LevelDraft answered; // the draft the answer is for
    std::string code;            // the last share code shown
    // A code handed in from outside (a link, the page's paste box), opened at the next frame.
    std::string pendingCode;
    // A note for the player when the screen opens.
    std::string message;
    // Why a link's code was refused: the screen opens on the share panel saying so.
    std::string linkRefused;
    // The level selected before a play of the draft, given back after it.
    int levelBefore = 1;
    bool returning = false;
    bool watched = false; // the play was the proof's line played back
    // What the screen hands to its next build at a new shape (a phone turned): the open panel, the own
    // levels' page and the proof going on, which carries on there.
    struct Held {
        bool held = false;
        std::string panel;
        int ownPage = 0;
        std::string shareCode, shareNote; // the share panel's words, set when it opened
        bool shareCopy = true;
        std::unique_ptr<editor::BackgroundProof> proof;
    } refit;
};
CreateSession& createSession();

class CreateScreen : public ScreenController {
  public:
    // The built-in level whose world dresses a level of the player's own (its first world's meadow).
    static constexpr int kHostLevel = 1;
    static constexpr int kOwnPageRows = 6;
    // The tray below the board: palette and buttons; painting happens above it.
    static constexpr float kTrayTop = 246;

    void start() override;
    void update() override;
    void onDestroy() override;
    // The screen is about to be built again at a new shape: what it has open is kept for the new build.
    void holdForRefit();

    // Opens a share code (a link's ?play=, a pasted text): on success the level becomes the draft, is kept
    // as an imported own level and, with `play`, starts in the game. False, with the player's message, for a
    // bad code.
    static bool openCode(const std::string& code, bool play, std::string& message);
    // A link's code at launch: the build index to start with, the game when the code opens (it plays the
    // level), the Create screen otherwise (it says what is wrong with the code).
    static int openLink(const std::string& code);
    // Writes the draft where the game reads it and marks the next game as a play of it. False (with the
    // reason) when it cannot be written.
    static bool preparePlay(const editor::LevelDraft& draft, const std::string& line, std::string& why);

    // What the screen shows, for the scenario runner's result.
    nlohmann::json report() const;

    // The handlers (also the scenario runner's editor actions).
    void onTool(const std::string& kind);
    void onType(const std::string& name);
    void onStockSet(const std::string& kindEqualsCount);
    void onStockTap(const std::string& kind);
    void onScoreTarget(int delta);
    void onRowInterval(int delta);
    // The next or the previous of the six worlds, round the ring.
    void onWorld(int delta);
    void onUndo();
    void onRedo();
    void onPlay();
    void onProve();
    void onProveCancel();
    void onWatchLine();
    void onShare();
    void onCopy();
    void onPaste();
    void onImport(const std::string& code);
    void onOwnLevels();
    void onOwnOpen(const std::string& index);
    void onOwnPage(int delta);
    void onKeep();
    void onNew();
    void onSettings();
    void onClosePanel();
    void onMainMenu();

  protected:
    std::vector<std::string> handlerNames() const override;
    void handle(const std::string& name, const std::string& arg) override;
    void onBackKey() override;
    void onPointer(const TouchPoint& stageReport, Vec3 stagePoint) override;
    std::string defaultFocus() const override { return "tryBtn"; }

  private:
    float stageH() const;
    void refresh();
    void refreshCells();
    void refreshPalette();
    void refreshSettings();
    void refreshProof();
    void refreshOwn();
    void openPanel(const std::string& name, bool pop = true);
    // The share panel open with a refused code's reason (the note over the board keeps to a short line).
    void showRefusal(const std::string& why);
    bool paintAt(Vec3 point);
    void edited();
    // Keeps the draft in the own levels (a new one is added), so its proof and results have a place.
    bool keepDraft(std::string& why);
    void loadOwn();
    void proofFinished();
    void setText(const std::string& object, const std::string& text);

    struct CellObjects {
        Ref<SceneObject> cell, ball, holder, problem;
    };
    std::vector<CellObjects> cells_;
    std::unique_ptr<editor::OwnLevels> own_;
    std::unique_ptr<editor::BackgroundProof> proof_;
    std::vector<editor::DraftProblem> problems_;
    std::string panel_; // the open panel's object name, "" for none
    int ownPage_ = 0;
    bool painting_ = false;
    int lastCell_ = -1;
    bool strokeTold_ = false;
};

} // namespace bg

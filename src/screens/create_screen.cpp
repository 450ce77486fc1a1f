// create_screen.cpp -- the Create screen's frame: the session kept across plays, the start and the frames,
// the status line and the panels opening over the board, the buttons' handlers by name, the draft kept in
// the own levels and a play of it in the game scene. Each panel has a file of its own: the board and its
// palette (create_board.cpp), the settings, the proof, sharing and the own levels; the scenario runner's
// view is create_report.cpp.
#include "screens/create_screen.hpp"

#include "base/utf8.hpp"
#include "editor/draft_xml.hpp"
#include "engine/engine.hpp"
#include "engine/notices.hpp"
#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "play/statics.hpp"
#include "prefs/prefs_file_system.hpp"
#include "prefs/secured_player_prefs.hpp"
#include "presentation/audio_manager.hpp"
#include "presentation/auto_fade.hpp"
#include "presentation/scene_numbers.hpp"
#include "presentation/screen_fx.hpp"
#include "screens/create_screen_parts.hpp"

namespace bg {

using namespace editor;
using namespace create_parts;

namespace {

// One file in the data folder, written anew by preparePlay() for every play.
constexpr const char* kPlayFile = "OwnLevelPlay.xml";
constexpr int kScoreStep = 500;

} // namespace

// The static is built on the first call and lives until the program ends, so the draft and its
// undo steps outlast each CreateScreen object.
CreateSession& createSession() {
    static CreateSession session;
    return session;
}

// Falls back to 1024 when the scene has no camera. The solver is given this same height, so it
// bears on proofs too.
float CreateScreen::stageH() const {
    return scene().camera() ? scene().camera()->height : 1024.0f;
}

// The order matters: the own levels are loaded before a result is recorded in them, the panels are
// hidden before a held one is opened again, and a refused link comes last so that its panel is the
// one left open.
void CreateScreen::start() {
    engine().targetFrameRate = 30;
    setUpQuitDialog();
    CreateSession& s = createSession();
    loadOwn();
    // Set by preparePlay() and cleared at once, so that a later build of the screen does not
    // record the same result again.
    if (s.returning) {
        s.returning = false;
        // Back from a play of the draft: its result goes with the own level.
        // A watched line is the solver's play, not the player's: only the player's own result is kept.
        if (own_ && s.ownIndex >= 0 && std::size_t(s.ownIndex) < own_->list().size() &&
            OwnLevelStatics::outcome != 0 && !s.watched) {
            std::string error;
            if (!own_->recordResult(std::size_t(s.ownIndex), OwnLevelStatics::outcome == 1,
                                    OwnLevelStatics::score, 0, error))
                postNotice(error);
        }
        if (OwnLevelStatics::outcome == 1 && !s.watched)
            postNotice("Won with " + std::to_string(OwnLevelStatics::score) + " points");
        // With this cleared, the next preparePlay() notes the selected level afresh before it puts
        // the host level in its place.
        OwnLevelStatics::playing = false;
        OwnLevelStatics::line.clear();
        SelectLevelStatics::levelSelected = s.levelBefore;
    }
    if (!s.message.empty()) {
        postNotice(s.message);
        s.message.clear();
    }
    for (const char* name : {"settingsPanel", "proofPanel", "sharePanel", "ownPanel", "panelBackdrop"})
        if (auto* o = scene().find(name)) o->setActive(false);
    refresh();
    // The page and the proof go back before openPanel(), because it refreshes the screen, and
    // without proof_ the panel would show no search running. The panel opens without the pop, as
    // it was already open before the rebuild.
    if (s.refit.held) {
        s.refit.held = false;
        ownPage_ = s.refit.ownPage;
        proof_ = std::move(s.refit.proof);
        if (!s.refit.panel.empty()) openPanel(s.refit.panel, false);
        // Opening the panel by name does not bring its words back, so the code, the note and the
        // copy button's state are set again afterwards.
        if (s.refit.panel == "sharePanel") {
            setText("shareCode", s.refit.shareCode);
            setText("shareNote", s.refit.shareNote);
            if (auto* o = scene().find("shareCopy")) o->setActive(s.refit.shareCopy);
        }
        s.refit.panel.clear();
    }
    if (!s.linkRefused.empty()) {
        showRefusal(s.linkRefused);
        s.linkRefused.clear();
    }
}

// Has to run before onDestroy(): moving the proof into the session leaves proof_ null, so the
// reset there has nothing to stop and the search carries on.
void CreateScreen::holdForRefit() {
    CreateSession& s = createSession();
    s.refit.held = true;
    s.refit.panel = panel_;
    s.refit.ownPage = ownPage_;
    s.refit.proof = std::move(proof_);
    // A missing object, or one without a TextMesh, gives an empty text.
    const auto text = [this](const char* name) {
        SceneObject* o = scene().find(name);
        auto* t = o ? o->getComponent<TextMesh>() : nullptr;
        return t ? t->text : std::string();
    };
    s.refit.shareCode = text("shareCode");
    s.refit.shareNote = text("shareNote");
    SceneObject* copy = scene().find("shareCopy");
    // A missing copy button counts as shown, the same as the default in Held.
    s.refit.shareCopy = !copy || copy->activeSelf();
}

void CreateScreen::onDestroy() {
    // A proof still running when the screen goes is called off (the thread is joined).
    proof_.reset();
}

void CreateScreen::loadOwn() {
    // Beside the save, and read-only with it while another copy of the game has the folder.
    own_ = std::make_unique<OwnLevels>(OwnLevels::besideTheSave());
    std::string error;
    // The store stays in own_ even when loading fails, so a test of own_ elsewhere says only that
    // the store exists. A failure without a reason passes silently.
    if (!own_->load(error) && !error.empty()) postNotice(error);
}

void CreateScreen::update() {
    ScreenController::update();
    CreateSession& s = createSession();
    // A code waits until the scene's fade is over. It is copied and cleared before the import, so
    // that the same code is not opened again on the next frame.
    if (!s.pendingCode.empty() && !AutoFade::isLoading()) {
        const std::string code = s.pendingCode;
        s.pendingCode.clear();
        onImport(code);
    }
    // The solver gets its frame first and is asked afterwards whether it is done. The end of a
    // proof calls for a full refresh, since the status line and own levels may change; until then
    // only the proof panel is redrawn, which spares a check of the draft each frame.
    if (proof_) {
        proof_->frame();
        if (proof_->done()) {
            proofFinished();
            refresh();
        } else {
            refreshProof();
        }
    }
}

// Does nothing when the object or its TextMesh is missing, so callers need not test for either.
void CreateScreen::setText(const std::string& object, const std::string& text) {
    if (auto* o = scene().find(object))
        if (auto* t = o->getComponent<TextMesh>()) t->text = text;
}

void CreateScreen::refresh() {
    // Checked anew before anything is drawn. The status line below reads this list, and onPlay()
    // and onProve() later rely on it to turn a faulty draft away.
    problems_ = checkDraft(createSession().editor.draft());
    refreshCells();
    refreshPalette();
    refreshSettings();
    refreshProof();
    refreshOwn();
    const CreateSession& s = createSession();
    // A dimmed button still takes taps; onUndo() and onRedo() do nothing when there is no step to
    // take.
    setAlpha(scene().find("undoBtn"), s.editor.canUndo() ? 1.0f : 0.45f);
    setAlpha(scene().find("redoBtn"), s.editor.canRedo() ? 1.0f : 0.45f);
    std::string status;
    const LevelDraft& d = s.editor.draft();
    // The first case that fits wins: the hint for an empty board, then problems, then a proof of
    // this very board, then the count. Three problems show the first one's text and " (+2 more)".
    if (d.ballCount() == 0 && d.holderCount() == 0)
        status = "Pick a kind below, then tap or drag on the board";
    else if (!problems_.empty())
        status = problems_.front().text +
                 (problems_.size() > 1 ? " (+" + std::to_string(problems_.size() - 1) + " more)" : "");
    else if (s.answer && s.answered.sameBoard(d))
        status = s.answer->status == ProofAnswer::Status::Winnable
                     ? "Winnable in " + std::to_string(s.answer->shots.size()) + " shots"
                     : "Not winnable";
    else
        status = std::string(levelTypeName(d.type)) + ": " + std::to_string(d.ballCount()) +
                 (d.ballCount() == 1 ? " ball" : " balls") + " - ready to prove";
    // One line across the top of the stage: a long sentence is cut short (the cells show where).
    if (status.size() > 64) status = validUtf8(status.substr(0, 61)) + "...";
    // A cut line is 61 bytes and three dots, which makes 64. The cut counts bytes and can fall
    // inside a multi-byte character, which is why the piece goes through validUtf8() first.
    setText("statusLine", status);
    // An empty board keeps the ordinary colour even when the check lists problems, because the
    // line then shows the hint and not a fault.
    if (auto* o = scene().find("statusLine"))
        if (auto* t = o->getComponent<TextMesh>())
            t->color = problems_.empty() || d.ballCount() + d.holderCount() == 0
                           ? Color{1.0f, 0.96f, 0.86f, 1}
                           : Color{1.0f, 0.62f, 0.55f, 1};
    // A stock or a setting at fault marks the settings button.
    bool settingsFault = false;
    for (const auto& p : problems_)
        if (p.place == DraftProblem::Place::Stock || p.place == DraftProblem::Place::Setting ||
            p.place == DraftProblem::Place::Level)
            settingsFault = true;
    if (auto* o = scene().find("settingsFault")) o->setActive(settingsFault);
}

// An empty name matches no panel, so it closes them all and hides the backdrop.
void CreateScreen::openPanel(const std::string& name, bool pop) {
    for (const char* p : {"settingsPanel", "proofPanel", "sharePanel", "ownPanel"})
        if (auto* o = scene().find(p)) o->setActive(name == p);
    if (auto* b = scene().find("panelBackdrop")) b->setActive(!name.empty());
    panel_ = name;
    // Ends a brush stroke in progress, so that it does not carry on once a panel opens or closes.
    painting_ = false;
    if (auto* o = scene().find(name); o && pop) fx::popIn(o, {1, 1, 1}, 0.3f, 0.85f);
    refresh();
}

// These names have to agree with the strings compared in handle(). A new button needs an entry in
// both places.
std::vector<std::string> CreateScreen::handlerNames() const {
    return {"onTool",        "onType",       "onStockSet", "onStockTap",      "onScoreMore", "onScoreLess",
            "onRowsMore",    "onRowsLess",   "onUndo",     "onRedo",          "onPlay",      "onProve",
            "onProveCancel", "onWatchLine",  "onShare",    "onCopy",          "onPaste",     "onImport",
            "onOwnLevels",   "onOwnOpen",    "onOwnNext",  "onOwnPrevious",   "onKeep",      "onNew",
            "onSettings",    "onClosePanel", "onMainMenu", "onPanelBackdrop", "onWorldMore", "onWorldLess"};
}

// Paired buttons share one method and differ in sign: "onScoreMore" passes 500 and "onScoreLess"
// -500. The argument reaches only the handlers that take one, and an unknown name does nothing.
void CreateScreen::handle(const std::string& name, const std::string& arg) {
    if (name == "onTool")
        onTool(arg);
    else if (name == "onType")
        onType(arg);
    else if (name == "onStockSet")
        onStockSet(arg);
    else if (name == "onStockTap")
        onStockTap(arg);
    else if (name == "onScoreMore")
        onScoreTarget(kScoreStep);
    else if (name == "onScoreLess")
        onScoreTarget(-kScoreStep);
    else if (name == "onRowsMore")
        onRowInterval(1);
    else if (name == "onRowsLess")
        onRowInterval(-1);
    else if (name == "onWorldMore")
        onWorld(1);
    else if (name == "onWorldLess")
        onWorld(-1);
    else if (name == "onUndo")
        onUndo();
    else if (name == "onRedo")
        onRedo();
    else if (name == "onPlay")
        onPlay();
    else if (name == "onProve")
        onProve();
    else if (name == "onProveCancel")
        onProveCancel();
    else if (name == "onWatchLine")
        onWatchLine();
    else if (name == "onShare")
        onShare();
    else if (name == "onCopy")
        onCopy();
    else if (name == "onPaste")
        onPaste();
    else if (name == "onImport")
        onImport(arg);
    else if (name == "onOwnLevels")
        onOwnLevels();
    else if (name == "onOwnOpen")
        onOwnOpen(arg);
    else if (name == "onOwnNext")
        onOwnPage(1);
    else if (name == "onOwnPrevious")
        onOwnPage(-1);
    else if (name == "onKeep")
        onKeep();
    else if (name == "onNew")
        onNew();
    else if (name == "onSettings")
        onSettings();
    else if (name == "onClosePanel")
        onClosePanel();
    else if (name == "onMainMenu")
        onMainMenu();
    // "onPanelBackdrop": a tap beside an open panel meets the backdrop and does nothing.
}

// Back works in two steps: the first press closes an open panel, which also cancels a running
// proof, and the next leaves for the menu.
void CreateScreen::onBackKey() {
    if (!panel_.empty())
        onClosePanel();
    else
        onMainMenu();
}

// Follows a change to the draft. A kept level is updated straight away, while a draft not kept yet
// lives only in the session. The proof's answer is left alone, so undoing back to the proven board
// shows it again.
void CreateScreen::edited() {
    CreateSession& s = createSession();
    if (own_ && s.ownIndex >= 0 && std::size_t(s.ownIndex) < own_->list().size()) {
        std::string error;
        if (!own_->update(std::size_t(s.ownIndex), s.editor.draft(), error)) postNotice(error);
    }
    refresh();
}

void CreateScreen::onUndo() {
    if (createSession().editor.undo()) edited();
}

void CreateScreen::onRedo() {
    if (createSession().editor.redo()) edited();
}

// True means the draft has an entry in the own levels. An existing entry is not written again
// here, since edited() keeps it up to date. False with an empty reason means there is no store.
bool CreateScreen::keepDraft(std::string& why) {
    CreateSession& s = createSession();
    if (!own_) return false;
    if (s.ownIndex >= 0 && std::size_t(s.ownIndex) < own_->list().size()) return true;
    const std::string name = "My level " + std::to_string(own_->list().size() + 1);
    if (!own_->add(name, s.editor.draft(), why)) return false;
    // Relies on add() putting the new level at the end of the list: with three levels already
    // there, the new one is "My level 4" at index 3.
    s.ownIndex = int(own_->list().size()) - 1;
    return true;
}

bool CreateScreen::preparePlay(const LevelDraft& draft, const std::string& line, std::string& why) {
    const std::string folder = SecuredPlayerPrefs::dataFolder();
    const std::string path = folder + "/" + kPlayFile;
    PrefsFileSystem& fs = SecuredPlayerPrefs::fileOperations();
    // The file is written before any shared state changes, so a failure leaves the selected level
    // and the last play's values as they were.
    if (!fs.makeFolders(folder, why) || !fs.writeFileSynced(path, toXml(draft), why)) return false;
    CreateSession& s = createSession();
    // If a play is already marked, levelSelected may hold the host level by now. Noting it again
    // would lose the level to be given back afterwards.
    if (!OwnLevelStatics::playing) s.levelBefore = SelectLevelStatics::levelSelected;
    OwnLevelStatics::playing = true;
    OwnLevelStatics::levelFile = path;
    OwnLevelStatics::line = line;
    // Counted from 1, with 0 for a draft not kept: index 2 becomes number 3.
    OwnLevelStatics::number = s.ownIndex >= 0 ? s.ownIndex + 1 : 0;
    OwnLevelStatics::world = draft.world;
    // Zero stands for no result yet. start() records nothing for it and takes 1 as a win.
    OwnLevelStatics::outcome = 0;
    OwnLevelStatics::score = OwnLevelStatics::stars = 0;
    s.watched = !line.empty();
    SelectLevelStatics::levelSelected = kHostLevel;
    s.returning = true;
    return true;
}

void CreateScreen::onPlay() {
    if (!problems_.empty()) {
        postNotice(problems_.front().text);
        return;
    }
    std::string why;
    // The result is not tested: a draft that cannot be kept is still played, only without an entry
    // for its result.
    keepDraft(why);
    if (!preparePlay(createSession().editor.draft(), "", why)) {
        postNotice("The level could not be written: " + why);
        return;
    }
    // The sound is cut only when the load is accepted, so a refused one leaves it playing.
    if (load(scenes::Game)) AudioManager::killCurrent();
}

void CreateScreen::onKeep() {
    std::string why;
    // On success keepDraft() has made sure that own_ exists and ownIndex is within the list, which
    // the lookup of the name depends on.
    if (keepDraft(why))
        postNotice("Kept as " + own_->list()[std::size_t(createSession().ownIndex)].name);
    else
        postNotice(why.empty() ? "The level could not be kept" : why);
    refresh();
}

void CreateScreen::onNew() {
    CreateSession& s = createSession();
    // A fresh editor drops the undo steps along with the draft. With the index at -1 the next keep
    // adds a new level, and the one edited before stays in the list untouched.
    s.editor = DraftEditor();
    s.ownIndex = -1;
    s.answer.reset();
    openPanel("");
}

void CreateScreen::onClosePanel() {
    // The cancelled search may go on for a few frames behind the closed panel, until update()
    // collects it.
    if (proof_) proof_->cancel();
    openPanel("");
}

// Nothing is saved on the way out: the session still holds the draft, and onDestroy() ends a
// running proof.
void CreateScreen::onMainMenu() {
    load(scenes::MainMenu);
}

} // namespace bg

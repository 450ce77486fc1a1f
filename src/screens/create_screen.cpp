#include "screens/create_screen.hpp"

#include <algorithm>
#include <cmath>

#include "base/log.hpp"
#include "base/utf8.hpp"
#include "board/kinds.hpp"
#include "editor/draft_xml.hpp"
#include "editor/share_code.hpp"
#include "engine/engine.hpp"
#include "engine/notices.hpp"
#include "engine/random.hpp"
#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "play/level_xml.hpp"
#include "play/main_project.hpp"
#include "play/statics.hpp"
#include "prefs/prefs_file_system.hpp"
#include "prefs/secured_player_prefs.hpp"
#include "presentation/audio_manager.hpp"
#include "presentation/auto_fade.hpp"
#include "presentation/press_handler.hpp"
#include "presentation/scene_numbers.hpp"
#include "presentation/screen_fx.hpp"

namespace bg {

using namespace editor;

CreateSession& createSession() {
    static CreateSession session;
    return session;
}

namespace {

constexpr const char* kPlayFile = "OwnLevelPlay.xml";
constexpr int kScoreStep = 500;

std::string cellName(const std::string& prefix, Cell c) {
    return prefix + std::to_string(c.y) + "_" + std::to_string(c.x);
}

// The stock's count of a kind, 0 when it has none; -1 for as many as wanted.
int stockOf(const LevelDraft& d, const std::string& kind) {
    for (const auto& e : d.stock)
        if (e.kind == kind) return e.infinite ? -1 : e.count;
    return 0;
}

bool dealt(const LevelDraft& d, const std::string& kind) {
    return std::find(d.arcade.deal.begin(), d.arcade.deal.end(), kind) != d.arcade.deal.end();
}

std::string placeName(DraftProblem::Place p) {
    switch (p) {
    case DraftProblem::Place::Ball:
        return "ball";
    case DraftProblem::Place::Holder:
        return "holder";
    case DraftProblem::Place::Stock:
        return "stock";
    case DraftProblem::Place::Setting:
        return "setting";
    case DraftProblem::Place::Level:
        return "level";
    }
    return "level";
}

std::string statusName(ProofAnswer::Status s) {
    switch (s) {
    case ProofAnswer::Status::Winnable:
        return "winnable";
    case ProofAnswer::Status::NotWinnable:
        return "not winnable";
    case ProofAnswer::Status::Refused:
        return "refused";
    case ProofAnswer::Status::Cancelled:
        return "cancelled";
    }
    return "refused";
}

// A difficulty in words, beside its figure.
std::string difficultyWords(int d) {
    if (d < 0) return "";
    const char* w = d < 25 ? "easy" : d < 50 ? "fair" : d < 75 ? "hard" : "very hard";
    return "Difficulty " + std::to_string(d) + " of 100 (" + w + ")";
}

std::string wrap(const std::string& code, std::size_t width) {
    std::string out;
    for (std::size_t i = 0; i < code.size(); i += width) {
        if (!out.empty()) out += '\n';
        out += code.substr(i, width);
    }
    return out;
}

void setSprite(SceneObject* o, const std::string& image) {
    if (!o) return;
    if (auto* sr = o->getComponent<SpriteRenderer>()) sr->setDefinition(image);
}

void setAlpha(SceneObject* o, float a) {
    if (!o) return;
    if (auto* sr = o->getComponent<SpriteRenderer>()) sr->color.a = a;
}

} // namespace

float CreateScreen::stageH() const {
    return scene().camera() ? scene().camera()->height : 1024.0f;
}

void CreateScreen::start() {
    engine().targetFrameRate = 30;
    setUpQuitDialog();
    CreateSession& s = createSession();
    loadOwn();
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
}

void CreateScreen::onDestroy() {
    // A proof still running when the screen goes is called off (the thread is joined).
    proof_.reset();
}

void CreateScreen::loadOwn() {
    own_ =
        std::make_unique<OwnLevels>(SecuredPlayerPrefs::fileOperations(), SecuredPlayerPrefs::dataFolder());
    std::string error;
    if (!own_->load(error) && !error.empty()) postNotice(error);
}

void CreateScreen::update() {
    ScreenController::update();
    CreateSession& s = createSession();
    if (!s.pendingCode.empty() && !AutoFade::isLoading()) {
        const std::string code = s.pendingCode;
        s.pendingCode.clear();
        onImport(code);
    }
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

void CreateScreen::proofFinished() {
    CreateSession& s = createSession();
    ProofAnswer a = proof_->answer();
    proof_.reset();
    debugLog("proof: " + statusName(a.status) + ", " + std::to_string(a.shots.size()) +
             " shots, difficulty " + std::to_string(a.difficulty));
    if (a.status == ProofAnswer::Status::Cancelled) {
        s.answer.reset();
        return;
    }
    s.answer = a;
    s.answered = s.editor.draft();
    if (own_ && s.ownIndex >= 0 && a.status != ProofAnswer::Status::Refused) {
        Proof p;
        p.status =
            a.status == ProofAnswer::Status::Winnable ? ProofStatus::Winnable : ProofStatus::NotWinnable;
        p.shots = int(a.shots.size());
        p.difficulty = a.difficulty;
        std::string error;
        if (!own_->setProof(std::size_t(s.ownIndex), s.answered, p, error)) postNotice(error);
    }
    playEffect(a.status == ProofAnswer::Status::Winnable ? "level_passed" : "button", 0.7f);
}

// ---- what the screen shows

void CreateScreen::setText(const std::string& object, const std::string& text) {
    if (auto* o = scene().find(object))
        if (auto* t = o->getComponent<TextMesh>()) t->text = text;
}

void CreateScreen::refresh() {
    problems_ = checkDraft(createSession().editor.draft());
    refreshCells();
    refreshPalette();
    refreshSettings();
    refreshProof();
    refreshOwn();
    const CreateSession& s = createSession();
    setAlpha(scene().find("undoBtn"), s.editor.canUndo() ? 1.0f : 0.45f);
    setAlpha(scene().find("redoBtn"), s.editor.canRedo() ? 1.0f : 0.45f);
    std::string status;
    const LevelDraft& d = s.editor.draft();
    if (d.ballCount() == 0 && d.holderCount() == 0)
        status = "Pick a kind below, then tap or drag on the board";
    else if (!problems_.empty())
        status = problems_.front().text +
                 (problems_.size() > 1 ? " (+" + std::to_string(problems_.size() - 1) + " more)" : "");
    // One line across the top of the stage: a long sentence is cut short (the cells show where).
    if (status.size() > 64)
        status = validUtf8(status.substr(0, 61)) + "...";
    else if (s.answer && s.answered == d)
        status = s.answer->status == ProofAnswer::Status::Winnable
                     ? "Winnable in " + std::to_string(s.answer->shots.size()) + " shots"
                     : "Not winnable";
    else
        status = std::string(levelTypeName(d.type)) + ": " + std::to_string(d.ballCount()) +
                 " balls - ready to prove";
    setText("statusLine", status);
    if (auto* o = scene().find("statusLine"))
        if (auto* t = o->getComponent<TextMesh>())
            t->color = problems_.empty() ? Color{1.0f, 0.96f, 0.86f, 1} : Color{1.0f, 0.62f, 0.55f, 1};
    // A stock or a setting at fault marks the settings button.
    bool settingsFault = false;
    for (const auto& p : problems_)
        if (p.place == DraftProblem::Place::Stock || p.place == DraftProblem::Place::Setting ||
            p.place == DraftProblem::Place::Level)
            settingsFault = true;
    if (auto* o = scene().find("settingsFault")) o->setActive(settingsFault);
}

void CreateScreen::refreshCells() {
    const LevelDraft& d = createSession().editor.draft();
    const float H = stageH();
    if (cells_.empty())
        for (int i = 0; i < kCells; ++i) {
            const Cell c = cellOfIndex(i);
            cells_.push_back({Ref<SceneObject>(scene().find(cellName("cell_", c))),
                              Ref<SceneObject>(scene().find(cellName("cellBall_", c))),
                              Ref<SceneObject>(scene().find(cellName("cellHolder_", c))),
                              Ref<SceneObject>(scene().find(cellName("cellProblem_", c)))});
        }
    for (int i = 0; i < kCells; ++i) {
        const Cell c = cellOfIndex(i);
        SceneObject* cell = cells_[std::size_t(i)].cell.get();
        if (!cell) continue;
        float x = 0, y = 0;
        cellCentre(c, d.type, H, x, y);
        cell->localPosition = {x, y, cell->localPosition.z};
        // An arcade level deals its first rows at random: they are no place to paint.
        const bool dealtRow = d.type == LevelType::Arcade && c.y <= kArcadeDealtRows;
        setAlpha(cell, dealtRow ? 0.25f : 1.0f);
        const std::string& ball = d.ballAt(c);
        if (auto* b = cells_[std::size_t(i)].ball.get()) {
            b->setActive(!ball.empty());
            if (!ball.empty()) setSprite(b, ball);
        }
        const std::string& holder = d.holderAt(c);
        if (auto* h = cells_[std::size_t(i)].holder.get()) {
            h->setActive(!holder.empty());
            if (!holder.empty()) setSprite(h, holder);
        }
        bool fault = false;
        for (const auto& p : problems_)
            if ((p.place == DraftProblem::Place::Ball || p.place == DraftProblem::Place::Holder) &&
                p.cell == c)
                fault = true;
        if (auto* f = cells_[std::size_t(i)].problem.get()) f->setActive(fault);
    }
    if (auto* veil = scene().find("dealtVeil")) {
        veil->setActive(d.type == LevelType::Arcade);
        float x = 0, top = 0, bottom = 0;
        cellCentre({1, 1}, d.type, H, x, top);
        cellCentre({1, kArcadeDealtRows}, d.type, H, x, bottom);
        veil->localPosition = {384, (top + bottom) * 0.5f, veil->localPosition.z};
    }
}

void CreateScreen::refreshPalette() {
    const CreateSession& s = createSession();
    const std::string picked = s.rubber ? "pal_rubber" : "pal_" + s.kind;
    if (auto* ring = scene().find("palPick"))
        if (auto* p = scene().find(picked)) ring->localPosition = {p->position().x, p->position().y, 2};
    if (auto* h = scene().find("palHolderOn")) h->setActive(s.holderMode && !s.rubber);
    // Holders are plain colours: the specials fade while the holder switch is on.
    for (const auto& k : paletteKinds())
        setAlpha(scene().find("pal_" + k), s.holderMode && !kinds::isPlainColour(k) ? 0.4f : 1.0f);
}

void CreateScreen::refreshSettings() {
    const LevelDraft& d = createSession().editor.draft();
    for (LevelType type : {LevelType::Puzzle1, LevelType::Puzzle2, LevelType::Arcade}) {
        if (auto* o = scene().find(std::string("type_") + levelTypeName(type)))
            if (auto* sr = o->getComponent<SpriteRenderer>())
                sr->color = type == d.type ? Color{1, 0.86f, 0.45f, 1} : Color{1, 1, 1, 0.55f};
    }
    const bool arcade = d.type == LevelType::Arcade;
    setText("stockTitle",
            arcade ? "Colours dealt: tap to add or take away" : "Stock: tap a kind for one more");
    for (const auto& k : paletteKinds()) {
        std::string label;
        float alpha = 1;
        if (arcade) {
            label = dealt(d, k) ? "dealt" : "";
            alpha = dealt(d, k) ? 1.0f : 0.45f;
        } else {
            const int n = stockOf(d, k);
            label = n < 0 ? "inf" : n == 0 ? "" : std::to_string(n);
            alpha = n == 0 ? 0.45f : 1.0f;
        }
        setText("stockCount_" + k, label);
        setAlpha(scene().find("stock_" + k), alpha);
    }
    bool stockFault = false;
    for (const auto& p : problems_)
        if (p.place == DraftProblem::Place::Stock || p.place == DraftProblem::Place::Setting)
            stockFault = true;
    setText("settingsProblem", stockFault ? [&] {
        for (const auto& p : problems_)
            if (p.place == DraftProblem::Place::Stock || p.place == DraftProblem::Place::Setting) return p.text;
        return std::string();
    }()
                                          : std::string());
    if (auto* o = scene().find("arcadeSettings")) o->setActive(arcade);
    setText("targetText", d.arcade.scoresRequired > 0
                              ? "Score to reach: " + std::to_string(d.arcade.scoresRequired)
                              : "Score to reach: none");
    setText("rowsText", d.arcade.rowInterval < 0
                            ? "New row: never"
                            : "New row every " + std::to_string(d.arcade.rowInterval) + " shots");
}

void CreateScreen::refreshProof() {
    const CreateSession& s = createSession();
    const bool running = proof_ != nullptr;
    const float progress = running ? std::clamp(proof_->progress(), 0.0f, 1.0f) : 1.0f;
    if (auto* bar = scene().find("proofBar")) {
        bar->localScale = {std::max(progress, 0.001f), 1, 1};
        bar->localPosition = {-220 + 220 * progress, bar->localPosition.y, bar->localPosition.z};
    }
    std::string line, detail;
    bool watch = false;
    if (running) {
        line = "Searching for a line... " + std::to_string(int(std::lround(progress * 100))) + "%";
        detail = "The game keeps playing while the solver works";
    } else if (s.answer && s.answered == s.editor.draft()) {
        const ProofAnswer& a = *s.answer;
        if (a.status == ProofAnswer::Status::Winnable) {
            line = "Winnable in " + std::to_string(a.shots.size()) + " shots";
            detail = difficultyWords(a.difficulty);
            if (a.firstAimTotal > 0)
                detail += "\n" + std::to_string(a.firstAimWins) + " of " + std::to_string(a.firstAimTotal) +
                          " first aims still win";
            watch = true;
        } else if (a.status == ProofAnswer::Status::NotWinnable) {
            line = "Not winnable";
            detail = a.message.empty() ? "No line of shots clears this board" : a.message;
        } else {
            line = "Cannot be proven";
            detail = a.message;
        }
    } else {
        line = "Proof called off";
    }
    setText("proofText", line);
    setText("proofDetail", detail);
    if (auto* o = scene().find("proofCancel")) o->setActive(running);
    if (auto* o = scene().find("proofWatch")) o->setActive(watch);
    if (auto* o = scene().find("proofClose")) o->setActive(!running);
}

void CreateScreen::refreshOwn() {
    const std::size_t n = own_ ? own_->list().size() : 0;
    setText("ownTitle", "Your levels (" + std::to_string(n) + " of " + std::to_string(kMaxOwnLevels) + ")");
    const int pages = std::max(1, int((n + kOwnPageRows - 1) / kOwnPageRows));
    ownPage_ = std::clamp(ownPage_, 0, pages - 1);
    for (int r = 0; r < kOwnPageRows; ++r) {
        const std::size_t i = std::size_t(ownPage_ * kOwnPageRows + r);
        SceneObject* row = scene().find("ownRow" + std::to_string(r + 1));
        if (!row) continue;
        row->setActive(i < n);
        if (i >= n) continue;
        const OwnLevel& l = own_->list()[i];
        if (auto* h = row->getComponent<PressHandler>()) h->arg = std::to_string(i);
        std::string proof =
            l.proven()
                ? (l.proof.status == ProofStatus::Winnable
                       ? "winnable in " + std::to_string(l.proof.shots) +
                             (l.proof.difficulty >= 0 ? ", difficulty " + std::to_string(l.proof.difficulty)
                                                      : "")
                       : "not winnable")
                : (l.imported ? "shared, not proven here" : "not proven");
        // The star times are the 54 levels': an own level's best is its score.
        std::string best = !l.best.played ? "not played"
                           : l.best.won   ? "best " + std::to_string(l.best.score) + " points"
                                          : "not won yet";
        const bool current = int(i) == createSession().ownIndex;
        setText("ownRowName" + std::to_string(r + 1), (current ? "> " : "") + l.name);
        setText("ownRowInfo" + std::to_string(r + 1), proof + " - " + best);
    }
    setText("ownPageText", std::to_string(ownPage_ + 1) + " / " + std::to_string(pages));
}

void CreateScreen::openPanel(const std::string& name) {
    for (const char* p : {"settingsPanel", "proofPanel", "sharePanel", "ownPanel"})
        if (auto* o = scene().find(p)) o->setActive(name == p);
    if (auto* b = scene().find("panelBackdrop")) b->setActive(!name.empty());
    panel_ = name;
    painting_ = false;
    if (auto* o = scene().find(name)) fx::popIn(o, {1, 1, 1}, 0.3f, 0.85f);
    refresh();
}

// ---- painting

void CreateScreen::onPointer(const TouchPoint& report, Vec3 point) {
    CreateSession& s = createSession();
    if (!panel_.empty()) {
        painting_ = false;
        return;
    }
    const std::string& phase = report.phase;
    if (phase == "begin") {
        // A finger that lands on the tray is the tray's (its buttons take it).
        if (point.y < kTrayTop) return;
        s.editor.beginStroke();
        painting_ = true;
        lastCell_ = -1;
        strokeTold_ = false;
        if (paintAt(point)) refresh();
    } else if (painting_ && (phase == "moved" || phase == "continue" || phase.empty())) {
        // A drag paints every cell it passes over: one step of undo for the whole stroke.
        if (paintAt(point)) refresh();
    } else if (painting_ && (phase == "end" || phase == "none")) {
        painting_ = false;
        s.editor.endStroke();
        edited();
    }
}

bool CreateScreen::paintAt(Vec3 point) {
    CreateSession& s = createSession();
    Cell c;
    if (point.y < kTrayTop || !cellAt(point.x, point.y, s.editor.draft().type, stageH(), c)) return false;
    const int index = cellIndex(c);
    if (index == lastCell_) return false;
    lastCell_ = index;
    bool changed = false;
    if (s.rubber)
        changed = s.editor.erase(c, Layer::Ball) || s.editor.erase(c, Layer::Holder);
    else if (s.holderMode)
        changed = s.editor.paint(c, s.kind, Layer::Holder);
    else
        changed = s.editor.paint(c, s.kind, Layer::Ball);
    if (!changed && s.holderMode && !s.rubber && s.editor.draft().type != LevelType::Puzzle2 &&
        !strokeTold_) {
        postNotice("Holders belong to \"puzzle2\" levels: choose that type in the settings");
        strokeTold_ = true;
    }
    if (changed) playEffect("button", 0.35f);
    return changed;
}

// ---- handlers

std::vector<std::string> CreateScreen::handlerNames() const {
    return {"onTool",        "onType",       "onStockSet", "onStockTap",     "onScoreMore", "onScoreLess",
            "onRowsMore",    "onRowsLess",   "onUndo",     "onRedo",         "onPlay",      "onProve",
            "onProveCancel", "onWatchLine",  "onShare",    "onCopy",         "onPaste",     "onImport",
            "onOwnLevels",   "onOwnOpen",    "onOwnNext",  "onOwnPrevious",  "onKeep",      "onNew",
            "onSettings",    "onClosePanel", "onMainMenu", "onPanelBackdrop"};
}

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

void CreateScreen::onBackKey() {
    if (!panel_.empty())
        onClosePanel();
    else
        onMainMenu();
}

void CreateScreen::onTool(const std::string& kind) {
    CreateSession& s = createSession();
    if (kind == "rubber") {
        s.rubber = true;
    } else if (kind == "holder") {
        s.rubber = false;
        s.holderMode = !s.holderMode;
        if (s.holderMode && !kinds::isPlainColour(s.kind)) s.kind = "ball1";
    } else if (kind.rfind("holder:", 0) == 0 && isPaletteKind(kind.substr(7))) {
        s.rubber = false;
        s.holderMode = true;
        s.kind = kind.substr(7);
    } else if (isPaletteKind(kind)) {
        if (s.holderMode && !kinds::isPlainColour(kind)) {
            postNotice("A holder takes a plain colour");
            return;
        }
        s.rubber = false;
        s.kind = kind;
    }
    refreshPalette();
}

void CreateScreen::edited() {
    CreateSession& s = createSession();
    if (own_ && s.ownIndex >= 0 && std::size_t(s.ownIndex) < own_->list().size()) {
        std::string error;
        if (!own_->update(std::size_t(s.ownIndex), s.editor.draft(), error)) postNotice(error);
    }
    refresh();
}

void CreateScreen::onType(const std::string& name) {
    const LevelType t = levelTypeOf(name);
    if (t == LevelType::Other) return;
    if (createSession().editor.setType(t)) edited();
}

void CreateScreen::onStockSet(const std::string& spec) {
    const auto eq = spec.find('=');
    if (eq == std::string::npos) return;
    const std::string kind = spec.substr(0, eq), count = spec.substr(eq + 1);
    std::vector<StockEntry> stock = createSession().editor.draft().stock;
    stock.erase(
        std::remove_if(stock.begin(), stock.end(), [&](const StockEntry& e) { return e.kind == kind; }),
        stock.end());
    if (count == "infinite") {
        stock.push_back({kind, 1, true});
    } else {
        int n = 0;
        if (!level_xml::parseInt(count.c_str(), n) || n < 0) return;
        if (n > 0) stock.push_back({kind, n, false});
    }
    // The book shows its entries in the palette's order.
    const auto& order = paletteKinds();
    std::stable_sort(stock.begin(), stock.end(), [&](const StockEntry& a, const StockEntry& b) {
        return std::find(order.begin(), order.end(), a.kind) < std::find(order.begin(), order.end(), b.kind);
    });
    if (createSession().editor.setStock(stock))
        edited();
    else
        postNotice("The book holds ten kinds, up to " + std::to_string(kMaxStockCount) + " of each");
}

void CreateScreen::onStockTap(const std::string& kind) {
    const LevelDraft& d = createSession().editor.draft();
    if (d.type == LevelType::Arcade) {
        ArcadeSettings a = d.arcade;
        auto it = std::find(a.deal.begin(), a.deal.end(), kind);
        if (it != a.deal.end())
            a.deal.erase(it);
        else
            a.deal.push_back(kind);
        if (createSession().editor.setArcade(a)) edited();
        return;
    }
    // One more each tap; after nine, as many as wanted; then none again.
    const int n = stockOf(d, kind);
    const std::string next = n < 0 ? "0" : n >= 9 ? "infinite" : std::to_string(n + 1);
    onStockSet(kind + "=" + next);
}

void CreateScreen::onScoreTarget(int delta) {
    ArcadeSettings a = createSession().editor.draft().arcade;
    a.scoresRequired = std::clamp(a.scoresRequired + delta, 0, kMaxScoresRequired);
    if (createSession().editor.setArcade(a)) edited();
}

void CreateScreen::onRowInterval(int delta) {
    ArcadeSettings a = createSession().editor.draft().arcade;
    // -1 (never) sits below 1: from never one more is every shot... but fewer is never.
    int v = a.rowInterval;
    if (delta > 0)
        v = v < 0 ? 1 : std::min(v + 1, kMaxRowInterval);
    else
        v = v <= 1 ? -1 : v - 1;
    a.rowInterval = v;
    if (createSession().editor.setArcade(a)) edited();
}

void CreateScreen::onUndo() {
    if (createSession().editor.undo()) edited();
}
void CreateScreen::onRedo() {
    if (createSession().editor.redo()) edited();
}

bool CreateScreen::keepDraft(std::string& why) {
    CreateSession& s = createSession();
    if (!own_) return false;
    if (s.ownIndex >= 0 && std::size_t(s.ownIndex) < own_->list().size()) return true;
    const std::string name = "My level " + std::to_string(own_->list().size() + 1);
    if (!own_->add(name, s.editor.draft(), why)) return false;
    s.ownIndex = int(own_->list().size()) - 1;
    return true;
}

bool CreateScreen::preparePlay(const LevelDraft& draft, const std::string& line, std::string& why) {
    const std::string folder = SecuredPlayerPrefs::dataFolder();
    const std::string path = folder + "/" + kPlayFile;
    PrefsFileSystem& fs = SecuredPlayerPrefs::fileOperations();
    if (!fs.makeFolders(folder, why) || !fs.writeFileSynced(path, toXml(draft), why)) return false;
    CreateSession& s = createSession();
    if (!OwnLevelStatics::playing) s.levelBefore = SelectLevelStatics::levelSelected;
    OwnLevelStatics::playing = true;
    OwnLevelStatics::levelFile = path;
    OwnLevelStatics::line = line;
    OwnLevelStatics::number = s.ownIndex >= 0 ? s.ownIndex + 1 : 0;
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
    keepDraft(why);
    if (!preparePlay(createSession().editor.draft(), "", why)) {
        postNotice("The level could not be written: " + why);
        return;
    }
    if (load(scenes::Game)) AudioManager::killCurrent();
}

void CreateScreen::onWatchLine() {
    const CreateSession& s = createSession();
    if (!s.answer || s.answer->status != ProofAnswer::Status::Winnable || !(s.answered == s.editor.draft())) {
        postNotice("Prove the level first: then its line can be watched");
        return;
    }
    std::string why;
    if (!preparePlay(s.editor.draft(), s.answer->scenario, why)) {
        postNotice("The level could not be written: " + why);
        return;
    }
    // An arcade board is dealt from the seed the line was found with.
    seedRandom(s.answer->seed);
    if (load(scenes::Game)) AudioManager::killCurrent();
}

void CreateScreen::onProve() {
    if (!problems_.empty()) {
        postNotice(problems_.front().text);
        return;
    }
    CreateSession& s = createSession();
    std::string why;
    if (!keepDraft(why) && !why.empty()) postNotice(why);
    s.answer.reset();
    ProverOptions options;
    options.stageHeight = stageH();
    proof_ = std::make_unique<BackgroundProof>(s.editor.draft(), options);
    openPanel("proofPanel");
}

void CreateScreen::onProveCancel() {
    if (proof_) proof_->cancel();
}

void CreateScreen::onShare() {
    CreateSession& s = createSession();
    s.code = encodeShareCode(s.editor.draft());
    setText("shareCode", wrap(s.code, 26));
    setText("shareNote", problems_.empty() ? "Copy it, or paste a code you were given"
                                           : "This level has problems still: " + problems_.front().text);
    openPanel("sharePanel");
}

void CreateScreen::onCopy() {
    const CreateSession& s = createSession();
    if (s.code.empty()) return;
    const bool ok = engine().platform().setClipboardText(s.code);
    setText("shareNote", ok ? "The code is copied" : "No clipboard here: write the code down");
    postNotice(ok ? "The code is copied" : "No clipboard here: write the code down");
}

void CreateScreen::onPaste() {
    const std::string text = engine().platform().clipboardText();
    // Where the game cannot read the clipboard itself (a browser's page), the page asks for the code and
    // hands it in through the session's pending code.
    if (text.empty()) {
        setText("shareNote", "Paste the code in the box");
        return;
    }
    onImport(text);
}

bool CreateScreen::openCode(const std::string& code, bool play, std::string& message) {
    const CodeRead read = decodeShareCode(code);
    if (!read.ok()) {
        message = read.message;
        return false;
    }
    CreateSession& s = createSession();
    s.editor.replace(read.draft);
    s.answer.reset();
    s.ownIndex = -1;
    OwnLevels own(SecuredPlayerPrefs::fileOperations(), SecuredPlayerPrefs::dataFolder());
    std::string error;
    own.load(error);
    error.clear();
    // A code opened again (a link tapped twice, the player's own level shared) is the level they have: it
    // opens with its proof and best, no second copy.
    std::size_t index = 0;
    bool added = false;
    if (own.importCode(code, error, &index, &added)) {
        s.ownIndex = int(index);
        if (!added) message = "You have this level already: " + own.list()[index].name;
    } else if (!error.empty()) {
        message = error;
    }
    if (play) {
        std::string why;
        if (!preparePlay(read.draft, "", why)) {
            message = "The level could not be written: " + why;
            return false;
        }
    }
    return true;
}

int CreateScreen::openLink(const std::string& code) {
    std::string message;
    if (openCode(code, true, message)) return scenes::Game;
    createSession().message = "This link's level cannot be opened: " + message;
    debugLog(createSession().message);
    return scenes::Create;
}

void CreateScreen::onImport(const std::string& code) {
    std::string message;
    if (!openCode(code, false, message)) {
        setText("shareNote", message);
        postNotice(message);
        debugLog("share code refused: " + message);
        return;
    }
    loadOwn();
    postNotice(message.empty() ? "Level imported - prove it to know it can be won" : message);
    setText("shareNote", "Imported");
    refresh();
}

void CreateScreen::onOwnLevels() {
    loadOwn();
    openPanel("ownPanel");
}

void CreateScreen::onOwnOpen(const std::string& index) {
    int i = -1;
    if (!own_ || !level_xml::parseInt(index.c_str(), i) || i < 0 || std::size_t(i) >= own_->list().size())
        return;
    CreateSession& s = createSession();
    s.editor = DraftEditor(own_->list()[std::size_t(i)].draft);
    s.ownIndex = i;
    s.answer.reset();
    openPanel("");
}

void CreateScreen::onOwnPage(int delta) {
    ownPage_ += delta;
    refreshOwn();
}

void CreateScreen::onKeep() {
    std::string why;
    if (keepDraft(why))
        postNotice("Kept as " + own_->list()[std::size_t(createSession().ownIndex)].name);
    else
        postNotice(why.empty() ? "The level could not be kept" : why);
    refresh();
}

void CreateScreen::onNew() {
    CreateSession& s = createSession();
    s.editor = DraftEditor();
    s.ownIndex = -1;
    s.answer.reset();
    openPanel("");
}

void CreateScreen::onSettings() {
    openPanel("settingsPanel");
}

void CreateScreen::onClosePanel() {
    if (proof_) proof_->cancel();
    openPanel("");
}

void CreateScreen::onMainMenu() {
    load(scenes::MainMenu);
}

// ---- the scenario runner's view

nlohmann::json CreateScreen::report() const {
    const CreateSession& s = createSession();
    const LevelDraft& d = s.editor.draft();
    nlohmann::json out;
    out["type"] = levelTypeName(d.type);
    out["xml"] = toXml(d);
    nlohmann::json balls = nlohmann::json::array(), holders = nlohmann::json::array();
    for (int i = 0; i < kCells; ++i) {
        const Cell c = cellOfIndex(i);
        if (!d.ballAt(c).empty()) balls.push_back({{"x", c.x}, {"y", c.y}, {"kind", d.ballAt(c)}});
        if (!d.holderAt(c).empty()) holders.push_back({{"x", c.x}, {"y", c.y}, {"kind", d.holderAt(c)}});
    }
    out["balls"] = balls;
    out["holders"] = holders;
    nlohmann::json stock = nlohmann::json::array();
    for (const auto& e : d.stock)
        stock.push_back(
            {{"kind", e.kind}, {"count", e.infinite ? nlohmann::json("infinite") : nlohmann::json(e.count)}});
    out["stock"] = stock;
    nlohmann::json problems = nlohmann::json::array();
    for (const auto& p : problems_) {
        nlohmann::json j = {{"place", placeName(p.place)}, {"text", p.text}};
        if (p.place == DraftProblem::Place::Ball || p.place == DraftProblem::Place::Holder) {
            j["x"] = p.cell.x;
            j["y"] = p.cell.y;
            // Where the screen marks it.
            const SceneObject* mark = scene().find(cellName("cellProblem_", p.cell));
            j["shown"] = mark && mark->activeInHierarchy();
        }
        if (p.place == DraftProblem::Place::Stock) j["index"] = p.index;
        if (p.place == DraftProblem::Place::Setting) j["setting"] = p.setting;
        problems.push_back(j);
    }
    out["problems"] = problems;
    out["tool"] = s.rubber ? "rubber" : (s.holderMode ? "holder:" : "") + s.kind;
    out["canUndo"] = s.editor.canUndo();
    out["canRedo"] = s.editor.canRedo();
    out["panel"] = panel_;
    nlohmann::json proof;
    proof["running"] = proof_ != nullptr;
    proof["progress"] = proof_ ? proof_->progress() : (s.answer ? 1.0f : 0.0f);
    proof["threaded"] = BackgroundProof::threaded();
    if (s.answer && s.answered == d) {
        const ProofAnswer& a = *s.answer;
        proof["status"] = statusName(a.status);
        proof["shots"] = a.shots.size();
        proof["difficulty"] = a.difficulty;
        proof["firstAimWins"] = a.firstAimWins;
        proof["firstAimTotal"] = a.firstAimTotal;
        proof["seed"] = a.seed;
        proof["message"] = a.message;
        // The line as the runner's actions, so that a player's play of it can be scripted.
        const auto line = nlohmann::json::parse(a.scenario, nullptr, false);
        proof["line"] =
            line.is_object() && line.contains("actions") ? line["actions"] : nlohmann::json::array();
    } else {
        proof["status"] = proof_ ? "running" : "none";
    }
    out["proof"] = proof;
    out["code"] = s.code;
    out["ownIndex"] = s.ownIndex;
    nlohmann::json own = nlohmann::json::array();
    if (own_)
        for (const auto& l : own_->list())
            own.push_back({{"name", l.name},
                           {"proof", proofName(l.proven() ? l.proof.status : ProofStatus::Unproven)},
                           {"shots", l.proof.shots},
                           {"difficulty", l.proof.difficulty},
                           {"imported", l.imported},
                           {"played", l.best.played},
                           {"won", l.best.won},
                           {"score", l.best.score},
                           {"stars", l.best.stars}});
    out["own"] = own;
    return out;
}

} // namespace bg

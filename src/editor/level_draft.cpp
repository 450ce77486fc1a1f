// level_draft.cpp -- the draft's lattice, palette and undoable edits.
#include "editor/level_draft.hpp"

#include <cmath>

#include "board/kinds.hpp"
#include "board/lattice.hpp"

namespace bg::editor {

// The row is tested before its width is asked for. Column 9 exists in odd rows only: (9, 1) is on
// the lattice, (9, 2) is not.
bool onLattice(Cell c) {
    return c.y >= 1 && c.y <= kRows && c.x >= 1 && c.x <= rowWidth(c.y);
}

int cellIndex(Cell c) {
    if (!onLattice(c)) return -1;
    // Rows 1 to y - 1: as many of 9 as odd rows among them, the rest of 8.
    const int above = c.y - 1;
    // Rounds up because row 1 is odd. For (3, 4) there are 3 rows above, 2 of them odd, so the
    // index is 2 * 9 + 1 * 8 + 2 = 28.
    const int odd = (above + 1) / 2;
    return odd * 9 + (above - odd) * 8 + (c.x - 1);
}

Cell cellOfIndex(int index) {
    // {0, 0} is off the lattice, so cellIndex turns it back into -1. The check also keeps the loop
    // below within kRows.
    if (index < 0 || index >= kCells) return {0, 0};
    int y = 1;
    while (index >= rowWidth(y)) {
        index -= rowWidth(y);
        ++y;
    }
    return {index + 1, y};
}

void cellCentre(Cell c, LevelType type, float stageHeight, float& x, float& y) {
    // The level file's placement: y on the file's pitch, or on the generated rows (from the sprite's height)
    // for an arcade level.
    x = lattice::fileX(c.x, c.y);
    y = type == LevelType::Arcade ? lattice::generatedRowY(c.y, stageHeight)
                                  : lattice::fileRowY(c.y, stageHeight);
}

// Measures against the centres cellCentre gives, so a tap finds the cell where it is painted.
// `out` is left untouched when nothing is found.
bool cellAt(float x, float y, LevelType type, float stageHeight, Cell& out) {
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    float best = 0;
    bool found = false;
    for (int i = 0; i < kCells; ++i) {
        const Cell c = cellOfIndex(i);
        float cx = 0, cy = 0;
        cellCentre(c, type, stageHeight, cx, cy);
        const float d = (cx - x) * (cx - x) + (cy - y) * (cy - y);
        // Compares squared distances, so no root is needed: the limit is 1560.25, which a point 30
        // across and 20 up (1300) meets and one 30 by 30 away (1800) does not. On a tie the cell
        // with the lower index stays.
        if (d <= 39.5f * 39.5f && (!found || d < best)) {
            best = d;
            out = c;
            found = true;
        }
    }
    return found;
}

const std::vector<std::string>& paletteKinds() {
    static const std::vector<std::string> kinds = [] {
        std::vector<std::string> k;
        for (int i = 1; i <= 18; ++i)
            k.push_back("ball" + std::to_string(i));
        return k;
    }();
    return kinds;
}

// An exact match: neither "" nor "ball01" is a palette kind, so a cell cannot be emptied by
// painting it with "".
bool isPaletteKind(const std::string& kind) {
    for (const auto& k : paletteKinds())
        if (k == kind) return true;
    return false;
}

// Returns a reference, so the empty text for a cell off the lattice is static and outlives the
// call.
const std::string& LevelDraft::ballAt(Cell c) const {
    static const std::string none;
    const int i = cellIndex(c);
    return i < 0 ? none : balls[std::size_t(i)];
}

const std::string& LevelDraft::holderAt(Cell c) const {
    static const std::string none;
    const int i = cellIndex(c);
    return i < 0 ? none : holders[std::size_t(i)];
}

int LevelDraft::ballCount() const {
    int n = 0;
    for (const auto& b : balls)
        n += !b.empty();
    return n;
}

int LevelDraft::holderCount() const {
    int n = 0;
    for (const auto& h : holders)
        n += !h.empty();
    return n;
}

std::string cleanNote(const std::string& text) {
    std::string out;
    for (char ch : text) {
        const unsigned char u = static_cast<unsigned char>(ch);
        // Comes before the dash test, so a line break or a tab counts as a space there.
        if (u < 0x20 || u == 0x7f) ch = ' ';                          // one line of text
        // Keeps the first dash of a run: "a---b" becomes "a-b".
        if (ch == '-' && !out.empty() && out.back() == '-') continue; // "--" ends a comment
        if (out.size() >= kMaxNoteBytes) break;
        out += ch;
    }
    // A trailing "-" would meet the comment's closing "-->"; a cut may also leave half a UTF-8 character.
    while (!out.empty() && (out.back() == '-' || out.back() == ' '))
        out.pop_back();
    while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80)
        out.pop_back();
    if (!out.empty() && (static_cast<unsigned char>(out.back()) & 0x80)) out.pop_back();
    while (!out.empty() && out.front() == ' ')
        out.erase(out.begin());
    return out;
}

// --- the edits ---

bool DraftEditor::commit(const LevelDraft& next) {
    // An edit that changes nothing leaves both histories alone, so it costs no undo step and keeps
    // what can be redone.
    if (next == draft_) return false;
    // In a stroke only the first change saves the draft as it was. A drag over five cells saves
    // once and replaces the draft five times, so one undo takes all five back.
    if (!inStroke_ || !strokeRecorded_) {
        undo_.push_back(draft_);
        if (undo_.size() > kMaxSteps) undo_.erase(undo_.begin());
        strokeRecorded_ = inStroke_;
    }
    // The undone drafts followed from the state being replaced, so they cannot be redone after a
    // new change.
    redo_.clear();
    draft_ = next;
    return true;
}

bool DraftEditor::paint(Cell c, const std::string& kind, Layer layer) {
    const int i = cellIndex(c);
    if (i < 0 || !isPaletteKind(kind)) return false;
    if (layer == Layer::Holder && draft_.type != LevelType::Puzzle2) return false;
    LevelDraft next = draft_;
    (layer == Layer::Ball ? next.balls : next.holders)[std::size_t(i)] = kind;
    return commit(next);
}

// Unlike paint, takes a holder away in a level of any type: setType keeps the holders, and
// checkDraft reports them outside a puzzle2 level.
bool DraftEditor::erase(Cell c, Layer layer) {
    const int i = cellIndex(c);
    if (i < 0) return false;
    LevelDraft next = draft_;
    (layer == Layer::Ball ? next.balls : next.holders)[std::size_t(i)].clear();
    return commit(next);
}

// Keeps the stock, holders and arcade settings, so switching back finds them as they were.
bool DraftEditor::setType(LevelType t) {
    LevelDraft next = draft_;
    next.type = t;
    return commit(next);
}

// A kind listed twice or an empty stock passes here; checkDraft reports both.
bool DraftEditor::setStock(const std::vector<StockEntry>& stock) {
    if (stock.size() > std::size_t(kMaxStockEntries)) return false;
    for (const auto& s : stock)
        if (!isPaletteKind(s.kind) || s.count < 0 || s.count > kMaxStockCount) return false;
    LevelDraft next = draft_;
    next.stock = stock;
    for (auto& s : next.stock)
        if (s.infinite) s.count = 0;
    return commit(next);
}

// The deal needs at least one kind, while an empty launcherDeal means there is none. One bad value
// refuses the whole change.
bool DraftEditor::setArcade(const ArcadeSettings& settings) {
    if (settings.deal.empty() || settings.deal.size() > std::size_t(kMaxDealKinds) ||
        settings.launcherDeal.size() > std::size_t(kMaxDealKinds))
        return false;
    for (const auto* deal : {&settings.deal, &settings.launcherDeal})
        for (const auto& k : *deal)
            if (!isPaletteKind(k)) return false;
    if (settings.scoresRequired < 0 || settings.scoresRequired > kMaxScoresRequired) return false;
    if (settings.rowInterval != -1 && (settings.rowInterval < 1 || settings.rowInterval > kMaxRowInterval))
        return false;
    LevelDraft next = draft_;
    next.arcade = settings;
    return commit(next);
}

bool DraftEditor::setNote(const std::string& note) {
    LevelDraft next = draft_;
    next.note = cleanNote(note);
    return commit(next);
}

// Compares a copy of the other draft moved to this world, so everything else still counts, the
// note included.
bool LevelDraft::sameBoard(const LevelDraft& o) const {
    LevelDraft here = o;
    here.world = world;
    return here == *this;
}

bool DraftEditor::setWorld(int world) {
    if (world < 1 || world > kWorlds) return false;
    LevelDraft next = draft_;
    next.world = world;
    return commit(next);
}

// Checks nothing in the draft it is given, unlike the setters above.
bool DraftEditor::replace(const LevelDraft& d) {
    return commit(d);
}

// Saves nothing by itself, so a stroke that changes no cell leaves no undo step.
void DraftEditor::beginStroke() {
    inStroke_ = true;
    strokeRecorded_ = false;
}

void DraftEditor::endStroke() {
    inStroke_ = false;
    strokeRecorded_ = false;
}

bool DraftEditor::undo() {
    if (undo_.empty()) return false;
    redo_.push_back(draft_);
    draft_ = undo_.back();
    undo_.pop_back();
    // After an undo in the middle of a stroke the next change must save a step of its own, or it
    // could not be undone.
    strokeRecorded_ = false;
    return true;
}

bool DraftEditor::redo() {
    if (redo_.empty()) return false;
    // Needs no limit: undo and redo only move steps between the two lists, and commit empties
    // redo_, so together they never hold more than kMaxSteps.
    undo_.push_back(draft_);
    draft_ = redo_.back();
    redo_.pop_back();
    strokeRecorded_ = false;
    return true;
}

} // namespace bg::editor

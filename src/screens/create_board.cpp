// create_board.cpp -- the Create screen's board and palette: the lattice's cells with their balls, holders
// and problem marks, the tray's tools, and painting by tap or drag.
#include "screens/create_screen.hpp"

#include "board/kinds.hpp"
#include "engine/notices.hpp"
#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "screens/create_screen_parts.hpp"

namespace bg {

using namespace editor;
using namespace create_parts;

namespace {

void setSprite(SceneObject* o, const std::string& image) {
    // Accepts null, so callers can pass the result of a failed lookup.
    if (!o) return;
    if (auto* sr = o->getComponent<SpriteRenderer>()) sr->setDefinition(image);
}

} // namespace

void CreateScreen::refreshCells() {
    const LevelDraft& d = createSession().editor.draft();
    const float H = stageH();
    // The lookups by name are done once, on the first refresh. The entries are added in index
    // order, so cells_[i] is the cell that cellOfIndex(i) gives, which the loop below relies on.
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
        // A cell whose object was not found is skipped whole, with its ball, holder and mark.
        if (!cell) continue;
        float x = 0, y = 0;
        // Centres depend on the draft's type and the stage height, so they are worked out again on
        // every refresh. Only x and y change: the z from the scene data keeps the layers in order.
        cellCentre(c, d.type, H, x, y);
        cell->localPosition = {x, y, cell->localPosition.z};
        // An arcade level deals its first rows at random: they are no place to paint.
        const bool dealtRow = d.type == LevelType::Arcade && c.y <= kArcadeDealtRows;
        setAlpha(cell, dealtRow ? 0.25f : 1.0f);
        const std::string& ball = d.ballAt(c);
        if (auto* b = cells_[std::size_t(i)].ball.get()) {
            // The picture is set only for a cell that has a ball. An empty one is just hidden and
            // keeps its last picture.
            b->setActive(!ball.empty());
            if (!ball.empty()) setSprite(b, ball);
        }
        const std::string& holder = d.holderAt(c);
        if (auto* h = cells_[std::size_t(i)].holder.get()) {
            h->setActive(!holder.empty());
            if (!holder.empty()) setSprite(h, holder);
        }
        // Only problems placed on a ball or a holder mark a cell; the cell of any other kind of
        // problem is not looked at.
        bool fault = false;
        for (const auto& p : problems_)
            if ((p.place == DraftProblem::Place::Ball || p.place == DraftProblem::Place::Holder) &&
                p.cell == c)
                fault = true;
        if (auto* f = cells_[std::size_t(i)].problem.get()) f->setActive(fault);
    }
    // The veil is centred halfway between the first and the last dealt row. Its x is fixed at 384,
    // so the x from cellCentre is not used.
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
    // The rubber wins over the kind, which stays stored beneath it.
    const std::string picked = s.rubber ? "pal_rubber" : "pal_" + s.kind;
    if (auto* ring = scene().find("palPick"))
        if (auto* p = scene().find(picked)) ring->localPosition = {p->position().x, p->position().y, 2};
    if (auto* h = scene().find("palHolderOn")) h->setActive(s.holderMode && !s.rubber);
    // Holders are plain colours: the specials fade while the holder switch is on.
    for (const auto& k : paletteKinds())
        setAlpha(scene().find("pal_" + k), s.holderMode && !kinds::isPlainColour(k) ? 0.4f : 1.0f);
}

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
        // No cell has index -1, so the first cell under the finger is not taken for a repeat.
        lastCell_ = -1;
        strokeTold_ = false;
        // Painting starts with the touch itself, so a tap without any movement still paints its
        // cell.
        if (paintAt(point)) refresh();
    } else if (painting_ && (phase == "moved" || phase == "continue" || phase.empty())) {
        // A drag paints every cell it passes over: one step of undo for the whole stroke.
        if (paintAt(point)) refresh();
    } else if (painting_ && (phase == "end" || phase == "none")) {
        // The stroke is closed before edited() runs, so a drag over many cells counts as one edit.
        painting_ = false;
        s.editor.endStroke();
        edited();
    }
}

// Applies the current tool to the cell under the point and returns true only if the draft changed,
// which tells onPointer whether to refresh. Points on the tray or outside the lattice change
// nothing.
bool CreateScreen::paintAt(Vec3 point) {
    CreateSession& s = createSession();
    Cell c;
    if (point.y < kTrayTop || !cellAt(point.x, point.y, s.editor.draft().type, stageH(), c)) return false;
    const int index = cellIndex(c);
    // A finger resting on a cell reports it again and again; only entering another cell counts.
    // The index is stored before painting, so a refused cell is not tried again until the finger
    // has been elsewhere.
    if (index == lastCell_) return false;
    lastCell_ = index;
    bool changed = false;
    // The holder is erased only when there was no ball to erase, so a cell with both needs two
    // visits of the rubber: first the ball goes, then the holder.
    if (s.rubber)
        changed = s.editor.erase(c, Layer::Ball) || s.editor.erase(c, Layer::Holder);
    else if (s.holderMode)
        changed = s.editor.paint(c, s.kind, Layer::Holder);
    else
        changed = s.editor.paint(c, s.kind, Layer::Ball);
    // The notice explains why nothing was painted. strokeTold_ limits it to once a stroke, or a
    // drag would post it for each cell.
    if (!changed && s.holderMode && !s.rubber && s.editor.draft().type != LevelType::Puzzle2 &&
        !strokeTold_) {
        postNotice("Holders belong to \"puzzle2\" levels: choose that type in the settings");
        strokeTold_ = true;
    }
    if (changed) playEffect("button", 0.35f);
    return changed;
}

void CreateScreen::onTool(const std::string& kind) {
    CreateSession& s = createSession();
    if (kind == "rubber") {
        s.rubber = true;
    } else if (kind == "holder") {
        s.rubber = false;
        s.holderMode = !s.holderMode;
        // Holders take plain colours only, so a special picked earlier gives way to "ball1" when
        // the switch goes on.
        if (s.holderMode && !kinds::isPlainColour(s.kind)) s.kind = "ball1";
    } else if (kind.rfind("holder:", 0) == 0 && isPaletteKind(kind.substr(7))) {
        s.rubber = false;
        s.holderMode = true;
        s.kind = kind.substr(7);
    } else if (isPaletteKind(kind)) {
        if (s.holderMode && !kinds::isPlainColour(kind)) {
            // Returns before anything is changed, so the rubber, the switch and the kind stay as
            // they were.
            postNotice("A holder takes a plain colour");
            return;
        }
        s.rubber = false;
        s.kind = kind;
    }
    refreshPalette();
}

} // namespace bg

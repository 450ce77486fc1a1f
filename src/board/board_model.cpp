// board_model.cpp -- the board value: its balls, neighbour cache and lattice queries.
#include "board/board_model.hpp"

#include <cmath>

#include "base/log.hpp"

namespace bg {
namespace {

bool touching(float ax, float ay, float bx, float by) {
    const float dx = ax - bx, dy = ay - by;
    return std::sqrt(dx * dx + dy * dy) < float(lattice::NEIGHBOUR_RADIUS);
}

// Static, because getSurroundings hands it out by reference.
const SlotList& noSlots() {
    static const SlotList empty;
    return empty;
}

} // namespace

void SlotList::push_back(Slot s) {
    // A non-empty heap_ marks which storage is in use. The ninth push copies the eight inline
    // slots over first; from then on size() and indexing ignore n_.
    if (heap_.empty() && n_ < kInline) {
        inline_[std::size_t(n_++)] = s;
        return;
    }
    if (heap_.empty()) heap_.assign(inline_.begin(), inline_.begin() + n_);
    heap_.push_back(s);
}

bool SlotList::contains(Slot s) const {
    for (int i = 0; i < size(); ++i)
        if ((*this)[i] == s) return true;
    return false;
}

void SlotList::erase(Slot s) {
    // remap rebuilds the list in order, so one that shrinks to eight entries or fewer is inline
    // again.
    remap([s](Slot v) { return v == s ? kNoSlot : v; });
}

Slot BoardModel::slotOf(BallId id) const {
    if (id == kNoBall) return kNoSlot;
    // Ids are handed out in list order, so the slot is at or before the id; a removal moves it down.
    const Slot guess = id < size() ? id : size() - 1;
    // With ids 0 to 3 and slot 1 removed, id 3 starts at slot 2, the last one, and matches at
    // once. The second loop covers a list that is not in id order.
    for (Slot s = guess; s >= 0; --s)
        if (balls[std::size_t(s)].id == id) return s;
    for (Slot s = guess + 1; s < size(); ++s)
        if (balls[std::size_t(s)].id == id) return s;
    return kNoSlot;
}

Slot BoardModel::addBall(const std::string& kind, float x, float y, float height) {
    ModelBall b;
    // Removal never gives an id back, so an id keeps naming the same ball while slots shift.
    b.id = nextId++;
    b.kind = kind;
    b.x = x;
    b.y = y;
    b.height = height;
    balls.push_back(std::move(b));
    return size() - 1;
}

void BoardModel::removeBall(Slot s) {
    if (s < 0 || s >= size()) return;
    // Has to precede the erase: the links are slot numbers, and afterwards slot s would be another
    // ball or none.
    removeFromCache(s);
    balls.erase(balls.begin() + s);
    // For s = 2, slot 1 stays, 5 becomes 4, and 2 becomes kNoSlot, which remap drops. A launcher
    // that was the removed ball ends as kNoSlot; one already kNoSlot stays so.
    auto shift = [s](Slot v) { return v == s ? kNoSlot : (v > s ? v - 1 : v); };
    for (ModelBall& b : balls)
        b.neighbours.remap(shift);
    launcher = shift(launcher);
}

// Tests every ordered pair, so links come out mutual and each entry lists its slots in ascending
// order. The cost grows with the square of the ball count.
void BoardModel::initialiseAllCache() {
    for (Slot i = 0; i < size(); ++i) {
        ModelBall& b = at(i);
        b.neighbours.clear();
        b.cached = true;
        for (Slot j = 0; j < size(); ++j)
            if (j != i && touching(at(j).x, at(j).y, b.x, b.y)) b.neighbours.push_back(j);
    }
}

void BoardModel::addToCache(Slot target) {
    if (target < 0 || target >= size()) return;
    // A ball that has moved would otherwise stay listed by the neighbours at its old place.
    removeFromCache(target);
    const float tx = at(target).x, ty = at(target).y;
    SlotList links;
    for (Slot s = 0; s < size(); ++s) {
        if (s == target) continue;
        ModelBall& b = at(s);
        if (!touching(b.x, b.y, tx, ty)) continue;
        if (!links.contains(s)) links.push_back(s);
        // A neighbour without an entry gets no link back; it is built when that ball is itself
        // added. The contains test keeps a slot from being listed twice.
        if (b.cached && !b.neighbours.contains(target)) b.neighbours.push_back(target);
    }
    ModelBall& t = at(target);
    t.neighbours = std::move(links);
    t.cached = true;
}

void BoardModel::removeFromCache(Slot target) {
    if (target < 0 || target >= size() || !at(target).cached) return;
    ModelBall& t = at(target);
    // The entry is moved out first and then names the balls to visit, so only neighbours listed
    // here lose their link to the target.
    SlotList entry = std::move(t.neighbours);
    t.neighbours.clear();
    t.cached = false;
    for (int i = 0; i < entry.size(); ++i) {
        ModelBall& n = at(entry[i]);
        if (n.cached) n.neighbours.erase(target);
    }
}

// The reference points into the ball's own entry, so changing the cache or the ball list can
// invalidate it; copy the list before doing either.
const SlotList& BoardModel::getSurroundings(Slot s) const {
    if (s >= 0 && s < size() && at(s).cached) return at(s).neighbours;
    debugLog("Error =>getSurroundings key doesn't exist for " +
             (s >= 0 && s < size() ? at(s).name : std::string()));
    return noSlots();
}

Slot BoardModel::getSibling(Slot target, int xOffset) const {
    if (target < 0 || target >= size()) return kNoSlot;
    const float tx = at(target).x, ty = at(target).y;
    for (Slot s = 0; s < size(); ++s) {
        const ModelBall& b = at(s);
        if (!(std::fabs(b.y - ty) < lattice::ROW_TOLERANCE)) continue;
        // The distance in ball widths, rounded to the nearest cell: a ball 1.9 widths to the right
        // answers to xOffset 2, one 1.9 to the left to -2.
        const float k = (b.x - tx) / float(lattice::BALL_WIDTH);
        if (std::nearbyint(k) == float(xOffset)) return s;
    }
    return kNoSlot;
}

bool BoardModel::isMostTop(Slot s) const {
    if (s < 0 || s >= size() || !hasStage) return false;
    // y grows upwards, so a ball higher than this limit counts as top row too.
    const float limit =
        stageHeight - 0.5f * at(s).height - float(lattice::SIDE_MARGIN) - lattice::TOP_ROW_SLACK;
    return at(s).y > limit;
}

bool BoardModel::checkIfOnHolder(Slot s) const {
    if (s < 0 || s >= size()) return false;
    const ModelBall& b = at(s);
    for (const ModelHolder& h : holders)
        if (std::fabs(b.x - h.x) < lattice::HOLDER_REACH && std::fabs(b.y - h.y) < lattice::HOLDER_REACH)
            return b.kind == h.kind;
    return false;
}

// Puzzle2 looks only at holders: leftover balls do not matter, and a board without holders is won
// at once. Otherwise each listed ball of a counted kind blocks the win, including the launcher's
// and those no longer alive.
bool BoardModel::isLevelWon() const {
    if (levelType == LevelType::Puzzle2) {
        for (const ModelHolder& h : holders) {
            bool covered = false;
            for (const ModelBall& b : balls)
                if (b.kind == h.kind && std::fabs(b.x - h.x) < lattice::HOLDER_REACH &&
                    std::fabs(b.y - h.y) < lattice::HOLDER_REACH)
                    covered = true;
            if (!covered) return false;
        }
        return true;
    }
    for (const ModelBall& b : balls)
        if (!kinds::isUncounted(b.kind)) return false;
    return true;
}

} // namespace bg

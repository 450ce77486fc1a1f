// board_model.hpp -- the board as a plain value: the balls with stable ids, their kinds and places, the
// neighbour cache and the holders. It copies cheaply, so the rules can try a landing on a copy and the
// game, the auto-aim and the solver all decide with the same code. Nothing here knows of the screen.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/kinds.hpp"
#include "board/lattice.hpp"
#include "board/level_type.hpp"

namespace bg {

using BallId = std::int32_t;
inline constexpr BallId kNoBall = -1;
// A ball's place in the model's list (the order of the game's `balls`); -1 for none.
using Slot = std::int32_t;
inline constexpr Slot kNoSlot = -1;

// An ordered list of slots, kept inline while it is short: a neighbour list holds six in a honeycomb,
// so a copy of the whole board allocates nothing.
class SlotList {
  public:
    static constexpr int kInline = 8;
    SlotList() = default;
    int size() const { return heap_.empty() ? n_ : int(heap_.size()); }
    bool empty() const { return size() == 0; }
    Slot operator[](int i) const { return heap_.empty() ? inline_[std::size_t(i)] : heap_[std::size_t(i)]; }
    void push_back(Slot s);
    bool contains(Slot s) const;
    // Takes out every entry equal to `s`.
    void erase(Slot s);
    // Every entry through `f` (slots renumbered after a removal); entries mapped to kNoSlot are dropped.
    template <class F> void remap(F f) {
        SlotList out;
        for (int i = 0; i < size(); ++i)
            if (const Slot m = f((*this)[i]); m != kNoSlot) out.push_back(m);
        *this = std::move(out);
    }
    void clear() {
        n_ = 0;
        heap_.clear();
    }

  private:
    std::array<Slot, kInline> inline_{};
    int n_ = 0;
    std::vector<Slot> heap_; // used alone once the list outgrows the inline slots
};

struct ModelBall {
    BallId id = kNoBall;
    std::string kind;
    std::string name;    // only for the log
    float x = 0, y = 0;  // centre, stage units
    float height = 79;   // the sprite's height (the top-row test uses it)
    bool alive = true;   // a ball whose object is gone stays listed but is met by no trace
    bool cached = false; // has an entry in the neighbour cache
    SlotList neighbours; // the cache entry: `balls` order at build time, later arrivals at the end
};

struct ModelHolder {
    std::string kind;
    float x = 0, y = 0;
};

struct BoardModel {
    std::vector<ModelBall> balls; // in the game's `balls` order: board balls and the launcher ball
    std::vector<ModelHolder> holders;
    Slot launcher = kNoSlot;  // the ball in the launcher (or in flight), skipped by the traces
    float stageHeight = 1024; // H, the top edge of the visible area
    bool hasStage = true;     // without a stage no ball counts as in the top row
    int newLine = 8;          // length of the next arcade row, 8 or 9
    LevelType levelType = LevelType::Other;
    BallId nextId = 0; // the id the next added ball gets

    // --- the balls ---
    Slot slotOf(BallId id) const;
    const ModelBall& at(Slot s) const { return balls[std::size_t(s)]; }
    ModelBall& at(Slot s) { return balls[std::size_t(s)]; }
    int size() const { return int(balls.size()); }
    // Appends a ball (no cache entry yet) and returns its slot.
    Slot addBall(const std::string& kind, float x, float y, float height = float(lattice::BALL_WIDTH));
    // Takes a ball out of the cache and the list; the slots after it move down by one.
    void removeBall(Slot s);

    // --- the neighbour cache ---
    // Replaces every entry with one built from the balls' places.
    void initialiseAllCache();
    // Gives `s` a fresh entry and links it into its neighbours' entries (old links dropped first).
    void addToCache(Slot s);
    // Unlinks `s` and drops its entry; nothing when it has none.
    void removeFromCache(Slot s);
    // The entry of `s`; an empty list, and the game's log line, for a ball without one.
    const SlotList& getSurroundings(Slot s) const;

    // --- lattice queries ---
    // The ball `xOffset` cells to the right (negative: left) in the same row, the first in list order.
    Slot getSibling(Slot s, int xOffset) const;
    // The ball sits in the top row.
    bool isMostTop(Slot s) const;
    // A holder of the ball's own kind sits at its place (the first holder within 4 on both axes decides).
    bool checkIfOnHolder(Slot s) const;
    // Counted balls are gone ("puzzle1", "arcade") or every holder is covered by a ball of its kind
    // ("puzzle2").
    bool isLevelWon() const;
};

} // namespace bg

// board_snapshot.cpp -- reading the live board into a model.
#include "play/board_snapshot.hpp"

#include <cstdint>
#include <vector>

#include "play/game_play_utils.hpp"
#include "play/sprite_table.hpp"

namespace bg {

BallId BoardSnapshot::idOf(const Sprite* ball) const {
    if (!ball) return kNoBall;
    for (std::size_t i = 0; i < sprites.size(); ++i)
        if (sprites[i].get() == ball) return BallId(i);
    return kNoBall;
}

// Keeps the order and repeats of the ids; an id outside the snapshot is dropped.
BallList BoardSnapshot::spritesOf(const std::vector<BallId>& ids) const {
    BallList out;
    out.reserve(ids.size());
    for (BallId id : ids)
        if (SpriteRef s = sprite(id)) out.push_back(std::move(s));
    return out;
}

BoardSnapshot snapshotBoard(const BoardState& state) {
    BoardSnapshot snap;
    snapshotBoard(state, snap);
    return snap;
}

// Works in two passes, because a ball's neighbour may come later in the list: the first gives
// every ball its slot, the second turns cached neighbour pointers into slots. Slot i is both
// model.balls[i] and sprites[i], so the two must grow together.
void snapshotBoard(const BoardState& state, BoardSnapshot& snap) {
    thread_local SpriteTable<Slot> slots; // one per thread
    BoardModel& m = snap.model;
    snap.sprites.clear();
    slots.reset(state.balls.size());
    std::size_t n = 0;
    for (const SpriteRef& b : state.balls) {
        if (!b) continue;
        const Slot s = Slot(n);
        // A ball listed twice keeps its first slot and uses up no second one: A, null, B, A gives
        // A slot 0 and B slot 1.
        if (!slots.insert(b.get(), s)) continue;
        if (n == m.balls.size()) m.balls.emplace_back();
        ModelBall& mb = m.balls[n++];
        mb.id = BallId(s);
        if (const auto& k = b->refNameOpt())
            mb.kind = *k;
        else
            mb.kind.clear();
        if (const auto& nm = b->nameOpt())
            mb.name = *nm;
        else
            mb.name.clear();
        const Vec3 p = b->position();
        mb.x = p.x;
        mb.y = p.y;
        mb.height = b->height();
        mb.alive = b->alive();
        mb.cached = false;
        mb.neighbours.clear();
        snap.sprites.push_back(b);
    }
    // Cuts off entries left from a larger earlier board: after 40 balls, a board of 35 drops the
    // last 5.
    m.balls.resize(n);
    m.nextId = BallId(m.balls.size());
    for (std::size_t i = 0; i < snap.sprites.size(); ++i) {
        auto it = GamePlayUtils::_cacheData.find(snap.sprites[i].get());
        // A ball without a cache entry stays cached == false, which differs from an entry with no
        // neighbours.
        if (it == GamePlayUtils::_cacheData.end()) continue;
        ModelBall& mb = m.balls[i];
        mb.cached = true;
        for (const SpriteRef& nb : it->second.neighbours) {
            // A cached neighbour that is null or not among state.balls has no slot and is left
            // out.
            const Slot at = nb ? slots.find(nb.get(), kNoSlot) : kNoSlot;
            if (at != kNoSlot) mb.neighbours.push_back(at);
        }
    }
    m.holders.clear();
    for (const SpriteRef& h : state.holders) {
        if (!h) continue;
        const Vec3 p = h->position();
        m.holders.push_back({h->refName(), p.x, p.y});
    }
    m.launcher = kNoSlot;
    if (state.ballShoot) m.launcher = slots.find(state.ballShoot.get(), kNoSlot);
    m.hasStage = GamePlayUtils::stage != nullptr;
    m.stageHeight = m.hasStage ? GamePlayUtils::stage->height() : 1024.0f;
    m.newLine = state.newLine;
    m.levelType = state.levelType;
}

} // namespace bg

// board_snapshot.cpp -- reading the live board into a model.
#include "play/board_snapshot.hpp"

#include <unordered_map>

#include "play/game_play_utils.hpp"

namespace bg {

BallId BoardSnapshot::idOf(const Sprite* ball) const {
    if (!ball) return kNoBall;
    for (std::size_t i = 0; i < sprites.size(); ++i)
        if (sprites[i].get() == ball) return BallId(i);
    return kNoBall;
}

BallList BoardSnapshot::spritesOf(const std::vector<BallId>& ids) const {
    BallList out;
    out.reserve(ids.size());
    for (BallId id : ids)
        if (SpriteRef s = sprite(id)) out.push_back(std::move(s));
    return out;
}

BoardSnapshot snapshotBoard(const BoardState& state) {
    BoardSnapshot snap;
    BoardModel& m = snap.model;
    std::unordered_map<const Sprite*, Slot> slots;
    slots.reserve(state.balls.size() * 2);
    m.balls.reserve(state.balls.size());
    for (const SpriteRef& b : state.balls) {
        if (!b || slots.count(b.get())) continue;
        const Slot s = Slot(m.balls.size());
        slots.emplace(b.get(), s);
        ModelBall mb;
        mb.id = BallId(s);
        if (const auto& k = b->refNameOpt()) mb.kind = *k;
        if (const auto& n = b->nameOpt()) mb.name = *n;
        const Vec3 p = b->position();
        mb.x = p.x;
        mb.y = p.y;
        mb.height = b->height();
        mb.alive = b->alive();
        m.balls.push_back(std::move(mb));
        snap.sprites.push_back(b);
    }
    m.nextId = BallId(m.balls.size());
    for (std::size_t i = 0; i < snap.sprites.size(); ++i) {
        auto it = GamePlayUtils::_cacheData.find(snap.sprites[i].get());
        if (it == GamePlayUtils::_cacheData.end()) continue;
        ModelBall& mb = m.balls[i];
        mb.cached = true;
        for (const SpriteRef& n : it->second.neighbours) {
            auto at = n ? slots.find(n.get()) : slots.end();
            if (at != slots.end()) mb.neighbours.push_back(at->second);
        }
    }
    for (const SpriteRef& h : state.holders) {
        if (!h) continue;
        const Vec3 p = h->position();
        m.holders.push_back({h->refName(), p.x, p.y});
    }
    if (state.ballShoot) {
        auto it = slots.find(state.ballShoot.get());
        m.launcher = it == slots.end() ? kNoSlot : it->second;
    }
    m.hasStage = GamePlayUtils::stage != nullptr;
    m.stageHeight = m.hasStage ? GamePlayUtils::stage->height() : 1024.0f;
    m.newLine = state.newLine;
    m.levelType = levelTypeOf(state.levelType);
    return snap;
}

} // namespace bg

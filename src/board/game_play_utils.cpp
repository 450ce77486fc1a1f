// game_play_utils.cpp -- the neighbour cache and the lattice queries.
#include "board/game_play_utils.hpp"

#include <cmath>

#include "engine/log.hpp"
#include "engine/math.hpp"

namespace bg::GamePlayUtils {
namespace {

// Works out which balls touch by measuring centre distances over the reference's balls, and keeps
// the answers in the cache. initialiseAllCache links the whole board, addToCache and
// removeFromCache then mend the links around one ball, and getSurroundings only looks them up.
// Positions are not watched, so a ball that comes to rest somewhere new needs addToCache before a
// search relies on it.
BoardState* gamePlayReference = nullptr;

// The static list outlives each call, so callers returning a reference have something valid to
// point at when there is no list.
const BallList& noBalls() {
    static const BallList empty;
    return empty;
}

const BallList& boardBalls() {
    return gamePlayReference ? gamePlayReference->balls : noBalls();
}

// Strict, so 86 apart is not touching: row neighbours at 79 are linked, balls two cells apart at
// 158 are not.
bool touching(float ax, float ay, float bx, float by) {
    return distance2d(ax, ay, bx, by) < float(NEIGHBOUR_RADIUS);
}

} // namespace

BoardState* getGamePlayReference() { return gamePlayReference; }
void setGamePlayReference(BoardState* reference) { gamePlayReference = reference; }

void initialiseAllCache() {
    CacheMap fresh;
    const BallList& balls = boardBalls();
    // Positions are read once: a world position walks the parents, and the pairs are many.
    std::vector<std::pair<float, float>> at(balls.size());
    for (std::size_t i = 0; i < balls.size(); ++i)
        if (balls[i]) at[i] = {balls[i]->x(), balls[i]->y()};
    for (std::size_t i = 0; i < balls.size(); ++i) {
        const SpriteRef& b = balls[i];
        if (!b) continue;
        CacheEntry entry{b, {}};
        for (std::size_t j = 0; j < balls.size(); ++j) {
            const SpriteRef& c = balls[j];
            if (c && c != b && touching(at[j].first, at[j].second, at[i].first, at[i].second))
                entry.neighbours.push_back(c);
        }
        fresh[b.get()] = std::move(entry);
    }
    // Swapped in only when complete; entries of balls no longer on the board vanish with the old
    // map.
    _cacheData = std::move(fresh);
}

void addToCache(const SpriteRef& target) {
    if (!target) return;
    removeFromCache(target);
    const float tx = target->x(), ty = target->y();
    BallList links;
    for (const SpriteRef& s : boardBalls()) {
        if (!s || s == target || !touching(s->x(), s->y(), tx, ty)) continue;
        if (!containsBall(links, s)) links.push_back(s);
        // A neighbour without an entry is still named in the target's own list, but gets no link
        // back here.
        auto it = _cacheData.find(s.get());
        if (it != _cacheData.end() && !containsBall(it->second.neighbours, target))
            it->second.neighbours.push_back(target);
    }
    _cacheData[target.get()] = CacheEntry{target, std::move(links)};
}

void removeFromCache(const SpriteRef& target) {
    if (!target) return;
    auto it = _cacheData.find(target.get());
    if (it == _cacheData.end()) return;
    // Move the entry out first: unlinking edits other entries of the same map.
    CacheEntry entry = std::move(it->second);
    _cacheData.erase(it);
    // Links are kept on both sides, so the entry's own list is enough to find the lists that name
    // the target.
    for (const SpriteRef& n : entry.neighbours) {
        auto other = _cacheData.find(n.get());
        if (other == _cacheData.end()) continue;
        auto& list = other->second.neighbours;
        // Erasing this way keeps the order of the rest, which the searches follow.
        list.erase(std::remove(list.begin(), list.end(), target), list.end());
    }
}

void clearCache() { _cacheData.clear(); }

const BallList& getSurroundings(const SpriteRef& target) {
    auto it = target ? _cacheData.find(target.get()) : _cacheData.end();
    if (it != _cacheData.end()) return it->second.neighbours;
    debugLog("Error =>getSurroundings key doesn't exist for " + (target ? target->name() : std::string()));
    return noBalls();
}

bool hasCacheEntry(const SpriteRef& target) { return target && _cacheData.count(target.get()) != 0; }

SpriteRef getSibling(const SpriteRef& target, int xOffset) {
    if (!target) return nullptr;
    const float tx = target->x(), ty = target->y();
    for (const SpriteRef& s : boardBalls()) {
        // Written as a negation so that a position that is not a number is rejected too.
        if (!s || !(std::fabs(s->y() - ty) < 7.0f)) continue;
        const float k = (s->x() - tx) / float(BoardState::BALL_WIDTH);
        // Rounds to whole cells: a ball 158 to the right gives 2, one 80 to the left gives -1.
        // Offset 0 can return the target itself.
        if (std::nearbyint(k) == float(xOffset)) return s;
    }
    return nullptr;
}

bool isMostTop(const SpriteRef& target, const BallList& /*pool*/) {
    if (!target || !stage) return false;
    // On a stage 1000 high with a ball 80 high this is 1000 - 40 - 32 = 928, against a first row
    // centred at 933.
    const float limit = stage->height() - 0.5f * target->height() - 27.0f - 5.0f;
    return target->y() > limit;
}

} // namespace bg::GamePlayUtils

namespace bg {

bool checkIfOnHolder(const BoardState& state, const SpriteRef& checkSp) {
    if (!checkSp) return false;
    for (const SpriteRef& h : state.holders) {
        if (!h) continue;
        if (std::fabs(checkSp->x() - h->x()) < 4.0f && std::fabs(checkSp->y() - h->y()) < 4.0f)
            return checkSp->refName() == h->refName();
    }
    return false;
}

void removeBall(BoardState& state, const SpriteRef& ball) {
    if (!ball) return;
    GamePlayUtils::removeFromCache(ball);
    auto& balls = state.balls;
    balls.erase(std::remove(balls.begin(), balls.end(), ball), balls.end());
}

} // namespace bg

// game_play_utils.cpp -- the neighbour cache and the lattice queries.
#include "play/game_play_utils.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/log.hpp"
#include "base/math.hpp"
#include "play/sprite_table.hpp"

namespace bg::GamePlayUtils {
namespace {

BoardState* gamePlayReference = nullptr;

const BallList& noBalls() {
    static const BallList empty;
    return empty;
}

const BallList& boardBalls() {
    return gamePlayReference ? gamePlayReference->balls : noBalls();
}

bool touching(float ax, float ay, float bx, float by) {
    // Clearly apart needs no root (86 squared is 7396); near the edge the distance itself decides.
    const float dx = ax - bx, dy = ay - by;
    if (dx * dx + dy * dy > 7500.0f) return false;
    return distance2d(ax, ay, bx, by) < float(NEIGHBOUR_RADIUS);
}

} // namespace

BoardState* getGamePlayReference() {
    return gamePlayReference;
}
void setGamePlayReference(BoardState* reference) {
    gamePlayReference = reference;
}

namespace {

// Neighbours within 86 of each other lie in the same or adjacent squares of this side, so each ball is
// compared with the few balls of the nine squares around it instead of with every ball.
constexpr float kGridSide = float(NEIGHBOUR_RADIUS);
// Boards span a few dozen squares; positions beyond this (only ever from a broken level) use all pairs.
constexpr float kGridLimit = 1.0e5f;

// Kept from one build to the next (everything runs on the main thread): a rebuild then allocates nothing
// but the cache itself.
struct BallGrid {
    int columns = 0, rows = 0, left = 0, bottom = 0;
    std::vector<int> first;    // per square, where its balls start in `order`; one more for the end
    std::vector<int> order;    // ball indices, square by square, each square's in list order
    std::vector<int> squareOf; // per ball, its square, or -1 when it has none
    std::vector<std::pair<int, int>> cell;
    std::vector<int> fill;

    // False when the positions do not fit a small grid; the caller then compares all pairs.
    bool build(const std::vector<std::pair<float, float>>& at, const std::vector<char>& present) {
        const std::size_t n = at.size();
        squareOf.assign(n, -1);
        cell.assign(n, {0, 0});
        bool any = false;
        int minX = 0, maxX = 0, minY = 0, maxY = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (!present[i]) continue;
            const float x = at[i].first, y = at[i].second;
            // A position that is not a number touches nothing, which the square test below gives as well.
            if (std::isnan(x) || std::isnan(y)) continue;
            if (!(std::fabs(x) < kGridLimit && std::fabs(y) < kGridLimit)) return false;
            const int cx = int(std::floor(x / kGridSide)), cy = int(std::floor(y / kGridSide));
            cell[i] = {cx, cy};
            if (!any) {
                minX = maxX = cx;
                minY = maxY = cy;
                any = true;
            }
            minX = std::min(minX, cx);
            maxX = std::max(maxX, cx);
            minY = std::min(minY, cy);
            maxY = std::max(maxY, cy);
        }
        left = minX;
        bottom = minY;
        columns = any ? maxX - minX + 1 : 0;
        rows = any ? maxY - minY + 1 : 0;
        // Balls strewn far apart: all pairs cost less than a grid that size.
        if (std::size_t(columns) * std::size_t(rows) > 64 + 16 * n) return false;
        first.assign(std::size_t(columns) * std::size_t(rows) + 1, 0);
        for (std::size_t i = 0; i < n; ++i) {
            if (!present[i] || std::isnan(at[i].first) || std::isnan(at[i].second)) continue;
            squareOf[i] = (cell[i].second - bottom) * columns + (cell[i].first - left);
            ++first[std::size_t(squareOf[i]) + 1];
        }
        for (std::size_t k = 1; k < first.size(); ++k)
            first[k] += first[k - 1];
        order.assign(std::size_t(first.back()), 0);
        fill.assign(first.begin(), first.end() - 1);
        for (std::size_t i = 0; i < n; ++i)
            if (squareOf[i] >= 0) order[std::size_t(fill[std::size_t(squareOf[i])]++)] = int(i);
        return true;
    }

    // The indices of the balls in the nine squares around square `sq`, in list order.
    void around(int sq, std::vector<int>& out) const {
        out.clear();
        const int cx = sq % columns, cy = sq / columns;
        // Top square row first: boards list their balls from the top row down, so the run stays nearly
        // sorted.
        for (int y = std::min(cy + 1, rows - 1); y >= std::max(cy - 1, 0); --y)
            for (int x = std::max(cx - 1, 0); x <= std::min(cx + 1, columns - 1); ++x) {
                const int k = y * columns + x;
                for (int at = first[std::size_t(k)]; at < first[std::size_t(k) + 1]; ++at) {
                    // Insertion into the sorted run: a dozen balls at most on a board.
                    const int j = order[std::size_t(at)];
                    std::size_t pos = out.size();
                    out.push_back(j);
                    while (pos > 0 && out[pos - 1] > j) {
                        out[pos] = out[pos - 1];
                        --pos;
                    }
                    out[pos] = j;
                }
            }
    }
};

} // namespace

namespace {

// Entries of a cleared cache, their lists emptied but their storage kept: the next level's build takes them
// instead of allocating an entry and a list for every ball.
std::vector<CacheMap::node_type>& spareEntries() {
    static std::vector<CacheMap::node_type> spare;
    return spare;
}

void spare(CacheMap::node_type node) {
    node.mapped().ball = nullptr;
    node.mapped().neighbours.clear();
    if (spareEntries().size() < 1024) spareEntries().push_back(std::move(node));
}

// The entry of `b`, made (from a spare when there is one) if it has none.
CacheEntry& entryFor(const SpriteRef& b) {
    auto it = _cacheData.find(b.get());
    if (it != _cacheData.end()) return it->second;
    std::vector<CacheMap::node_type>& spares = spareEntries();
    if (!spares.empty()) {
        CacheMap::node_type node = std::move(spares.back());
        spares.pop_back();
        node.key() = b.get();
        return _cacheData.insert(std::move(node)).position->second;
    }
    CacheEntry& e = _cacheData[b.get()];
    e.neighbours.reserve(6); // a honeycomb cell has six neighbours
    return e;
}

} // namespace

void initialiseAllCache() {
    const BallList& balls = boardBalls();
    const std::size_t n = balls.size();
    static BallGrid grid;
    static std::vector<std::pair<float, float>> at;
    static std::vector<char> present;
    static std::vector<BallList*> lists;
    static std::vector<std::size_t> counts;
    static std::vector<int> near;
    // The entries are rewritten in place (an entry, a list and a ball reference that stay the same cost
    // nothing); what the cache held for balls no longer listed goes below.
    _cacheData.reserve(n);
    // Positions are read once: a world position walks the parents, and the pairs are many.
    at.assign(n, {0.0f, 0.0f});
    present.assign(n, 0);
    lists.assign(n, nullptr);
    counts.assign(n, 0);
    static SpriteTable<char> seen; // a set: the value is unused
    seen.reset(n);
    bool repeated = false;
    std::size_t listed = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!balls[i]) continue;
        at[i] = {balls[i]->x(), balls[i]->y()};
        present[i] = 1;
        CacheEntry& e = entryFor(balls[i]);
        if (seen.insert(balls[i].get()))
            ++listed;
        else
            repeated = true;
        e.ball = balls[i];
        lists[i] = &e.neighbours;
    }
    if (repeated || _cacheData.size() > listed) {
        // Entries of balls that are gone (a rebuild over an older cache).
        std::unordered_set<const Sprite*> on;
        for (const SpriteRef& b : balls)
            if (b) on.insert(b.get());
        for (auto it = _cacheData.begin(); it != _cacheData.end();) {
            auto next = std::next(it);
            if (!on.count(it->first)) spare(_cacheData.extract(it));
            it = next;
        }
    }
    if (!repeated && grid.build(at, present)) {
        // Each pair once: the later ball joins the earlier one's list and the earlier the later one's. Every
        // list then comes out in list order (the earlier balls first, as they were met, then the later ones).
        const auto put = [&](std::size_t into, const SpriteRef& ball) {
            BallList& list = *lists[into];
            std::size_t& count = counts[into];
            if (count < list.size())
                list[count] = ball;
            else
                list.push_back(ball);
            ++count;
        };
        for (std::size_t i = 0; i < n; ++i) {
            if (grid.squareOf[i] < 0) continue;
            grid.around(grid.squareOf[i], near);
            for (int k : near) {
                const std::size_t j = std::size_t(k);
                if (j <= i || !touching(at[j].first, at[j].second, at[i].first, at[i].second)) continue;
                put(i, balls[j]);
                put(j, balls[i]);
            }
        }
        for (std::size_t i = 0; i < n; ++i)
            if (lists[i]) lists[i]->resize(counts[i]);
    } else {
        // All pairs; a ball listed twice gets the list of its last place, as the lists of every place are
        // the same.
        for (std::size_t i = 0; i < n; ++i) {
            const SpriteRef& b = balls[i];
            if (!b) continue;
            BallList& list = *lists[i];
            list.clear();
            for (std::size_t j = 0; j < n; ++j) {
                const SpriteRef& c = balls[j];
                if (c && c != b && touching(at[j].first, at[j].second, at[i].first, at[i].second))
                    list.push_back(c);
            }
        }
    }
}

void addToCache(const SpriteRef& target) {
    if (!target) return;
    removeFromCache(target);
    const float tx = target->x(), ty = target->y();
    BallList links;
    for (const SpriteRef& s : boardBalls()) {
        if (!s || s == target || !touching(s->x(), s->y(), tx, ty)) continue;
        if (!containsBall(links, s)) links.push_back(s);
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
    for (const SpriteRef& n : entry.neighbours) {
        auto other = _cacheData.find(n.get());
        if (other == _cacheData.end()) continue;
        auto& list = other->second.neighbours;
        list.erase(std::remove(list.begin(), list.end(), target), list.end());
    }
}

void clearCache() {
    while (!_cacheData.empty())
        spare(_cacheData.extract(_cacheData.begin()));
}

const BallList& getSurroundings(const SpriteRef& target) {
    auto it = target ? _cacheData.find(target.get()) : _cacheData.end();
    if (it != _cacheData.end()) return it->second.neighbours;
    debugLog("Error =>getSurroundings key doesn't exist for " + (target ? target->name() : std::string()));
    return noBalls();
}

bool hasCacheEntry(const SpriteRef& target) {
    return target && _cacheData.count(target.get()) != 0;
}

SpriteRef getSibling(const SpriteRef& target, int xOffset) {
    if (!target) return nullptr;
    const float tx = target->x(), ty = target->y();
    for (const SpriteRef& s : boardBalls()) {
        if (!s || !(std::fabs(s->y() - ty) < 7.0f)) continue;
        const float k = (s->x() - tx) / float(BoardState::BALL_WIDTH);
        if (std::nearbyint(k) == float(xOffset)) return s;
    }
    return nullptr;
}

bool isMostTop(const SpriteRef& target, const BallList& /*pool*/) {
    if (!target || !stage) return false;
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

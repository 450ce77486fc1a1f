// game_play_utils.hpp -- the board's lattice queries and its neighbour cache: which balls touch which.
// The honeycomb is never stored as a grid: a ball's place is its position, adjacency is distance.
#pragma once
#include <string>
#include <unordered_map>

#include "board/lattice.hpp"
#include "play/ball_list.hpp"
#include "play/board_state.hpp"
#include "presentation/sprite.hpp"

namespace bg::GamePlayUtils {

// Two balls touch when their centres are strictly closer than this.
inline constexpr int NEIGHBOUR_RADIUS = lattice::NEIGHBOUR_RADIUS;
static_assert(NEIGHBOUR_RADIUS == 86);

// The game scene's stage, set by the controller when the scene starts; the top row is found from its height.
inline Stage* stage = nullptr;

// One ball's entry: the wrapper is kept so that a key never outlives its ball and gets reused by another.
struct CacheEntry {
    SpriteRef ball;
    BallList neighbours; // in the order of `balls` when built, later arrivals at the end
};
using CacheMap = std::unordered_map<const Sprite*, CacheEntry>;
// The neighbour cache, keyed by ball identity.
inline CacheMap _cacheData;

// The controller whose `balls` the board operations read; the controller sets it when its scene starts
// and clears it (with the cache) when the scene ends.
BoardState* getGamePlayReference();
void setGamePlayReference(BoardState* reference);

// Replaces the cache with one built from `balls`.
void initialiseAllCache();
// Gives `target` a fresh entry and links it into its neighbours' lists (old links are dropped first).
void addToCache(const SpriteRef& target);
// Unlinks `target` and drops its entry; nothing when it has none.
void removeFromCache(const SpriteRef& target);
// Empties the cache, so that nothing of a finished scene is kept.
void clearCache();
// The cached neighbour list itself; an empty list (and a log line) for a ball without an entry.
const BallList& getSurroundings(const SpriteRef& target);
bool hasCacheEntry(const SpriteRef& target);

// The ball `xOffset` cells to the right (negative: left) in the same row, or nullptr.
SpriteRef getSibling(const SpriteRef& target, int xOffset);
// True when the ball sits in the top row (its centre less than 5 below the first row's centre, or higher).
bool isMostTop(const SpriteRef& target, const BallList& pool = {});

} // namespace bg::GamePlayUtils

namespace bg {

// True when a holder of the ball's own kind sits at the ball's place (the first holder within 4 on both axes
// decides).
bool checkIfOnHolder(const BoardState& state, const SpriteRef& checkSp);
// Takes a ball off the board: out of `balls` (every entry naming it) and out of the neighbour cache.
void removeBall(BoardState& state, const SpriteRef& ball);

} // namespace bg

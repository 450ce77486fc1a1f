// board_snapshot.hpp -- the live board (the controller's sprites and the neighbour cache) read into a
// board model, with the way back from the model's ids to the sprites.
#pragma once
#include <vector>

#include "board/board_model.hpp"
#include "play/ball_list.hpp"
#include "play/board_state.hpp"

namespace bg {

struct BoardSnapshot {
    BoardModel model;
    std::vector<SpriteRef> sprites; // by id: the snapshot's ids are the slots it gave
    SpriteRef sprite(BallId id) const {
        return id >= 0 && std::size_t(id) < sprites.size() ? sprites[std::size_t(id)] : nullptr;
    }
    BallId idOf(const Sprite* ball) const;
    BallList spritesOf(const std::vector<BallId>& ids) const;
};

// The board of `state` as it stands: every ball of `balls` (once, in order) with its kind, place, height and
// cache entry, the holders, the launcher ball, the stage height, the next row's length and the level type.
BoardSnapshot snapshotBoard(const BoardState& state);
// The same, read into `into`, whose storage (the balls, their names and neighbour lists, the holders) is
// reused: the traces that run in every frame of an aim take a snapshot each without allocating. Everything
// in `into` is replaced; clear `into.sprites` after use so that it holds no sprite alive.
void snapshotBoard(const BoardState& state, BoardSnapshot& into);

} // namespace bg

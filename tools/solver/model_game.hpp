// model_game.hpp -- a puzzle level played on the board model: the game's own trace and landing decide every
// shot, the ball queue follows the game's (the picks in order, then the specials collected), and a position
// is a value the search copies instead of replaying the game up to it.
#pragma once
#include <string>
#include <vector>

#include "base/math.hpp"
#include "board/board_model.hpp"
#include "geometry/projection_path.hpp"

namespace bg::levels {

struct ModelGame {
    BoardModel board; // the board balls and the launcher ball (`board.launcher`)
    // The ball queue as the book's slots hold it: the launcher's ball first, then the picks still to come,
    // then the specials collected (each joins at the end).
    std::vector<std::string> queue;
    bool won = false, lost = false;
    int shots = 0;
    float flight = 0; // stage units flown so far: the search prefers the quicker of two wins

    // The kind in the launcher ("" when none).
    std::string launcherKind() const;
    // Brings the last queued ball of `kind` to the launcher, as the book does; false when none is queued.
    bool bringFront(const std::string& kind);
    // Queues `kind` right behind the launcher's ball, as a pick made before the start would stand there.
    void queueNext(const std::string& kind);
};

// The result of one shot.
struct ShotResult {
    bool flew = false; // the aim flies (a near-flat aim does not: nothing happens)
    bool burst = false;
    int removed = 0; // entries the removal took
    float landY = 0;
};

// The burning balls a water laser released from `home` at `aimed` puts out: those the release's own trace
// `path` crossed, then those of its five beams, a ball once per crossing.
std::vector<BallId> waterBeamVictims(const BoardModel& board, const Vec3& home, const Vec3& aimed,
                                     const GamePlayUtils::TraceResult& path);

// Shoots the launcher ball at `aim` (whole stage units, as a release reports it) and plays the result out
// on the model: the removal, the collected specials, the win or loss, the next ball.
ShotResult shoot(ModelGame& game, const Vec3& aim);

} // namespace bg::levels

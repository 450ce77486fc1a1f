// model_game.hpp -- a level played on the board model: the game's own trace and landing decide every shot;
// a puzzle's ball queue follows the book's (the picks in order, then the specials collected), an arcade
// level's launcher is fed as the fairy feeds it (the next ball drawn from the board's kinds, new rows every
// so many shots, all drawn from the rules' stream in the game's order). A position is a value the search
// copies instead of replaying the game up to it.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "base/math.hpp"
#include "board/board_model.hpp"
#include "engine/random.hpp"
#include "geometry/projection_path.hpp"

namespace bg::solver {

// What an arcade level keeps between shots besides the board.
struct ArcadeState {
    std::vector<std::string> typePicks;       // the kinds new rows are dealt from
    std::string bubble;                       // the fairy's next ball
    bool bubbleHoldsSpecial = false;          // she holds a collected special
    std::vector<std::string> specialsWaiting; // collected while she already held one
    std::string dealtWaiting;                 // the dealt ball a special took the place of
    int newRowCounter = 0, useRawInterval = 0, newRawInterval = 0;
    int scoresRequired = -1, scoresObtained = 0; // the score target and the count toward it (-1: none)
    // The count drains a point a second (a level with the score bottle). The model's clock is the solver's
    // pace, about two seconds a shot: near an empty bottle the real game decides.
    bool bottleDrains = false;
    int ballsCounter = 0; // the game's count of balls made (their names)
    int rowsAdded = 0;
    float seconds = 0; // game time at the solver's pace since the start (the bottle drains with it)
    Random rules;      // the rules' stream, where the game's would stand
    int drained() const { return bottleDrains ? int(seconds) : 0; }
};

struct ModelGame {
    BoardModel board; // the board balls and the launcher ball (`board.launcher`)
    // Puzzle levels: the ball queue as the book's slots hold it: the launcher's ball first, then the picks
    // still to come, then the specials collected (each joins at the end).
    std::vector<std::string> queue;
    std::optional<ArcadeState> arcade; // arcade levels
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

// Seconds between two releases at the solver's pace: the auto-aim never looks back to the shot before.
inline constexpr float kReleaseGap = 1.65f;

// Shoots the launcher ball at `aim` (whole stage units, as a release reports it) and plays the result out
// on the model: the removal, the collected specials, the win or loss, the next ball (and an arcade level's
// new row).
ShotResult shoot(ModelGame& game, const Vec3& aim);

} // namespace bg::solver

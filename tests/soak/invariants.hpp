// invariants.hpp -- what must hold of the game scene after every frame, checked from the outside: the board
// on its lattice, the neighbour cache, the score, support after every removal, sequences and progress.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "presentation/sprite.hpp"

namespace bg {
class Engine;
class MainProject;
} // namespace bg

namespace bg::soak {

enum class Invariant {
    Lattice,      // every settled ball sits on a lattice cell, rows alternate as a honeycomb does
    OnePerCell,   // no two settled balls share a cell
    BallsExist,   // every entry of `balls` is a live ball, named once
    Cache,        // the neighbour cache lists exactly the board balls, each with exactly its touching balls
    Score,        // the score is the base plus 10 per destroyList entry less the shots' costs
    Hanging,      // a removal's support search leaves no ball without support from the top row or an anchor
    SequenceLeak, // every running sequence belongs to an object of the current scene
    Stuck,        // play never waits on itself: a busy board becomes ready to aim again
    BelowTheLine, // while the level plays, no settled ball lies below the losing line
};
inline constexpr int kInvariantCount = 9;
const char* invariantName(Invariant i);

struct Violation {
    Invariant what;
    std::string detail;
};

// Watches one engine frame after frame. Keeps what it needs from the frames before: the score's account,
// the balls that already hung without support, the shot in progress.
class InvariantChecker {
  public:
    // Seconds of play (pauses not counted) the board may stay busy (a flight, a throw, a scroll) without
    // becoming ready. The longest flight is an aim at the clamp on the tallest screen: its zigzag climbs
    // some 59 000 units to the top of an empty board, 40 s at the flight's speed.
    double stuckAfter = 60.0;

    // Checks the game as it stands after a frame; empty when everything holds.
    std::vector<Violation> afterFrame(Engine& engine);

    // Shots released since the checker began (a shot is counted when it begins).
    long long shots() const { return shots_; }

  private:
    void newGeneration(MainProject& mp);
    void checkBalls(MainProject& mp, std::vector<Violation>& out);
    void checkBoard(MainProject& mp, std::vector<Violation>& out);
    void checkScore(MainProject& mp, std::vector<Violation>& out);
    void checkSequences(Engine& engine, std::vector<Violation>& out);
    void checkProgress(Engine& engine, MainProject& mp, std::vector<Violation>& out);
    void checkLine(MainProject& mp, std::vector<Violation>& out);

    const MainProject* controller_ = nullptr;
    std::weak_ptr<char> controllerLife_;
    int sceneIndex_ = -1;
    std::size_t logSeen_ = 0;
    long long frame_ = 0;
    long long shots_ = 0;

    // The score's account since the last set-up.
    bool prevShooting_ = false;
    int entries_ = 0, shotsCharged_ = 0, base_ = 0;
    std::vector<SpriteRef> lastDestroyed_;

    // Support: the settled balls and those of them without support, as last judged.
    bool haveSupport_ = false;
    std::vector<SpriteRef> prevSettled_;
    std::set<const Sprite*> prevSettledSet_, prevHanging_;

    double busyFor_ = 0, lastProgressCheck_ = -1; // seconds of play the board has been busy
    std::set<std::weak_ptr<char>, std::owner_less<std::weak_ptr<char>>> sceneOwners_;
};

// The ball in the launcher or in flight (a shot that has landed is on the board, also while `ballShoot`).
bool isLauncherBall(const MainProject& mp, const SpriteRef& b);
// The settled board balls: every live ball of `balls` but the launcher ball.
std::vector<SpriteRef> settledBalls(const MainProject& mp);

// The settled balls as one frame sees them: positions, kinds and which touch which, read once.
struct BoardView {
    explicit BoardView(const std::vector<SpriteRef>& balls);
    float distance(std::size_t i, std::size_t j) const;
    std::vector<SpriteRef> settled;
    std::vector<Vec3> at;
    std::vector<std::string> kind;
    std::map<const Sprite*, std::size_t> index;
    std::vector<std::vector<std::size_t>> touching; // closer than the neighbour radius
};
// How the settled balls hang: the groups of touching balls that are not fixed, and the balls of the groups
// that no member holds up from the top row or beside an anchor.
struct Support {
    std::map<const Sprite*, int> group; // fixed balls have none
    std::set<const Sprite*> hanging;
};
Support judgeSupport(const MainProject& mp, const BoardView& board);

} // namespace bg::soak

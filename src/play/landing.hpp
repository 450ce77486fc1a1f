// landing.hpp -- what happens when a shot has landed: the list of balls that burst and fall, and their
// removal from the board with score, sound and animation.
#pragma once
#include <string>

#include "engine/random.hpp"
#include "play/ball_list.hpp"
#include "play/board_state.hpp"

namespace bg {

class SceneObject;

// What the board cannot do by itself; the game-scene controller provides it.
class LandingHost {
  public:
    virtual ~LandingHost() = default;
    // The kind joins the row of balls waiting to be shot.
    virtual void inventarBallSelectEx(const std::string& kind) = 0;
    // A special collected from the board: it joins the balls waiting to be shot (a host with no such row
    // puts it where its next ball comes from).
    virtual void collectSpecial(const std::string& kind) { inventarBallSelectEx(kind); }
    // The score target's count has reached 200: the level is won (once; the controller ignores a second
    // win in the same landing).
    virtual void scoreTargetReached() = 0;
    // The balls of a removal burst: the pop that goes with them, told how many entries the removal has.
    virtual void ballsBurst(int entries) = 0;
    // Adds to the score of the level being played (LevelComplete's gotScores).
    virtual void addGotScores(int points) = 0;
    // A new instance of the template held by the controller's field of that name (for instance
    // "colllectingBallEffect2"), or nullptr when the scene has none.
    virtual SceneObject* instantiateTemplate(const std::string& fieldName) = 0;
    // Takes the shaking behaviour off a ball that is being collected.
    virtual void removeShakingComponent(Sprite& ball) = 0;
    // An effect object on the board that a menu covering the board hides (the fire of a burning ball); a
    // host without menus keeps nothing.
    virtual void addToHideOnMenu(SceneObject* effect) { (void)effect; }
    // The balls of a destroyList are about to leave the board (in the list's order, duplicates kept),
    // still where they were: the host may show them going. Looks only: nothing here may touch the rules.
    virtual void ballsLeaving(const BallList& list) { (void)list; }
    // The stream the first falling side is drawn from.
    virtual Random& rulesStream() { return rulesRandom(); }
};

struct LandingResult {
    bool burst = false;
    BallList destroyed;                // what was handed to destroyList (empty when nothing left the board)
    std::size_t fallen = 0;            // how many entries at the end of `destroyed` fell rather than burst
    int sweepLeft = 0, sweepRight = 0; // the cells a bursting sweeper's effects reach on each side
};

// Whether a landing of `shot` that touched `touched` and gathered `list` bursts: a group of three, a bomb or
// sweeper shot, a touched collectable or sink, or a fireball.
bool landingBursts(const BallList& list, const SpriteRef& shot, const SpriteRef& touched);
// A bursting landing that touched a collectable special keeps the shot's own kind on the board: only the
// shot, the touched special and what a special shot added leave.
void keepOwnKindBesideSpecial(BallList& list, const SpriteRef& shot, const SpriteRef& touched);

// Resolves the landing of `state.ballShoot`, which touched `touched` (or nothing: the trace of the shot says
// which). `state` must be the game-play reference whose `balls` the neighbour cache is built from.
LandingResult resolveLanding(BoardState& state, LandingHost& host, const SpriteRef& touched);

// Removes the balls of `list` from the board: 10 points an entry (an entry naming a ball again counts
// again), the burst sound, the score-target count; each ball once leaves `balls` and the cache and is
// animated away (collected specials fly to the launcher area and join the waiting row). A shot that touched
// a "ball11" (`touched`, given by the landing) is drawn into it.
void destroyList(BoardState& state, LandingHost& host, const BallList& list,
                 const SpriteRef& touched = nullptr);

} // namespace bg

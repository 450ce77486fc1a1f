// decide_landing.hpp -- what a landing does, decided as data: which balls burst and fall (in the order the
// removal scores and animates them), which specials are collected, which dry wood catches fire, how far a
// sweep reaches, the points and whether the board is then won. The game plays the outcome out; the
// auto-aim and the solver only read it.
#pragma once
#include <string>
#include <vector>

#include "board/board_model.hpp"

namespace bg {

// The ball that lands: the launcher ball of the model (by id), or, with kNoBall, a new ball of `kind`.
struct LandingShot {
    BallId id = kNoBall;
    std::string kind; // used only for a new ball
};

enum class LandingMode {
    Real,  // as the game lands a shot: a fireball's dry wood turns to burning balls before support is judged
    Trial, // as the auto-aim tries one: nothing changes kind
};

struct LandingOutcome {
    BallId shot = kNoBall; // the landed ball's id (new balls get one)
    bool burst = false;
    bool swallowed = false; // the shot touched a sink: only the shot (and what falls) goes
    // Every entry the removal takes, in order, duplicates kept: the landing's list, then the balls that fall.
    std::vector<BallId> destroyed;
    std::size_t falling = 0; // how many entries at the end of `destroyed` fell for want of support
    bool burnsShot = false;  // no burst, beside a burning ball: the shot itself burns (and is `destroyed`)
    // Dry wood set alight by a fireball, in order, each with the balls its fire added to the list.
    struct Burn {
        BallId ball = kNoBall;
        std::vector<BallId> added;
    };
    std::vector<Burn> burns;
    int sweepLeft = 0, sweepRight = 0; // the cells a bursting sweeper's effect reaches on each side
    int points = 0;                    // 10 an entry of `destroyed`
    bool won = false;                  // the board is cleared (or every holder covered) after the removal
    // For the auto-aim: the landing's list before support, and whether it sits on a holder of its kind.
    int groupSize = 0;
    bool onHolder = false;
};

// Decides the landing of `shot` at (x, y) after a flight that touched `touched` (or nothing), on a copy of
// `model`: changes nothing else.
LandingOutcome decideLanding(const BoardModel& model, const LandingShot& shot, float x, float y,
                             BallId touched, LandingMode mode = LandingMode::Real);
// The same on `work` itself, which it leaves as the landing's rules left it (the shot in the cache, dry
// wood burning in Real mode), the removal not yet made: for callers that then apply the outcome.
LandingOutcome decideLandingIn(BoardModel& work, const LandingShot& shot, float x, float y, BallId touched,
                               LandingMode mode);

// What the auto-aim counts for a trial landing: the balls it takes off the board; 10 on a holder of its
// kind in "puzzle2"; -1 for a landing that burns beside a "ball18".
float trialCount(const BoardModel& model, const LandingOutcome& outcome);

// What a beam takes: the balls it passed or put out (in order, a ball once per crossing), then those that
// then fall for want of support.
std::vector<BallId> decideBeam(const BoardModel& model, const std::vector<BallId>& victims);

// Takes the outcome's balls off `model` (each once) and leaves the landed shot on it unless it went.
void applyRemoval(BoardModel& model, const std::vector<BallId>& destroyed);

} // namespace bg

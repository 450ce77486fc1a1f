// special_rules.hpp -- the points where the special kinds change a landing: what a chameleon, line sweeper
// or bomb takes, the fireball's burn and the effects a landed sweeper or bomb shows.
// NOT YET WRITTEN: each of these still does what a plain ball would (the colour group, nothing more); the
// special kinds' own rules are still to come and replace these bodies.
#pragma once
#include "board/ball_list.hpp"
#include "board/board_state.hpp"

namespace bg {
class LandingHost;
}

namespace bg::GamePlayUtils {

// A landing "ball10": for now the plain colour group of the chameleon.
void chameleonRule(BallList& srcList, const SpriteRef& chameleon);
// A landing "ball8": for now the plain colour group of the sweeper.
void lineSweeperRule(BallList& srcList, const SpriteRef& sweeper);
// A landing "ball7": for now the plain colour group of the bomb.
void bombRule(BallList& srcList, const SpriteRef& bomb);
// A bursting "ball16" landing (the fireball's burn of the touched ball or a flammable group): for now
// nothing is added.
void fireballRule(BoardState& state, LandingHost& host, BallList& list, const SpriteRef& shot,
                  const SpriteRef& touched);
// The sweep and blast effects of a bursting "ball8" or "ball7": for now none are shown.
void landingEffects(BoardState& state, LandingHost& host, const SpriteRef& shot);

} // namespace bg::GamePlayUtils

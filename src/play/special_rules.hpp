// special_rules.hpp -- what the special shots add to a landing: the chameleon's, line sweeper's and bomb's
// lists, the fireball's burn, and the sweep and blast effects a landed sweeper or bomb shows.
#pragma once
#include "play/ball_list.hpp"
#include "play/board_state.hpp"

namespace bg {
class LandingHost;
}

namespace bg::GamePlayUtils {

// Kinds a bomb leaves on the board.
bool bombSpares(const std::string& kind);
// Kinds that stop a line sweep on their side (they stay).
bool stopsSweep(const std::string& kind);
// Kinds the chameleon never borrows and the fireball never burns.
bool shrugsOffChameleonAndFire(const std::string& kind);

// A landing "ball10": the chameleon joins every touching group of one kind that reaches three with it.
// Appends the chameleon, then every group it completes (a colour at two of its neighbours twice).
void chameleonRule(BallList& srcList, const SpriteRef& chameleon);

// A landing "ball8": what the sweep takes, then the sweeper itself.
void lineSweeperRule(BallList& srcList, const SpriteRef& sweeper);
// Up to three balls on each side of `target` in its row; a block stops the sweep on its side, a sink is
// passed over and stays. Sets `lastSweeperLeft` and `lastSweeperRight`, the reach used to place the effects.
BallList getLineSweeper(const SpriteRef& target);
// Whole cells between a sweep and a side wall, 0 to 3, from `room`: the distance from the sweeper's centre
// to the line a ball's centre stops at beside that wall (699 on the right, 69 on the left). Rounded down,
// with a quarter ball of slack for the outermost cells, which lie up to 3 units beyond that line, and for
// a landing snapped a unit or two off the lattice: no effect outside the wall, none missing inside.
int sweepCellsToWall(float room);

// A landing "ball7": each neighbour of the bomb (except those it spares), each followed by the bomb itself,
// so the bomb is listed, and scored, once per neighbour.
void bombRule(BallList& srcList, const SpriteRef& bomb);

// A bursting "ball16" landing. Beside a "ball13": the flammable group turns "ball18" with fire and its
// other neighbours join the list ("adding to the list " + kind is logged for each). Otherwise the touched
// ball joins the list unless fire leaves it be. Nothing for other shots.
void fireballRule(BoardState& state, LandingHost& host, BallList& list, const SpriteRef& shot,
                  const SpriteRef& touched);
// The same rule as a trial landing of the auto-aim sees it: the flammable group's neighbours or the touched
// ball join the list, but nothing changes kind, nothing is shown and nothing is logged.
void fireballRuleSimulated(BallList& list, const SpriteRef& shot, const SpriteRef& touched);

// The sweep effects of a bursting "ball8" (reaching `sweepLeft` and `sweepRight` cells) and the six blast
// rays of a bursting "ball7"; nothing for others.
void landingEffects(LandingHost& host, const SpriteRef& shot, int sweepLeft, int sweepRight);

} // namespace bg::GamePlayUtils

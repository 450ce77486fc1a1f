// board_rules.hpp -- the colour and support searches and the special shots' rules, on the board model.
// Every search is depth first in the neighbour cache's order, so its result order is fixed; lists are of
// slots and may name a ball more than once (the bomb's), and every operation processes every entry.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "board/board_model.hpp"

namespace bg::rules {

using SlotVec = std::vector<Slot>;

bool contains(const SlotVec& list, Slot s);

// Adds the colour group of `target` to `srcList` (the start first when the list is empty): every ball
// reachable through neighbours of the kind of the list's first entry. `startKind`, when given, is the kind
// the first entry wears for the search (the chameleon borrowing a colour, the fireball its dry wood).
void getColorConnected(const BoardModel& m, SlotVec& srcList, Slot target, std::string_view startKind = {});

// What a line sweep takes: up to three balls on each side in the row, a block stopping the sweep on its
// side, a sink passed over and left; and how many cells each side's effect reaches (0 to 3).
struct Sweep {
    SlotVec taken;
    int left = 3, right = 3;
};
Sweep getLineSweeper(const BoardModel& m, Slot target);
// Whole cells between a sweep and a side wall, 0 to 3, from `room`: the distance from the sweeper's centre
// to the line a ball's centre stops at beside that wall (699 on the right, 69 on the left). Rounded down,
// with a quarter ball of slack for the outermost cells, which lie up to 3 units beyond that line, and for
// a landing snapped a unit or two off the lattice: no effect outside the wall, none missing inside.
int sweepCellsToWall(float room);

// A landing "ball10": the chameleon joins every touching group of one kind that reaches three with it.
void chameleonRule(const BoardModel& m, SlotVec& srcList, Slot chameleon);
// A landing "ball8": what the sweep takes, then the sweeper itself; the reach goes to `sweep` when given.
void lineSweeperRule(const BoardModel& m, SlotVec& srcList, Slot sweeper, Sweep* sweep = nullptr);
// A landing "ball7": each neighbour (except those it spares), each followed by the bomb itself.
void bombRule(const BoardModel& m, SlotVec& srcList, Slot bomb);

// Fills `srcList` with what a landing of `target` takes with it before support is judged: the special
// shots' own rules, otherwise the colour group; then the touched ball when it is collectable.
void getColorConnected2(const BoardModel& m, SlotVec& srcList, Slot target, Slot touched,
                        Sweep* sweep = nullptr);

// Extends `target` by everything connected to it, never through fixed kinds or `blockExceptions`; nothing
// when `counter` exceeds 32 (callers pass 0).
void getAllConnected(const BoardModel& m, SlotVec& target, const SlotVec& blockExceptions, int counter);
SlotVec getAllConnected2(const BoardModel& m, Slot target, const SlotVec& blockExceptions);
void getAllConnected3(const BoardModel& m, Slot target, SlotVec& fill, const SlotVec& blockExceptions);
// True when a neighbour is of an anchor kind, anchors named in `leaving` not counted.
bool isSupporterBelow(const BoardModel& m, Slot target, const SlotVec& leaving = {});
SlotVec removeArray(const BoardModel& m, const SlotVec& full, const SlotVec& toRemove);
// The balls that fall once the balls of `chain` are gone: every group cut off from the top row and from the
// anchors; anchors that are themselves in `chain` hold nothing.
SlotVec getExtraDropBalls(const BoardModel& m, const SlotVec& chain);

// Kinds a bomb leaves on the board.
bool bombSpares(std::string_view kind);
// Kinds that stop a line sweep on their side (they stay).
bool stopsSweep(std::string_view kind);
// Kinds the chameleon never borrows and the fireball never burns.
bool shrugsOffChameleonAndFire(std::string_view kind);

// Whether a landing that gathered `list` bursts: a group of three, a bomb or sweeper shot, a touched
// collectable or sink, or a fireball.
bool landingBursts(const BoardModel& m, const SlotVec& list, Slot shot, Slot touched);
// A bursting landing that touched a collectable special keeps the shot's own kind on the board: only the
// shot, the touched special and what a special shot added leave.
void keepOwnKindBesideSpecial(const BoardModel& m, SlotVec& list, Slot shot, Slot touched);
// Any neighbour of `ball` burns.
bool touchesBurning(const BoardModel& m, Slot ball);

// A bursting "ball16" landing. Beside a "ball13": each member of the flammable group after the fireball is
// handed to `burn` (which may set it alight in `m`) before its neighbours that are neither listed nor
// anchors join the list, each handed to `added`. Otherwise the touched ball joins the list unless fire
// leaves it be. Nothing for other shots.
template <class Burn, class Added>
void fireballRule(BoardModel& m, SlotVec& list, Slot shot, Slot touched, Burn burn, Added added);

} // namespace bg::rules

#include "board/board_rules_fire.hpp"

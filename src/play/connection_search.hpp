// connection_search.hpp -- the colour and support searches of a landing: which balls burst, which fall.
// Every search is depth first in the neighbour cache's order, so its result order is fixed.
#pragma once
#include "play/ball_list.hpp"

namespace bg::GamePlayUtils {

// Adds the colour group of `target` to `srcList` (the start first when the list is empty): every ball
// reachable through neighbours of the kind of the list's first entry.
void getColorConnected(BallList& srcList, const SpriteRef& target);
// Fills `srcList` with what a landing of `target` takes with it before support is judged: the special
// shots' own rules, otherwise the colour group; then the touched ball when it is collectable.
void getColorConnected2(BallList& srcList, const SpriteRef& target, const SpriteRef& lastBallTouch);
// The balls that fall once the balls of `chain` are gone: every group cut off from the top row and from
// the anchors. Anchors that are themselves in `chain` hold nothing.
BallList getExtraDropBalls(const BallList& chain);
// Extends `target` by everything connected to it, never through fixed kinds or `blockExceptions`.
// Does nothing when `counter` exceeds 32 (callers pass 0).
void getAllConnected(BallList& target, const BallList& blockExceptions, int counter);
// `target` and everything connected to it.
BallList getAllConnected2(const SpriteRef& target, const BallList& blockExceptions);
// The depth-first step of the two above: appends to `fill` what is reachable from `target`.
void getAllConnected3(const SpriteRef& target, BallList& fill, const BallList& blockExceptions);
// True when any neighbour is of an anchor kind.
bool isSupporterBelow(const SpriteRef& target);
// The same, ignoring anchors named in `leaving` (balls being removed by the same landing).
bool isSupporterBelow(const SpriteRef& target, const BallList& leaving);
// `full` without the balls of `toRemove`, in order.
BallList removeArray(const BallList& full, const BallList& toRemove);

} // namespace bg::GamePlayUtils

// special_rules.cpp -- the special kinds' landing rules. NOT YET WRITTEN: the plain behaviour stands in.
#include "board/special_rules.hpp"

#include "board/connection_search.hpp"

namespace bg::GamePlayUtils {

void chameleonRule(BallList& srcList, const SpriteRef& chameleon) { getColorConnected(srcList, chameleon); }

void lineSweeperRule(BallList& srcList, const SpriteRef& sweeper) { getColorConnected(srcList, sweeper); }

void bombRule(BallList& srcList, const SpriteRef& bomb) { getColorConnected(srcList, bomb); }

void fireballRule(BoardState&, LandingHost&, BallList&, const SpriteRef&, const SpriteRef&) {}

void landingEffects(BoardState&, LandingHost&, const SpriteRef&) {}

} // namespace bg::GamePlayUtils

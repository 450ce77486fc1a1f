// special_rules.cpp -- the special shots' landing rules and the effects they leave on the board.
#include "play/special_rules.hpp"

#include <algorithm>
#include <cmath>

#include "base/log.hpp"
#include "board/kinds.hpp"
#include "engine/scene_object.hpp"
#include "play/connection_search.hpp"
#include "play/game_play_utils.hpp"
#include "play/landing.hpp"

namespace bg::GamePlayUtils {
namespace {

constexpr int W = BoardState::BALL_WIDTH;
// A quarter ball: more than the 3 units the outermost lattice cells lie beyond a wall's centre line, well
// short of the 39 by which the first cell outside the wall lies beyond it.
constexpr float kWallSlack = 20.0f;

// The flammable group touching a fireball, the fireball first: the colour search with the fireball taking
// the flammable kind for the moment of the search.
BallList flammableGroup(const SpriteRef& fireball) {
    BallList group;
    const std::string own = fireball->refName();
    fireball->setRefName("ball13");
    getColorConnected(group, fireball);
    fireball->setRefName(own);
    return group;
}

bool besideFlammable(const SpriteRef& shot) {
    for (const SpriteRef& n : getSurroundings(shot))
        if (n && n->refName() == "ball13") return true;
    return false;
}

// What both the real fireball rule and its trial share; `burn` is called on every member of the group after
// the first, before its neighbours are looked at (the real rule sets it alight there).
template <class Burn, class Added>
void applyFireball(BallList& list, const SpriteRef& shot, const SpriteRef& touched, Burn burn, Added added) {
    if (!shot || shot->refName() != "ball16") return;
    if (besideFlammable(shot)) {
        const BallList group = flammableGroup(shot);
        for (std::size_t i = 1; i < group.size(); ++i) {
            const SpriteRef& g = group[i];
            burn(g);
            for (const SpriteRef& n : getSurroundings(g)) {
                if (!n || containsBall(list, n) || kinds::isAnchor(n->refName())) continue;
                list.push_back(n);
                added(n);
            }
        }
        return;
    }
    // Not looked up in the list: a touched collectable is then named twice (and scored twice).
    if (touched && !shrugsOffChameleonAndFire(touched->refName())) list.push_back(touched);
}

void place(SceneObject* effect, Vec3 at, float degrees = 0) {
    if (!effect) return;
    effect->setPosition(at);
    effect->localRotation = degrees;
}

} // namespace

bool bombSpares(const std::string& kind) {
    return kinds::isOneOf(kind, {"ball12", "ball11", "ball18"});
}

bool stopsSweep(const std::string& kind) {
    return kinds::isOneOf(kind, {"ball12", "ball13", "ball9"});
}

bool shrugsOffChameleonAndFire(const std::string& kind) {
    return kinds::isOneOf(kind, {"ball9", "ball11", "ball12", "ball13", "ball18"});
}

void chameleonRule(BallList& srcList, const SpriteRef& chameleon) {
    if (!chameleon) return;
    BallList collected;
    const std::string own = chameleon->refName();
    // Copied: the search below reads the cache while the chameleon wears the neighbour's kind.
    const BallList neighbours = getSurroundings(chameleon);
    for (const SpriteRef& n : neighbours) {
        if (!n || shrugsOffChameleonAndFire(n->refName())) continue;
        chameleon->setRefName(n->refName());
        BallList group;
        getColorConnected(group, chameleon);
        if (group.size() >= 3) collected.insert(collected.end(), group.begin() + 1, group.end());
    }
    srcList.push_back(chameleon);
    srcList.insert(srcList.end(), collected.begin(), collected.end());
    chameleon->setRefName(own);
}

void lineSweeperRule(BallList& srcList, const SpriteRef& sweeper) {
    if (!sweeper) return;
    const BallList swept = getLineSweeper(sweeper);
    srcList.insert(srcList.end(), swept.begin(), swept.end());
    srcList.push_back(sweeper);
}

int sweepCellsToWall(float room) {
    const float cells = std::floor((room + kWallSlack) / float(W));
    if (!(cells > 0.0f)) return 0; // also a room that is not a number
    return cells > 3.0f ? 3 : int(cells);
}

BallList getLineSweeper(const SpriteRef& target) {
    lastSweeperLeft = 3;
    lastSweeperRight = 3;
    BallList result;
    if (!target) return result;
    bool blockedLeft = false, blockedRight = false;
    for (int i = 0; i < 3; ++i) {
        const SpriteRef left = getSibling(target, -(i + 1));
        const SpriteRef right = getSibling(target, i + 1);
        if (left && stopsSweep(left->refName()) && !blockedLeft) {
            lastSweeperLeft = i;
            blockedLeft = true;
        }
        if (right && stopsSweep(right->refName()) && !blockedRight) {
            lastSweeperRight = i;
            blockedRight = true;
        }
        if (left && !blockedLeft && left->refName() != "ball11") result.push_back(left);
        if (right && !blockedRight && right->refName() != "ball11") result.push_back(right);
    }
    // The walls, right side first. The reach never passes the cells inside the wall: a test of the reached
    // cell's edge against the wall alone would let a sweep at x 264 of an 8-cell row reach a third cell at
    // x 27, left of the wall.
    const float x = target->x();
    lastSweeperRight = std::min(lastSweeperRight, sweepCellsToWall(738.0f - x - 39.0f));
    lastSweeperLeft = std::min(lastSweeperLeft, sweepCellsToWall(x - 39.0f - 30.0f));
    return result;
}

void bombRule(BallList& srcList, const SpriteRef& bomb) {
    if (!bomb) return;
    const BallList neighbours = getSurroundings(bomb);
    for (const SpriteRef& n : neighbours) {
        if (!n) continue;
        if (!bombSpares(n->refName())) srcList.push_back(n);
        srcList.push_back(bomb);
    }
}

void fireballRule(BoardState& /*state*/, LandingHost& host, BallList& list, const SpriteRef& shot,
                  const SpriteRef& touched) {
    applyFireball(
        list, shot, touched,
        [&host](const SpriteRef& g) {
            g->setRefName("ball18"); // it burns from now on
            SceneObject* fire = host.instantiateTemplate("burningEffectTemplate");
            if (SceneObject* ball = g->gameObject(); fire && ball) {
                fire->setParent(ball, false);
                fire->localPosition = {0, 0, -11};
            }
            if (fire) host.addToHideOnMenu(fire);
        },
        [](const SpriteRef& n) { debugLog("adding to the list " + n->refName()); });
}

void fireballRuleSimulated(BallList& list, const SpriteRef& shot, const SpriteRef& touched) {
    applyFireball(
        list, shot, touched, [](const SpriteRef&) {}, [](const SpriteRef&) {});
}

void landingEffects(LandingHost& host, const SpriteRef& shot, int sweepLeft, int sweepRight) {
    if (!shot) return;
    const std::string kind = shot->refName();
    const float x = shot->x(), y = shot->y();
    if (kind == "ball8") {
        for (int i = 1; i <= 3; ++i) {
            if (sweepRight >= i)
                place(host.instantiateTemplate("sweepEffectTemplate"), {x + float(W * i), y, 9.0f});
            if (sweepLeft >= i)
                place(host.instantiateTemplate("sweepEffectTemplate"), {x - float(W * i), y, 9.0f});
        }
    } else if (kind == "ball7") {
        for (int k = 0; k < 6; ++k)
            place(host.instantiateTemplate("bombBurstTemplate"), {x - 1.0f, y + 10.0f, 9.0f}, float(60 * k));
    }
}

} // namespace bg::GamePlayUtils

// connection_search.cpp -- colour groups and support, walked with explicit stacks: a huge board cannot
// overflow the call stack, and the visiting order is the one a recursive walk would give.
#include "play/connection_search.hpp"

#include <string>
#include <unordered_set>

#include "board/kinds.hpp"
#include "play/game_play_utils.hpp"
#include "play/special_rules.hpp"

namespace bg::GamePlayUtils {
namespace {

using BallSet = std::unordered_set<const Sprite*>;

BallSet setOf(const BallList& list) {
    BallSet s;
    s.reserve(list.size() * 2);
    for (const SpriteRef& b : list)
        s.insert(b.get());
    return s;
}

// Visits from `start` depth first: each neighbour passing `accept` is appended to `out` and walked at once,
// then the walk goes on with the next neighbour of the ball before; `accept` sees the grown list.
template <class Accept> void depthFirst(const SpriteRef& start, BallList& out, BallSet& in, Accept accept) {
    struct Frame {
        const BallList* neighbours;
        std::size_t next;
    };
    std::vector<Frame> stack;
    stack.push_back({&getSurroundings(start), 0});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next >= top.neighbours->size()) {
            stack.pop_back();
            continue;
        }
        const SpriteRef& n = (*top.neighbours)[top.next++];
        if (!n || in.count(n.get()) || !accept(*n)) continue;
        out.push_back(n);
        in.insert(n.get());
        stack.push_back({&getSurroundings(n), 0}); // `top` is not used past this point
    }
}

} // namespace

void getColorConnected(BallList& srcList, const SpriteRef& target) {
    if (!target) return;
    if (srcList.empty()) srcList.push_back(target);
    if (!srcList.front()) return;
    const std::string kind = srcList.front()->refName();
    BallSet in = setOf(srcList);
    depthFirst(target, srcList, in, [&kind](const Sprite& n) { return n.refName() == kind; });
}

void getColorConnected2(BallList& srcList, const SpriteRef& target, const SpriteRef& lastBallTouch) {
    if (!target) return;
    const std::string kind = target->refName();
    if (kind == "ball10")
        chameleonRule(srcList, target);
    else if (kind == "ball8")
        lineSweeperRule(srcList, target);
    else if (kind == "ball7")
        bombRule(srcList, target);
    else
        getColorConnected(srcList, target);
    if (lastBallTouch && kinds::isCollectable(lastBallTouch->refName()) &&
        !containsBall(srcList, lastBallTouch))
        srcList.push_back(lastBallTouch);
}

void getAllConnected3(const SpriteRef& target, BallList& fill, const BallList& blockExceptions) {
    if (!target) return;
    BallSet in = setOf(fill);
    const BallSet blocked = setOf(blockExceptions);
    depthFirst(target, fill, in,
               [&blocked](const Sprite& n) { return !blocked.count(&n) && !kinds::isFixed(n.refName()); });
}

void getAllConnected(BallList& target, const BallList& blockExceptions, int counter) {
    if (counter > 32) return;
    BallSet in = setOf(target);
    const BallSet blocked = setOf(blockExceptions);
    auto accept = [&blocked](const Sprite& n) { return !blocked.count(&n) && !kinds::isFixed(n.refName()); };
    // The list grows while it is walked; every entry, old or new, has its neighbours looked at.
    for (std::size_t i = 0; i < target.size(); ++i) {
        const SpriteRef current = target[i];
        if (!current) continue;
        const BallList& neighbours = getSurroundings(current);
        for (std::size_t j = 0; j < neighbours.size(); ++j) {
            const SpriteRef n = neighbours[j];
            if (!n || in.count(n.get()) || !accept(*n)) continue;
            target.push_back(n);
            in.insert(n.get());
            depthFirst(n, target, in, accept);
        }
    }
}

BallList getAllConnected2(const SpriteRef& target, const BallList& blockExceptions) {
    BallList list{target};
    getAllConnected(list, blockExceptions, 0);
    return list;
}

bool isSupporterBelow(const SpriteRef& target) {
    return isSupporterBelow(target, {});
}

bool isSupporterBelow(const SpriteRef& target, const BallList& leaving) {
    for (const SpriteRef& n : getSurroundings(target))
        if (n && kinds::isAnchor(n->refName()) && !containsBall(leaving, n)) return true;
    return false;
}

BallList removeArray(const BallList& full, const BallList& toRemove) {
    const BallSet gone = setOf(toRemove);
    BallList out;
    out.reserve(full.size());
    for (const SpriteRef& b : full)
        if (!gone.count(b.get())) out.push_back(b);
    return out;
}

BallList getExtraDropBalls(const BallList& chain) {
    BallList all = chain;
    getAllConnected(all, {}, 0);
    BallList rest = removeArray(all, chain);

    std::vector<BallList> groups;
    for (int pass = 0; pass < 99 && !rest.empty(); ++pass) {
        BallList g = getAllConnected2(rest.front(), chain);
        rest = removeArray(rest, g);
        groups.push_back(std::move(g));
    }

    // Support is judged on the board as it will be after the removal: an anchor leaving with the chain
    // holds nothing. Every group member is one of `all`, so asking per member is the same as the lists of
    // top and held entries of `all`.
    const BallSet leaving = setOf(chain);
    auto heldUp = [&](const SpriteRef& b) {
        if (isMostTop(b)) return true;
        for (const SpriteRef& n : getSurroundings(b))
            if (n && kinds::isAnchor(n->refName()) && !leaving.count(n.get())) return true;
        return false;
    };
    BallList result;
    for (const BallList& g : groups) {
        bool held = false;
        for (const SpriteRef& b : g)
            if (b && heldUp(b)) {
                held = true;
                break;
            }
        if (!held) result.insert(result.end(), g.begin(), g.end());
    }
    return result;
}

} // namespace bg::GamePlayUtils

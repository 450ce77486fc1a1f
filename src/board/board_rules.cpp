// board_rules.cpp -- colour groups, support and the special shots' lists on the board model, walked with
// explicit stacks: a huge board cannot overflow the call stack, and the visiting order is the one a
// recursive walk would give.
#include "board/board_rules.hpp"

#include <algorithm>
#include <cmath>

namespace bg::rules {
namespace {

constexpr int W = lattice::BALL_WIDTH;
// A quarter ball: more than the 3 units the outermost lattice cells lie beyond a wall's centre line, well
// short of the 39 by which the first cell outside the wall lies beyond it.
constexpr float kWallSlack = 20.0f;
// The lines a ball's centre stops at beside the walls, and half a ball.
constexpr float kRightWallLine = 738.0f, kLeftWallLine = 30.0f, kHalfBall = 39.0f;

// Membership by slot, for the lists of one search.
struct Marks {
    explicit Marks(const BoardModel& m) : in(std::size_t(m.size()), 0) {}
    Marks(const BoardModel& m, const SlotVec& list) : Marks(m) {
        for (Slot s : list)
            set(s);
    }
    bool has(Slot s) const { return s >= 0 && std::size_t(s) < in.size() && in[std::size_t(s)]; }
    void set(Slot s) {
        if (s >= 0 && std::size_t(s) < in.size()) in[std::size_t(s)] = 1;
    }
    std::vector<char> in;
};

// Visits from `start` depth first: each neighbour passing `accept` is appended to `out` and walked at once,
// then the walk goes on with the next neighbour of the ball before.
template <class Accept>
void depthFirst(const BoardModel& m, Slot start, SlotVec& out, Marks& in, Accept accept) {
    struct Frame {
        const SlotList* neighbours;
        int next;
    };
    std::vector<Frame> stack;
    stack.push_back({&m.getSurroundings(start), 0});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next >= top.neighbours->size()) {
            stack.pop_back();
            continue;
        }
        const Slot n = (*top.neighbours)[top.next++];
        if (in.has(n) || !accept(n)) continue;
        out.push_back(n);
        in.set(n);
        stack.push_back({&m.getSurroundings(n), 0}); // `top` is not used past this point
    }
}

} // namespace

bool contains(const SlotVec& list, Slot s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

bool bombSpares(std::string_view kind) {
    return kinds::isOneOf(kind, {kinds::STONE_BLOCK, kinds::SINK, kinds::BURNING});
}

bool stopsSweep(std::string_view kind) {
    return kinds::isOneOf(kind, {kinds::STONE_BLOCK, kinds::DRY_WOOD, kinds::WOODEN_BLOCK});
}

bool shrugsOffChameleonAndFire(std::string_view kind) {
    return kinds::isOneOf(
        kind, {kinds::WOODEN_BLOCK, kinds::SINK, kinds::STONE_BLOCK, kinds::DRY_WOOD, kinds::BURNING});
}

void getColorConnected(const BoardModel& m, SlotVec& srcList, Slot target, std::string_view startKind) {
    if (target == kNoSlot) return;
    if (srcList.empty()) srcList.push_back(target);
    const std::string kind = startKind.empty() ? m.at(srcList.front()).kind : std::string(startKind);
    Marks in(m, srcList);
    depthFirst(m, target, srcList, in, [&](Slot n) { return m.at(n).kind == kind; });
}

int sweepCellsToWall(float room) {
    const float cells = std::floor((room + kWallSlack) / float(W));
    if (!(cells > 0.0f)) return 0; // also a room that is not a number
    return cells > 3.0f ? 3 : int(cells);
}

Sweep getLineSweeper(const BoardModel& m, Slot target) {
    Sweep out;
    if (target == kNoSlot) return out;
    bool blockedLeft = false, blockedRight = false;
    for (int i = 0; i < 3; ++i) {
        const Slot left = m.getSibling(target, -(i + 1));
        const Slot right = m.getSibling(target, i + 1);
        if (left != kNoSlot && stopsSweep(m.at(left).kind) && !blockedLeft) {
            out.left = i;
            blockedLeft = true;
        }
        if (right != kNoSlot && stopsSweep(m.at(right).kind) && !blockedRight) {
            out.right = i;
            blockedRight = true;
        }
        if (left != kNoSlot && !blockedLeft && m.at(left).kind != kinds::SINK) out.taken.push_back(left);
        if (right != kNoSlot && !blockedRight && m.at(right).kind != kinds::SINK) out.taken.push_back(right);
    }
    // The walls, right side first. The reach never passes the cells inside the wall: a test of the reached
    // cell's edge against the wall alone would let a sweep at x 264 of an 8-cell row reach a third cell at
    // x 27, left of the wall.
    const float x = m.at(target).x;
    out.right = std::min(out.right, sweepCellsToWall(kRightWallLine - x - kHalfBall));
    out.left = std::min(out.left, sweepCellsToWall(x - kHalfBall - kLeftWallLine));
    return out;
}

void chameleonRule(const BoardModel& m, SlotVec& srcList, Slot chameleon) {
    if (chameleon == kNoSlot) return;
    SlotVec collected;
    const SlotList neighbours = m.getSurroundings(chameleon);
    for (int i = 0; i < neighbours.size(); ++i) {
        const std::string& kind = m.at(neighbours[i]).kind;
        if (shrugsOffChameleonAndFire(kind)) continue;
        SlotVec group;
        // An empty kind would read as "no borrowed kind": a ball of no kind lends the chameleon nothing
        // but its own emptiness, which nothing else matches but other balls of no kind.
        if (kind.empty()) {
            group.push_back(chameleon);
            Marks in(m, group);
            depthFirst(m, chameleon, group, in, [&](Slot n) { return m.at(n).kind.empty(); });
        } else {
            getColorConnected(m, group, chameleon, kind);
        }
        if (group.size() >= 3) collected.insert(collected.end(), group.begin() + 1, group.end());
    }
    srcList.push_back(chameleon);
    srcList.insert(srcList.end(), collected.begin(), collected.end());
}

void lineSweeperRule(const BoardModel& m, SlotVec& srcList, Slot sweeper, Sweep* sweep) {
    if (sweeper == kNoSlot) return;
    Sweep swept = getLineSweeper(m, sweeper);
    srcList.insert(srcList.end(), swept.taken.begin(), swept.taken.end());
    srcList.push_back(sweeper);
    if (sweep) *sweep = std::move(swept);
}

void bombRule(const BoardModel& m, SlotVec& srcList, Slot bomb) {
    if (bomb == kNoSlot) return;
    const SlotList neighbours = m.getSurroundings(bomb);
    for (int i = 0; i < neighbours.size(); ++i) {
        if (!bombSpares(m.at(neighbours[i]).kind)) srcList.push_back(neighbours[i]);
        srcList.push_back(bomb);
    }
}

void getColorConnected2(const BoardModel& m, SlotVec& srcList, Slot target, Slot touched, Sweep* sweep) {
    if (target == kNoSlot) return;
    const std::string& kind = m.at(target).kind;
    if (kind == kinds::CHAMELEON)
        chameleonRule(m, srcList, target);
    else if (kind == kinds::LINE_SWEEPER)
        lineSweeperRule(m, srcList, target, sweep);
    else if (kind == kinds::BOMB)
        bombRule(m, srcList, target);
    else
        getColorConnected(m, srcList, target);
    if (touched != kNoSlot && kinds::isCollectable(m.at(touched).kind) && !contains(srcList, touched))
        srcList.push_back(touched);
}

void getAllConnected3(const BoardModel& m, Slot target, SlotVec& fill, const SlotVec& blockExceptions) {
    if (target == kNoSlot) return;
    Marks in(m, fill);
    const Marks blocked(m, blockExceptions);
    depthFirst(m, target, fill, in, [&](Slot n) { return !blocked.has(n) && !kinds::isFixed(m.at(n).kind); });
}

void getAllConnected(const BoardModel& m, SlotVec& target, const SlotVec& blockExceptions, int counter) {
    if (counter > 32) return;
    Marks in(m, target);
    const Marks blocked(m, blockExceptions);
    auto accept = [&](Slot n) { return !blocked.has(n) && !kinds::isFixed(m.at(n).kind); };
    // The list grows while it is walked; every entry, old or new, has its neighbours looked at.
    for (std::size_t i = 0; i < target.size(); ++i) {
        const Slot current = target[i];
        const SlotList& neighbours = m.getSurroundings(current);
        for (int j = 0; j < neighbours.size(); ++j) {
            const Slot n = neighbours[j];
            if (in.has(n) || !accept(n)) continue;
            target.push_back(n);
            in.set(n);
            depthFirst(m, n, target, in, accept);
        }
    }
}

SlotVec getAllConnected2(const BoardModel& m, Slot target, const SlotVec& blockExceptions) {
    SlotVec list{target};
    getAllConnected(m, list, blockExceptions, 0);
    return list;
}

bool isSupporterBelow(const BoardModel& m, Slot target, const SlotVec& leaving) {
    const SlotList& around = m.getSurroundings(target);
    for (int i = 0; i < around.size(); ++i)
        if (kinds::isAnchor(m.at(around[i]).kind) && !contains(leaving, around[i])) return true;
    return false;
}

SlotVec removeArray(const BoardModel& m, const SlotVec& full, const SlotVec& toRemove) {
    const Marks gone(m, toRemove);
    SlotVec out;
    out.reserve(full.size());
    for (Slot b : full)
        if (!gone.has(b)) out.push_back(b);
    return out;
}

SlotVec getExtraDropBalls(const BoardModel& m, const SlotVec& chain) {
    SlotVec all = chain;
    getAllConnected(m, all, {}, 0);
    SlotVec rest = removeArray(m, all, chain);

    std::vector<SlotVec> groups;
    for (int pass = 0; pass < 99 && !rest.empty(); ++pass) {
        SlotVec g = getAllConnected2(m, rest.front(), chain);
        rest = removeArray(m, rest, g);
        groups.push_back(std::move(g));
    }

    // Support is judged on the board as it will be after the removal: an anchor leaving with the chain
    // holds nothing.
    const Marks leaving(m, chain);
    auto heldUp = [&](Slot b) {
        if (m.isMostTop(b)) return true;
        const SlotList& around = m.getSurroundings(b);
        for (int i = 0; i < around.size(); ++i)
            if (kinds::isAnchor(m.at(around[i]).kind) && !leaving.has(around[i])) return true;
        return false;
    };
    SlotVec result;
    for (const SlotVec& g : groups) {
        bool held = false;
        for (Slot b : g)
            if (heldUp(b)) {
                held = true;
                break;
            }
        if (!held) result.insert(result.end(), g.begin(), g.end());
    }
    return result;
}

bool landingBursts(const BoardModel& m, const SlotVec& list, Slot shot, Slot touched) {
    const std::string_view shotKind =
        shot == kNoSlot ? std::string_view() : std::string_view(m.at(shot).kind);
    const std::string_view touchedKind =
        touched == kNoSlot ? std::string_view() : std::string_view(m.at(touched).kind);
    const bool touchedSpecial = touched != kNoSlot && kinds::isCollectable(touchedKind);
    const bool touchedHole = touched != kNoSlot && touchedKind == kinds::SINK;
    return list.size() > 2 || shotKind == kinds::LINE_SWEEPER || shotKind == kinds::BOMB || touchedSpecial ||
           touchedHole || shotKind == kinds::FIREBALL;
}

void keepOwnKindBesideSpecial(const BoardModel& m, SlotVec& list, Slot shot, Slot touched) {
    if (touched == kNoSlot || !kinds::isCollectable(m.at(touched).kind)) return;
    const std::string& shotKind = m.at(shot).kind;
    // The touched special is collected even when it is of the shot's kind.
    for (std::size_t i = list.size(); i-- > 0;) {
        const Slot b = list[i];
        if (b != shot && b != touched && m.at(b).kind == shotKind)
            list.erase(list.begin() + std::ptrdiff_t(i));
    }
}

bool touchesBurning(const BoardModel& m, Slot ball) {
    const SlotList& around = m.getSurroundings(ball);
    for (int i = 0; i < around.size(); ++i)
        if (m.at(around[i]).kind == kinds::BURNING) return true;
    return false;
}

} // namespace bg::rules

// decide_landing.cpp -- a landing's outcome from the board model.
#include "board/decide_landing.hpp"

#include <cmath>

#include "board/board_rules.hpp"

namespace bg {
namespace {

// Order and repeats carry over from the slots, so a ball listed twice yields its id twice and is
// counted twice in the points.
std::vector<BallId> idsOf(const BoardModel& m, const rules::SlotVec& slots) {
    std::vector<BallId> out;
    out.reserve(slots.size());
    for (Slot s : slots)
        out.push_back(m.at(s).id);
    return out;
}

// The board is won once these slots are gone.
bool wonWithout(const BoardModel& m, const rules::SlotVec& gone) {
    // One flag per slot: a slot named twice in the list is simply marked again.
    std::vector<char> out(std::size_t(m.size()), 0);
    for (Slot s : gone)
        out[std::size_t(s)] = 1;
    if (m.levelType == LevelType::Puzzle2) {
        // Each holder needs a remaining ball of its own kind within 4 units on both axes; a single
        // bare holder is enough to refuse the win.
        for (const ModelHolder& h : m.holders) {
            bool covered = false;
            for (Slot s = 0; s < m.size() && !covered; ++s) {
                const ModelBall& b = m.at(s);
                covered = !out[std::size_t(s)] && b.kind == h.kind &&
                          std::fabs(b.x - h.x) < lattice::HOLDER_REACH &&
                          std::fabs(b.y - h.y) < lattice::HOLDER_REACH;
            }
            if (!covered) return false;
        }
        return true;
    }
    // One remaining counted ball refuses the win. The "ball15" kind is not among the uncounted
    // ones, so it has to go like a plain colour.
    for (Slot s = 0; s < m.size(); ++s)
        if (!out[std::size_t(s)] && !kinds::isUncounted(m.at(s).kind)) return false;
    return true;
}

} // namespace

LandingOutcome decideLandingIn(BoardModel& m, const LandingShot& shotIn, float x, float y, BallId touchedId,
                               LandingMode mode) {
    using namespace rules;
    LandingOutcome out;
    Slot shot = m.slotOf(shotIn.id);
    // An id with no slot on the board, such as kNoBall, becomes a new ball, and its id is reported
    // back in the outcome.
    if (shot == kNoSlot) shot = m.addBall(shotIn.kind, x, y);
    out.shot = m.at(shot).id;
    m.at(shot).x = x;
    m.at(shot).y = y;
    const Slot touched = m.slotOf(touchedId);

    // The rules below search through cached neighbours, so the shot has to be in the cache at its
    // landing position before they run.
    m.addToCache(shot);
    SlotVec list;
    Sweep sweep;
    getColorConnected2(m, list, shot, touched, &sweep);
    // Taken before the burst branch rewrites the list: trialCount falls back on this size when
    // nothing bursts or burns.
    out.groupSize = int(list.size());
    out.onHolder = m.checkIfOnHolder(shot);

    const bool touchedHole = touched != kNoSlot && m.at(touched).kind == kinds::SINK;
    out.burst = landingBursts(m, list, shot, touched);
    if (out.burst) {
        // A sink takes the shot alone; the gathered group stays unless it loses its support.
        if (touchedHole) list = SlotVec{shot};
        out.swallowed = touchedHole;
        keepOwnKindBesideSpecial(m, list, shot, touched);
        if (!touchedHole) {
            fireballRule(
                m, list, shot, touched,
                [&](Slot g) {
                    // Pushed before any neighbour is handed over, because the second callback
                    // appends to the last burn.
                    out.burns.push_back({m.at(g).id, {}});
                    // Burning is still an anchor kind, so balls already alight are not gathered as
                    // neighbours of the next one. Unlike dry wood it is not a fixed kind, which is
                    // how support can come out differently in Real and Trial.
                    if (mode == LandingMode::Real)
                        m.at(g).kind = std::string(kinds::BURNING); // it burns from now on
                },
                [&](Slot n) { out.burns.back().added.push_back(m.at(n).id); });
        }
        // The sweep starts at 3 cells a side whatever the shot is, so other kinds must leave the
        // outcome's reach at 0.
        if (m.at(shot).kind == kinds::LINE_SWEEPER) {
            out.sweepLeft = sweep.left;
            out.sweepRight = sweep.right;
        }
        // Support is judged on the finished list, and the fallen go at the end, where the falling
        // count finds them.
        const SlotVec falling = getExtraDropBalls(m, list);
        out.falling = falling.size();
        list.insert(list.end(), falling.begin(), falling.end());
        out.destroyed = idsOf(m, list);
    } else if (touchesBurning(m, shot)) {
        out.burnsShot = true;
        list = SlotVec{shot};
        out.destroyed = {out.shot};
    } else {
        // Nothing leaves, so the win is judged with the landed shot still on the board.
        list.clear();
    }
    out.points = 10 * int(out.destroyed.size());
    out.won = wonWithout(m, list);
    return out;
}

LandingOutcome decideLanding(const BoardModel& model, const LandingShot& shot, float x, float y,
                             BallId touched, LandingMode mode) {
    BoardModel work = model;
    return decideLandingIn(work, shot, x, y, touched, mode);
}

// The holder test comes first, so in Puzzle2 a shot on its holder counts 10 even when it bursts a
// larger group.
float trialCount(const BoardModel& model, const LandingOutcome& o) {
    if (model.levelType == LevelType::Puzzle2 && o.onHolder) return 10;
    if (o.burst) return float(o.destroyed.size());
    return o.burnsShot ? -1.0f : float(o.groupSize);
}

std::vector<BallId> decideBeam(const BoardModel& m, const std::vector<BallId>& victims) {
    rules::SlotVec chain;
    // An id without a slot is left out of the support search but stays in the returned list.
    for (BallId id : victims)
        if (const Slot s = m.slotOf(id); s != kNoSlot) chain.push_back(s);
    const rules::SlotVec extra = rules::getExtraDropBalls(m, chain);
    std::vector<BallId> out = victims;
    for (Slot s : extra)
        out.push_back(m.at(s).id);
    return out;
}

void applyRemoval(BoardModel& m, const std::vector<BallId>& destroyed) {
    // Slots are looked up afresh for each id, so the second mention of a removed ball finds
    // nothing and is skipped.
    for (BallId id : destroyed)
        if (const Slot s = m.slotOf(id); s != kNoSlot) m.removeBall(s);
}

} // namespace bg

// model_game.cpp -- a shot on the board model, played out as the game plays it (play/shot_cycle.cpp's
// release and settling, play/landing.cpp's removal, play/ball_supply.cpp's next ball and new rows).
#include "solver/model_game.hpp"

#include <cmath>

#include "board/decide_landing.hpp"
#include "geometry/plane_math.hpp"
#include "geometry/projection_path.hpp"
#include "geometry/steady_trig.hpp"
#include "solver/level_start.hpp"

namespace bg::solver {
namespace {

using GamePlayUtils::TraceResult;

// The lowest a settled ball may stop without losing the level, and where a puzzle's stray shot is dropped.
constexpr float kLoseBelow = 230.0f, kDropBelow = 50.0f;
// The water laser's five beams, degrees off the aim.
constexpr float kWaterSpread[] = {-10.0f, -5.0f, 0.0f, 5.0f, 10.0f};
// One row of the board: what a new arcade row moves everything down by.
constexpr float kRowHeight = lattice::GENERATED_ROW_PITCH;

bool isEmptyKind(const std::string& k) {
    return k.empty() || k == kinds::EMPTY;
}

void newLauncher(ModelGame& g) {
    if (g.queue.empty()) {
        g.lost = true; // the queue has run out
        return;
    }
    g.board.launcher = g.board.addBall(g.queue.front(), kLauncherX, kLauncherY);
}

// Where a tween moving a ball from `from` to `to` leaves it: from + (to - from), in floats, as the tween's
// last step puts it.
float tweenEnd(float from, float to) {
    return from + (to - from) * 1.0f;
}

// A new arcade row of `length` balls scrolls in at the top and the board moves down a row.
void scrollDown(ModelGame& g, int length) {
    BoardModel& m = g.board;
    ArcadeState& a = *g.arcade;
    const std::size_t before = m.balls.size();
    std::vector<float> from(before);
    for (std::size_t i = 0; i < before; ++i)
        from[i] = m.balls[i].y;
    for (int xPos = 1; xPos <= length; ++xPos) {
        const std::string kind = a.typePicks.empty()
                                     ? std::string(kinds::EMPTY)
                                     : a.typePicks[std::size_t(a.rules.range(0, int(a.typePicks.size())))];
        float x = lattice::fileX(xPos, 1);
        float y = lattice::generatedRowY(1, m.stageHeight);
        y = y + kRowHeight;
        if (length == 8) x = x + lattice::SCROLLED_ROW_SHIFT;
        const Slot s = m.addBall(kind, x, y);
        m.at(s).name = "ball_1_" + std::to_string(xPos);
        // Linked before anything moves: a row above the board as the board will sit a row lower.
        m.addToCache(s);
    }
    for (std::size_t i = 0; i < m.balls.size(); ++i) {
        if (Slot(i) == m.launcher) continue;
        const float y0 = m.balls[i].y;
        m.balls[i].y = tweenEnd(y0, y0 - kRowHeight);
    }
    ++a.rowsAdded;
    for (Slot s = 0; s < m.size(); ++s)
        if (s != m.launcher && m.at(s).y < kLoseBelow) {
            g.lost = true;
            return;
        }
}

// The fairy throws her ball into the launcher and picks up the next; every so many shots a row scrolls in.
void nextArcadeBall(ModelGame& g) {
    BoardModel& m = g.board;
    ArcadeState& a = *g.arcade;
    if (isEmptyKind(a.bubble)) {
        g.lost = true;
        return;
    }
    m.launcher = m.addBall(a.bubble, kLauncherX, kLauncherY);
    m.at(m.launcher).name = "ball" + std::to_string(++a.ballsCounter);
    a.bubbleHoldsSpecial = !a.specialsWaiting.empty();
    if (a.bubbleHoldsSpecial) {
        a.bubble = a.specialsWaiting.front();
        a.specialsWaiting.erase(a.specialsWaiting.begin());
    } else if (!a.dealtWaiting.empty()) {
        a.bubble = a.dealtWaiting;
        a.dealtWaiting.clear();
    } else {
        // A kind from the board (the launcher's ball among them), each distinct kind once, in list order.
        std::vector<const std::string*> distinct;
        for (const ModelBall& b : m.balls) {
            bool seen = false;
            for (const std::string* d : distinct)
                seen = seen || *d == b.kind;
            if (!seen) distinct.push_back(&b.kind);
        }
        a.bubble = *distinct[std::size_t(a.rules.range(0, int(distinct.size())))];
    }
    a.newRowCounter += 1;
    // Without a score target a nearly empty board waits twice as long for its next row.
    if (!(a.scoresRequired != -1 || a.newRawInterval == -1)) {
        const float n = float(m.balls.size());
        a.useRawInterval = toIntSat((2.0f - std::min((n - 1.0f) / 9.0f, 1.0f)) * float(a.newRawInterval));
    }
    if (a.newRowCounter >= a.useRawInterval && a.useRawInterval != -1) {
        a.newRowCounter = 0;
        const int length = m.newLine;
        m.newLine = m.newLine == 9 ? 8 : 9;
        scrollDown(g, length);
    }
}

// A special taken off an arcade board goes to the fairy for her next throw.
void collectForNextThrow(ArcadeState& a, const std::string& kind) {
    if (isEmptyKind(kind)) return;
    if (a.bubbleHoldsSpecial) {
        a.specialsWaiting.push_back(kind);
    } else {
        if (a.dealtWaiting.empty() && !isEmptyKind(a.bubble)) a.dealtWaiting = a.bubble;
        a.bubble = kind;
        a.bubbleHoldsSpecial = true;
    }
}

} // namespace

std::vector<BallId> waterBeamVictims(const BoardModel& m, const Vec3& home, const Vec3& aimed,
                                     const TraceResult& path) {
    std::vector<BallId> water = path.waterVictims;
    const std::string kind(kinds::WATER_LASER);
    const float a = GamePlayUtils::getAngle(home, aimed);
    const float reach = GamePlayUtils::distance(home, aimed);
    for (float deg : kWaterSpread) {
        const float rad = (a + deg) * GamePlayUtils::kPi / 180.0f;
        const Vec3 t{home.x + 2 * reach * steady::cos(rad), home.y + 2 * reach * steady::sin(rad), 0};
        const TraceResult beam = GamePlayUtils::traceShot(m, kind, home, t, false);
        water.insert(water.end(), beam.waterVictims.begin(), beam.waterVictims.end());
    }
    return water;
}

std::string ModelGame::launcherKind() const {
    return board.launcher == kNoSlot ? std::string() : board.at(board.launcher).kind;
}

bool ModelGame::bringFront(const std::string& kind) {
    if (launcherKind() == kind) return true;
    for (std::size_t i = queue.size(); i-- > 1;) {
        if (queue[i] != kind) continue;
        queue.erase(queue.begin() + std::ptrdiff_t(i));
        queue.insert(queue.begin(), kind);
        if (board.launcher != kNoSlot) board.at(board.launcher).kind = kind;
        return true;
    }
    return false;
}

void ModelGame::queueNext(const std::string& kind) {
    queue.insert(queue.begin() + (queue.empty() ? 0 : 1), kind);
}

ShotResult shoot(ModelGame& g, const Vec3& aimIn) {
    ShotResult r;
    BoardModel& m = g.board;
    if (g.won || g.lost || m.launcher == kNoSlot) return r;
    const Slot L = m.launcher;
    const std::string kind = m.at(L).kind;
    const BallId shotId = m.at(L).id;
    const Vec3 home{m.at(L).x, m.at(L).y, 0};
    if (!(aimIn.y > home.y)) return r;
    const Vec3 aimed{float(toIntSat(aimIn.x)), float(toIntSat(aimIn.y)), 0};
    const TraceResult path = GamePlayUtils::traceShot(m, kind, home, aimed, false);
    if (!GamePlayUtils::aimFlies(path.points)) return r;
    r.flew = true;
    ++g.shots;
    g.flight += GamePlayUtils::flightLength(home, path.points);
    ArcadeState* arcade = g.arcade ? &*g.arcade : nullptr;

    std::vector<BallId> destroyed;
    bool shotOnBoard = true, removal = false;
    if (kind == kinds::LASER) {
        // The beam fires at once: the laser ball leaves, then what it passed goes with what then falls.
        m.removeBall(L);
        shotOnBoard = false;
        if (!path.laserVictims.empty()) destroyed = decideBeam(m, path.laserVictims);
        r.burst = !destroyed.empty();
        removal = r.burst;
    } else if (kind == kinds::WATER_LASER) {
        // The release's own trace and the five beams each put out the burning balls they cross.
        const std::vector<BallId> water = waterBeamVictims(m, home, aimed, path);
        m.removeBall(L);
        shotOnBoard = false;
        // What only the fire held falls with it.
        if (!water.empty()) destroyed = decideBeam(m, water);
        r.burst = !destroyed.empty();
        removal = !water.empty();
    } else {
        const Vec3 land = path.points.back();
        r.landY = land.y;
        const LandingOutcome o =
            decideLandingIn(m, {shotId, kind}, land.x, land.y, path.touched, LandingMode::Real);
        destroyed = o.destroyed;
        r.burst = o.burst;
        removal = o.burst || o.burnsShot;
    }
    m.launcher = kNoSlot;
    r.removed = int(destroyed.size());
    if (arcade) {
        // Every removal draws the side its first ball falls to from the rules' stream.
        if (removal) arcade->rules.value();
        if (removal && arcade->scoresRequired != -1 && arcade->scoresRequired != 0) {
            arcade->scoresObtained += r.removed;
            if (arcade->scoresObtained - arcade->drained() >= 200) g.won = true;
        }
    }

    // The removal: each ball once; a collectable that is not the shot joins the queue (in an arcade level,
    // the fairy takes it for her next throw).
    std::vector<BallId> once;
    for (BallId id : destroyed) {
        bool seen = false;
        for (BallId o : once)
            seen = seen || o == id;
        if (seen) continue;
        once.push_back(id);
        const Slot s = m.slotOf(id);
        if (s == kNoSlot) continue;
        if (kinds::isCollectable(m.at(s).kind) && !(shotOnBoard && id == shotId)) {
            if (arcade)
                collectForNextThrow(*arcade, m.at(s).kind);
            else
                g.queue.push_back(m.at(s).kind);
        }
    }
    applyRemoval(m, once);
    if (g.won) return r;

    if (m.isLevelWon()) {
        g.won = true;
        return r;
    }
    if (m.size() > 0) {
        // The ball that settled, as the game judges it: the shot when it stayed, else the last of the list.
        const Slot shotSlot = shotOnBoard ? m.slotOf(shotId) : kNoSlot;
        const Slot lastSlot = shotSlot != kNoSlot ? shotSlot : m.size() - 1;
        const ModelBall& last = m.at(lastSlot);
        if (last.y < kDropBelow && (m.levelType == LevelType::Puzzle1 || m.levelType == LevelType::Puzzle2)) {
            m.removeBall(lastSlot);
        } else if (last.y < kLoseBelow) {
            g.lost = true;
            return r;
        }
    }
    if (arcade) {
        // The fairy's throw and the flights make a shot at the solver's pace take a little longer than the
        // gap between releases.
        arcade->seconds += kReleaseGap + 0.25f;
        if (arcade->bottleDrains && arcade->scoresObtained - arcade->drained() <= 1) {
            g.lost = true; // the bottle has run dry
            return r;
        }
        nextArcadeBall(g);
        return r;
    }
    if (!g.queue.empty()) g.queue.erase(g.queue.begin());
    newLauncher(g);
    return r;
}

} // namespace bg::solver

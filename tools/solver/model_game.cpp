// model_game.cpp -- a shot on the board model, played out as the game plays it.
#include "model_game.hpp"

#include "board/decide_landing.hpp"
#include "geometry/plane_math.hpp"
#include "geometry/projection_path.hpp"
#include "geometry/steady_trig.hpp"

namespace bg::levels {
namespace {

using GamePlayUtils::TraceResult;

// Where a new launcher ball sits: the bottom centre of the 768-wide stage, half a ball plus 52 up.
constexpr float kLauncherX = 384.0f, kLauncherY = float(lattice::HALF_WIDTH + 52);
// The lowest a settled ball may stop without losing the level, and where a puzzle's stray shot is dropped.
constexpr float kLoseBelow = 230.0f, kDropBelow = 50.0f;
// The water laser's five beams, degrees off the aim.
constexpr float kWaterSpread[] = {-10.0f, -5.0f, 0.0f, 5.0f, 10.0f};

void newLauncher(ModelGame& g) {
    if (g.queue.empty()) {
        g.lost = true; // the queue has run out
        return;
    }
    g.board.launcher = g.board.addBall(g.queue.front(), kLauncherX, kLauncherY);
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

    std::vector<BallId> destroyed;
    bool shotOnBoard = true;
    if (kind == kinds::LASER) {
        // The beam fires at once: the laser ball leaves, then what it passed goes with what then falls.
        m.removeBall(L);
        shotOnBoard = false;
        if (!path.laserVictims.empty()) destroyed = decideBeam(m, path.laserVictims);
        r.burst = !destroyed.empty();
    } else if (kind == kinds::WATER_LASER) {
        // The release's own trace and the five beams each put out the burning balls they cross.
        const std::vector<BallId> water = waterBeamVictims(m, home, aimed, path);
        m.removeBall(L);
        shotOnBoard = false;
        // What only the fire held falls with it.
        if (!water.empty()) destroyed = decideBeam(m, water);
        r.burst = !destroyed.empty();
    } else {
        const Vec3 land = path.points.back();
        r.landY = land.y;
        const LandingOutcome o =
            decideLandingIn(m, {shotId, kind}, land.x, land.y, path.touched, LandingMode::Real);
        destroyed = o.destroyed;
        r.burst = o.burst;
    }
    m.launcher = kNoSlot;
    r.removed = int(destroyed.size());

    // The removal: each ball once; a collectable that is not the shot joins the queue.
    std::vector<BallId> once;
    for (BallId id : destroyed) {
        bool seen = false;
        for (BallId o : once)
            seen = seen || o == id;
        if (seen) continue;
        once.push_back(id);
        const Slot s = m.slotOf(id);
        if (s == kNoSlot) continue;
        if (kinds::isCollectable(m.at(s).kind) && !(shotOnBoard && id == shotId))
            g.queue.push_back(m.at(s).kind);
    }
    applyRemoval(m, once);

    if (m.isLevelWon()) {
        g.won = true;
        return r;
    }
    if (m.size() > 0) {
        const ModelBall& last = m.balls.back();
        if (last.y < kDropBelow && (m.levelType == LevelType::Puzzle1 || m.levelType == LevelType::Puzzle2)) {
            m.removeBall(m.size() - 1);
        } else if (last.y < kLoseBelow) {
            g.lost = true;
            return r;
        }
    }
    if (!g.queue.empty()) g.queue.erase(g.queue.begin());
    newLauncher(g);
    return r;
}

} // namespace bg::levels

// invariants.cpp -- the checks of the game scene after a frame. Everything is judged again from positions and
// kinds, never through the rules' own searches, so that a fault in a search cannot hide itself.
#include "soak/invariants.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "base/log.hpp"
#include "board/kinds.hpp"
#include "board/lattice.hpp"
#include "engine/engine.hpp"
#include "engine/scene.hpp"
#include "play/game_play_utils.hpp"
#include "play/main_project.hpp"
#include "play/statics.hpp"
#include "presentation/scene_numbers.hpp"

namespace bg::soak {
namespace {

constexpr float W = float(lattice::BALL_WIDTH);
constexpr float kTolerance = 1.0f; // the two placements of a row differ by a fraction of a unit
constexpr float kNeighbour = float(GamePlayUtils::NEIGHBOUR_RADIUS);
// A ball that settles lower than this, or that a row pushes lower, loses the level.
constexpr float kLosingLine = 230.0f;

std::string nameOf(const Sprite* s) {
    if (!s) return "(none)";
    return s->name() + " (" + s->refName() + " at " + std::to_string(s->x()) + ", " + std::to_string(s->y()) +
           ")";
}

float stageHeight(const MainProject& mp) {
    return mp.stage ? mp.stage->height() : 1024.0f;
}

// Which of the two column families a centre x belongs to: 0 for the columns of a row of nine (66 + 79k), 1
// for those of a row of eight (106 + 79k, or the 105.5 of a scrolled-in one); -1 for neither.
int columnFamily(float x) {
    const float first = lattice::NINE_ROW_FIRST_X;
    if (x < first - kTolerance || x > lattice::LAST_X + kTolerance) return -1;
    float f = std::fmod(x - first, W);
    if (f < 0) f += W;
    if (f <= kTolerance || f >= W - kTolerance) return 0;
    for (float eight : {lattice::EIGHT_ROW_FIRST_X, lattice::SCROLLED_EIGHT_ROW_FIRST_X})
        if (std::fabs(f - (eight - first)) <= kTolerance) return 1;
    return -1;
}

// Whether y is the centre of a row of either placement: the level file's (39 for half a ball) or the
// generated rows' (half the ball frame; a ball's own height grows while it wobbles after landing).
bool onRow(float y, float H) {
    const float file1 = lattice::fileRowY(1, H);
    const int fileRow = lattice::rowFrom(y, file1, file1 - lattice::fileRowY(2, H));
    if (fileRow >= 1 && std::fabs(lattice::fileRowY(fileRow, H) - y) <= kTolerance) return true;
    const int generatedRow = lattice::rowFrom(y, lattice::generatedRowY(1, H), lattice::GENERATED_ROW_PITCH);
    return generatedRow >= 1 && std::fabs(lattice::generatedRowY(generatedRow, H) - y) <= kTolerance;
}

bool sameRefs(const std::vector<SpriteRef>& a, const std::vector<SpriteRef>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

} // namespace

const char* invariantName(Invariant i) {
    switch (i) {
    case Invariant::Lattice:
        return "lattice";
    case Invariant::OnePerCell:
        return "one ball per cell";
    case Invariant::BallsExist:
        return "balls exist";
    case Invariant::Cache:
        return "neighbour cache";
    case Invariant::Score:
        return "score";
    case Invariant::Hanging:
        return "hanging ball";
    case Invariant::SequenceLeak:
        return "sequence leak";
    case Invariant::Stuck:
        return "stuck";
    case Invariant::BelowTheLine:
        return "below the line";
    }
    return "?";
}

bool isLauncherBall(const MainProject& mp, const SpriteRef& b) {
    if (!b || b != mp.ballShoot) return false;
    // In flight, or waiting in the launcher. A shot that landed too low stays `ballShoot` through the loss,
    // but it lies on the board.
    const bool flying = mp.ballTween && !mp.ballTween->finished;
    const bool inLauncher = std::fabs(b->y() - float(lattice::LAUNCHER_Y)) < 1.0f &&
                            std::fabs(b->x() - (mp.stage ? mp.stage->width() : 768.0f) * 0.5f) < 1.0f;
    return flying || inLauncher;
}

std::vector<SpriteRef> settledBalls(const MainProject& mp) {
    std::vector<SpriteRef> out;
    std::unordered_set<const Sprite*> seen;
    for (const SpriteRef& b : mp.balls)
        if (b && b->alive() && !isLauncherBall(mp, b) && seen.insert(b.get()).second) out.push_back(b);
    return out;
}

BoardView::BoardView(const std::vector<SpriteRef>& balls) : settled(balls) {
    const std::size_t n = settled.size();
    // Positions are read once: a world position walks the parents.
    for (const SpriteRef& b : settled) {
        at.push_back(b->position());
        kind.push_back(b->refName());
    }
    for (std::size_t i = 0; i < n; ++i)
        index[settled[i].get()] = i;
    touching.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            if (distance(i, j) < kNeighbour) {
                touching[i].push_back(j);
                touching[j].push_back(i);
            }
}

float BoardView::distance(std::size_t i, std::size_t j) const {
    return std::hypot(at[i].x - at[j].x, at[i].y - at[j].y);
}

Support judgeSupport(const MainProject& mp, const BoardView& board) {
    const std::size_t n = board.settled.size();
    const float H = stageHeight(mp);
    auto fixed = [&](std::size_t i) { return kinds::isFixed(board.kind[i]); };
    auto heldHere = [&](std::size_t i) {
        if (board.at[i].y > H - W / 2.0f - float(lattice::SIDE_MARGIN) - lattice::TOP_ROW_SLACK) return true;
        for (std::size_t j : board.touching[i])
            if (kinds::isAnchor(board.kind[j])) return true;
        return false;
    };
    // Groups of touching balls that are not fixed; a group hangs when no member is held.
    std::vector<int> group(n, -1);
    Support support;
    for (std::size_t s = 0; s < n; ++s) {
        if (group[s] != -1 || fixed(s)) continue;
        std::vector<std::size_t> members{s}, stack{s};
        group[s] = int(s);
        bool held = false;
        while (!stack.empty()) {
            const std::size_t i = stack.back();
            stack.pop_back();
            held = held || heldHere(i);
            for (std::size_t j : board.touching[i])
                if (group[j] == -1 && !fixed(j)) {
                    group[j] = int(s);
                    members.push_back(j);
                    stack.push_back(j);
                }
        }
        for (std::size_t i : members) {
            support.group[board.settled[i].get()] = int(s);
            if (!held) support.hanging.insert(board.settled[i].get());
        }
    }
    return support;
}

std::vector<Violation> InvariantChecker::afterFrame(Engine& engine) {
    std::vector<Violation> out;
    ++frame_;
    Scene& scene = engine.scene();
    MainProject* mp = MainProject::find(scene);

    const bool sceneChanged =
        scene.buildIndex() != sceneIndex_ || mp != controller_ || (mp && controllerLife_.expired());
    if (sceneChanged) {
        sceneIndex_ = scene.buildIndex();
        controller_ = mp;
        controllerLife_ = mp ? mp->life().watch() : std::weak_ptr<char>();
        if (mp) newGeneration(*mp);
    }

    // The log tells of every set-up (a replay starts a new account) and of searches that met a ball the
    // cache does not know.
    const auto& lines = logLines();
    if (lines.size() < logSeen_) logSeen_ = 0;
    bool setUp = false;
    for (; logSeen_ < lines.size(); ++logSeen_) {
        const std::string& t = lines[logSeen_].text;
        if (t == "Start THE LEVEL") setUp = true;
        if (t.rfind("Error =>getSurroundings key doesn't exist", 0) == 0)
            out.push_back({Invariant::Cache, "a search met a ball without an entry: " + t});
    }
    if (setUp && mp) newGeneration(*mp);

    if (mp && mp->levelReadOk && scene.buildIndex() == scenes::Game) {
        checkBalls(*mp, out);
        checkScore(*mp, out);
        if (!mp->scrolling) checkBoard(*mp, out);
        checkProgress(engine, *mp, out);
        checkLine(*mp, out);
    }
    checkSequences(engine, out);
    return out;
}

void InvariantChecker::newGeneration(MainProject& mp) {
    entries_ = 0;
    shotsCharged_ = 0;
    base_ = mp.levelType == LevelType::Puzzle2 ? 2000 : 0;
    lastDestroyed_ = mp.lastDestroyed;
    prevShooting_ = mp.shooting;
    haveSupport_ = false;
    prevSettled_.clear();
    prevSettledSet_.clear();
    prevHanging_.clear();
    busyFor_ = 0;
}

void InvariantChecker::checkBalls(MainProject& mp, std::vector<Violation>& out) {
    std::unordered_set<const Sprite*> seen;
    for (std::size_t i = 0; i < mp.balls.size(); ++i) {
        const SpriteRef& b = mp.balls[i];
        if (!b) {
            out.push_back({Invariant::BallsExist, "balls[" + std::to_string(i) + "] is empty"});
            continue;
        }
        if (!b->alive() || !b->spriteInstance())
            out.push_back({Invariant::BallsExist, "balls[" + std::to_string(i) + "] " + b->name() + " (" +
                                                      b->refName() + ") has no object any more"});
        if (!seen.insert(b.get()).second)
            out.push_back({Invariant::BallsExist, b->name() + " is in balls twice"});
    }
}

void InvariantChecker::checkBoard(MainProject& mp, std::vector<Violation>& out) {
    const BoardView view(settledBalls(mp));
    const std::vector<SpriteRef>& settled = view.settled;
    const std::size_t n = settled.size();
    const float H = stageHeight(mp);
    auto name = [&](std::size_t i) { return nameOf(settled[i].get()); };

    // On the lattice, one ball a cell, rows of one column family alternating as in a honeycomb.
    struct Row {
        float y;
        int family;
        std::size_t first;
    };
    std::vector<Row> rows;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3& p = view.at[i];
        const int family = columnFamily(p.x);
        if (family < 0 || !onRow(p.y, H)) {
            out.push_back({Invariant::Lattice, name(i) + " is not on a cell"});
            continue;
        }
        auto row =
            std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return std::fabs(r.y - p.y) < 7.0f; });
        if (row == rows.end())
            rows.push_back({p.y, family, i});
        else if (row->family != family)
            out.push_back(
                {Invariant::Lattice, name(i) + " is half a cell off its row-mate " + name(row->first)});
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.y > b.y; });
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        const float gap = rows[i].y - rows[i + 1].y;
        if (gap > 60.0f && gap < 76.0f && rows[i].family == rows[i + 1].family)
            out.push_back({Invariant::Lattice, "the rows of " + name(rows[i].first) + " and " +
                                                   name(rows[i + 1].first) + " are not offset"});
    }
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j : view.touching[i])
            if (j > i && view.distance(i, j) < W / 2.0f)
                out.push_back({Invariant::OnePerCell, name(i) + " and " + name(j) + " share a cell"});

    // The cache holds every board ball (also one whose object is gone: that is reported above) and each
    // entry lists exactly the balls that touch it.
    std::unordered_set<const Sprite*> board;
    for (const SpriteRef& b : mp.balls)
        if (b && !isLauncherBall(mp, b)) board.insert(b.get());
    const auto& cache = GamePlayUtils::_cacheData;
    for (const auto& [key, entry] : cache) {
        if (!board.count(key)) {
            out.push_back({Invariant::Cache, "an entry for " + nameOf(key) + ", which is not on the board"});
            continue;
        }
        if (entry.ball.get() != key)
            out.push_back({Invariant::Cache, "the entry of " + nameOf(key) + " names another ball"});
    }
    std::vector<char> listed(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        auto it = cache.find(settled[i].get());
        if (it == cache.end()) {
            out.push_back({Invariant::Cache, name(i) + " has no entry"});
            continue;
        }
        std::fill(listed.begin(), listed.end(), 0);
        for (const SpriteRef& nb : it->second.neighbours) {
            if (!nb || !board.count(nb.get())) {
                out.push_back({Invariant::Cache,
                               name(i) + " lists " + nameOf(nb.get()) + ", which is not on the board"});
                continue;
            }
            auto found = view.index.find(nb.get());
            if (found == view.index.end()) continue; // a ball in `balls` whose object is gone: reported above
            const std::size_t j = found->second;
            if (listed[j]++) out.push_back({Invariant::Cache, name(i) + " lists " + name(j) + " twice"});
            if (j == i)
                out.push_back({Invariant::Cache, name(i) + " lists itself"});
            else if (view.distance(i, j) >= kNeighbour)
                out.push_back(
                    {Invariant::Cache, name(i) + " lists " + name(j) + ", which does not touch it"});
        }
        for (std::size_t j : view.touching[i])
            if (!listed[j])
                out.push_back(
                    {Invariant::Cache, name(i) + " does not list " + name(j) + ", which touches it"});
    }

    // Support: cut-off balls fall after every removal (a landing's, a beam's, the water's), so after any
    // removal no ball hangs. Without one, a new ball (a landed shot) may hang only where it joined a group
    // that already hung (a board drawn so by its level file).
    Support support = judgeSupport(mp, view);
    const std::set<const Sprite*>& hanging = support.hanging;
    if (haveSupport_) {
        std::unordered_set<const Sprite*> now;
        for (const SpriteRef& b : settled)
            now.insert(b.get());
        bool removed = false;
        for (const Sprite* before : prevSettledSet_)
            removed = removed || !now.count(before);
        for (const Sprite* h : hanging) {
            if (removed) {
                out.push_back({Invariant::Hanging, nameOf(h) + " hangs without support after a removal"});
                continue;
            }
            if (prevHanging_.count(h)) continue;
            bool joinedHanging = false;
            if (!prevSettledSet_.count(h)) {
                const int g = support.group[h];
                for (const Sprite* before : prevHanging_) {
                    auto it = support.group.find(before);
                    if (it != support.group.end() && it->second == g) joinedHanging = true;
                }
            }
            if (!joinedHanging) out.push_back({Invariant::Hanging, nameOf(h) + " hangs without support"});
        }
    }
    haveSupport_ = true;
    prevSettled_ = settled; // kept alive, so that no new ball can reuse an address of the set
    prevSettledSet_.clear();
    for (const SpriteRef& b : settled)
        prevSettledSet_.insert(b.get());
    prevHanging_ = hanging;
}

void InvariantChecker::checkScore(MainProject& mp, std::vector<Violation>& out) {
    if (!sameRefs(mp.lastDestroyed, lastDestroyed_)) {
        entries_ += int(mp.lastDestroyed.size());
        lastDestroyed_ = mp.lastDestroyed;
    }
    if (mp.shooting && !prevShooting_) {
        ++shots_;
        if (mp.levelType == LevelType::Puzzle2) ++shotsCharged_;
    }
    prevShooting_ = mp.shooting;
    const int expected = base_ + 10 * entries_ - 100 * shotsCharged_;
    if (LevelCompleteStatics::gotScores != expected)
        out.push_back({Invariant::Score, "gotScores is " + std::to_string(LevelCompleteStatics::gotScores) +
                                             ", " + std::to_string(base_) + " + 10 x " +
                                             std::to_string(entries_) + " removed - 100 x " +
                                             std::to_string(shotsCharged_) + " shots is " +
                                             std::to_string(expected)});
}

void InvariantChecker::checkSequences(Engine& engine, std::vector<Violation>& out) {
    Scene& scene = engine.scene();
    const auto live = scene.scheduler().live();
    bool refreshed = false;
    for (const auto& [name, owner] : live) {
        // The owners seen in the scene are kept: one that has not died since is still an object of this scene
        // (a scene load destroys all the others). Only an owner not seen before makes the list be read again.
        if (sceneOwners_.count(owner)) continue;
        if (!refreshed) {
            refreshed = true;
            sceneOwners_.clear();
            for (const std::string& n : scene.namesWithPrefix(""))
                for (SceneObject* o : scene.findAll(n)) {
                    sceneOwners_.insert(o->life().watch());
                    for (auto& c : o->components())
                        sceneOwners_.insert(c->life().watch());
                }
            if (sceneOwners_.count(owner)) continue;
        }
        out.push_back({Invariant::SequenceLeak, "\"" + name + "\" runs for an owner that is not in scene " +
                                                    std::to_string(scene.buildIndex())});
    }
}

void InvariantChecker::checkProgress(Engine& engine, MainProject& mp, std::vector<Violation>& out) {
    const double now = engine.timeExact();
    const double step = lastProgressCheck_ < 0 ? 0 : now - lastProgressCheck_;
    lastProgressCheck_ = now;
    // Waiting for the player is no fault: a ball to aim, the book open, the level over or not begun.
    if (mp.readyToAim() || mp.inventarMode || mp.levelEnded() || !mp.levelStarted || mp.isTutorialOn) {
        busyFor_ = 0;
        return;
    }
    // A pause or the quit dialog stops the busy board's clock without ending the stretch.
    const bool dialogUp = mp.areYouSureBackground && mp.areYouSureBackground->alpha() != 0;
    if (mp.paused || dialogUp) return;
    busyFor_ += step;
    if (busyFor_ > stuckAfter) {
        out.push_back({Invariant::Stuck, "busy for " + std::to_string(int(busyFor_)) +
                                             " s of play: shooting " + std::to_string(mp.shooting) +
                                             ", scrolling " + std::to_string(mp.scrolling) +
                                             ", launcher ball " +
                                             (mp.ballShoot ? mp.ballShoot->refName() : std::string("none"))});
        busyFor_ = 0; // once per stretch
    }
}

void InvariantChecker::checkLine(MainProject& mp, std::vector<Violation>& out) {
    // Judged when the next shot may be aimed: the last one has settled, burst and dropped what it cut off,
    // and a row that came in has finished scrolling. A ball left below the line then should have lost the
    // level.
    if (!mp.readyToAim() || mp.levelEnded()) return;
    for (const SpriteRef& b : settledBalls(mp))
        if (b->y() < kLosingLine)
            out.push_back({Invariant::BelowTheLine, nameOf(b.get()) + " lies below the line at y " +
                                                        std::to_string(int(kLosingLine)) +
                                                        " and the level plays on"});
}

} // namespace bg::soak

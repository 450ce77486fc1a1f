// solver.cpp -- the search: every candidate shot is played on the board model with the game's own trace and
// landing (a position is a value the search copies), the aims worth trying are picked from a fine angle grid,
// and the line found is then played by the real headless game, which records it as a scenario.
#include "solver.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "base/log.hpp"
#include "board/decide_landing.hpp"
#include "board/kinds.hpp"
#include "engine/scene.hpp"
#include "game_session.hpp"
#include "geometry/plane_math.hpp"
#include "geometry/projection_path.hpp"
#include "model_game.hpp"
#include "pace.hpp"
#include "play/board_snapshot.hpp"
#include "play/main_project.hpp"

namespace bg::levels {

namespace {

constexpr float kLauncherX = 384, kLauncherY = 91;
// Releases closer than the auto-aim's window would let it pick the previous shot's aim.
constexpr float kReleaseGap = 1.65f;
// SolverOptions::noRebound for the level being solved.
bool gNoRebound = false;

std::uint64_t fnv(const std::string& s, std::uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : s)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

int roundi(float v) {
    return int(std::lround(v));
}

// ---------------------------------------------------------------------------------------------------------
// Probing aims with the game's own rules on the board model, without playing them.

struct AimGroup {
    Target aim;
    int count = 0; // grid points with this outcome
    bool bursts = false;
    bool holder = false; // lands on a holder of its kind ("puzzle2")
    float score = 0;     // balls it takes off the board (-1: it burns beside a fire)
    float landY = 0;
    std::uint64_t sig = 0;
    std::vector<int> indices;
};

// The real-shot traces of the aims of `grid` from the launcher of `board`: the same for every kind of ball
// but the beams, so one set serves the look ahead of every kind.
std::vector<GamePlayUtils::TraceResult> plainTraces(const BoardModel& board,
                                                    const std::vector<Target>& grid) {
    std::vector<GamePlayUtils::TraceResult> out;
    if (board.launcher == kNoSlot) return out;
    const ModelBall& launcher = board.at(board.launcher);
    const Vec3 home{launcher.x, launcher.y, 0};
    out.reserve(grid.size());
    for (const Target& t : grid)
        out.push_back(GamePlayUtils::traceShot(board, "ball1", home, {float(t.x), float(t.y), 0}, false));
    return out;
}

// The aims of `grid` for a ball of `kind` in the launcher of `board`, grouped by what they come to. `traces`,
// when given, are plainTraces of the same board and grid (used for every kind but the beams).
std::vector<AimGroup> probeAims(const BoardModel& boardIn, const std::string& kind,
                                const std::vector<Target>& grid,
                                const std::vector<GamePlayUtils::TraceResult>* traces = nullptr) {
    std::vector<AimGroup> out;
    if (boardIn.launcher == kNoSlot) return out;
    BoardModel board = boardIn;
    board.at(board.launcher).kind = kind;
    const ModelBall& launcher = board.at(board.launcher);
    const Vec3 home{launcher.x, launcher.y, 0};
    const LandingShot shot{launcher.id, kind};

    std::map<std::uint64_t, std::size_t> index;
    for (std::size_t i = 0; i < grid.size(); ++i) {
        const Vec3 target{float(grid[i].x), float(grid[i].y), 0};
        AimGroup g;
        std::string sig;
        const bool beamKind = kind == kinds::LASER || kind == kinds::WATER_LASER;
        GamePlayUtils::TraceResult traced;
        if (beamKind || !traces) traced = GamePlayUtils::traceShot(board, kind, home, target, false);
        const GamePlayUtils::TraceResult& path = beamKind || !traces ? traced : (*traces)[i];
        if (path.points.empty() || !GamePlayUtils::aimFlies(path.points)) continue;
        if (kind == kinds::LASER || kind == kinds::WATER_LASER) {
            const std::vector<BallId> victims =
                kind == kinds::LASER ? path.laserVictims : waterBeamVictims(board, home, target, path);
            std::vector<BallId> distinct;
            for (BallId v : victims)
                if (std::find(distinct.begin(), distinct.end(), v) == distinct.end()) distinct.push_back(v);
            std::vector<BallId> sorted = distinct;
            std::sort(sorted.begin(), sorted.end());
            for (BallId v : sorted)
                sig += std::to_string(v) + ",";
            g.bursts = !distinct.empty();
            if (!g.bursts) continue;
            g.score = float(decideBeam(board, distinct).size());
            g.landY = 0;
        } else {
            if (gNoRebound && path.points.size() > 1) continue;
            const Vec3 land = path.points.back();
            // A ball that stops this low loses the level (or, at the very bottom, is simply gone).
            if (land.y < 230) continue;
            const LandingOutcome o =
                decideLanding(board, shot, land.x, land.y, path.touched, LandingMode::Trial);
            g.holder = board.levelType == LevelType::Puzzle2 && o.onHolder;
            g.bursts = o.burst;
            g.score = o.burst ? float(o.destroyed.size()) : (o.burnsShot ? -1.0f : float(o.groupSize));
            g.landY = land.y;
            sig = std::to_string(roundi(land.x)) + "," + std::to_string(roundi(land.y)) + "," +
                  std::to_string(path.touched);
        }
        g.sig = fnv(sig);
        auto it = index.find(g.sig);
        if (it == index.end()) {
            index.emplace(g.sig, out.size());
            g.count = 1;
            g.indices.push_back(int(i));
            out.push_back(g);
        } else {
            out[it->second].count += 1;
            out[it->second].indices.push_back(int(i));
        }
    }
    // Each outcome is aimed at the middle of its widest run of neighbouring grid points: the safest aim.
    for (auto& g : out) {
        std::size_t bestStart = 0, bestLen = 0;
        for (std::size_t s = 0; s < g.indices.size();) {
            std::size_t e = s + 1;
            while (e < g.indices.size() && g.indices[e] == g.indices[e - 1] + 1)
                ++e;
            if (e - s > bestLen) bestLen = e - s, bestStart = s;
            s = e;
        }
        g.aim = grid[std::size_t(g.indices[bestStart + bestLen / 2])];
    }
    return out;
}

float bestScore(const BoardModel& board, const std::string& kind, const std::vector<Target>& grid,
                const std::vector<GamePlayUtils::TraceResult>* traces = nullptr) {
    float best = 0;
    for (const auto& g : probeAims(board, kind, grid, traces))
        best = std::max(best, g.holder ? 10.0f : g.score);
    return best;
}

// ---------------------------------------------------------------------------------------------------------
// Playing a line.

struct Player {
    GameSession& s;
    const LevelContext& ctx;
    bool record;
    nlohmann::json actions = nlohmann::json::array();
    float lastRelease = -100;

    void act(const nlohmann::json& a) {
        s.apply(a);
        if (record) actions.push_back(a);
    }

    // A stock button that can still give a ball after `used` picks: for a start with a single ball queued.
    int spareButton(const std::vector<int>& used) const {
        const auto& stock = ctx.desc.stock;
        for (std::size_t i = 0; i < stock.size() && i < 10; ++i) {
            const int n = int(std::count(used.begin(), used.end(), int(i + 1)));
            if (stock[i].amount == "infinite" || std::atoi(stock[i].amount.c_str()) > n) return int(i + 1);
        }
        return 0;
    }

    bool prelude(const std::vector<int>& picksIn) {
        if (ctx.firstPlay) {
            act({{"wait", 2.2}});
            for (std::size_t i = 0; i < MainProject::hintPagesOf(ctx.level).size(); ++i) {
                act({{"call", "onHintOk"}});
                act({{"wait", 1.0}});
            }
        }
        if (ctx.desc.isPuzzle()) {
            std::vector<int> picks = picksIn;
            // The start button shows from the second queued ball on.
            if (picks.size() == 1)
                if (int spare = spareButton(picks)) picks.push_back(spare);
            act({{"call", "onInventar"}});
            for (int k : picks)
                act({{"call", "inventarBallSelect"}, {"arg", std::to_string(k)}});
            act({{"wait", 0.5}});
            act({{"call", "startGame"}});
        }
        act({{"until", "ready"}, {"timeout", 10}});
        MainProject* mp = s.game();
        return mp && mp->readyToAim();
    }

    // Brings the last queued ball of `kind` to the launcher through the book.
    bool bringFront(const std::string& kind) {
        MainProject* mp = s.game();
        if (!mp || !mp->ballShoot || mp->ballShoot->refName() == kind) return mp && mp->ballShoot;
        int slot = 0;
        for (int i = 2; i <= 20; ++i)
            if (mp->queueSlotKind(i) == kind) slot = i;
        if (!slot) return false;
        // The book opens once its button has faded in again after the shot before.
        for (int tries = 0; tries < 90 && !mp->inventarMode; ++tries) {
            if (tries > 0) act({{"frames", 1}});
            act({{"call", "onInventar"}});
            mp = s.game();
            if (!mp) return false;
        }
        act({{"call", "useThisBalll"}, {"arg", std::to_string(slot)}});
        act({{"until", "ready"}, {"timeout", 10}});
        mp = s.game();
        return mp && mp->readyToAim() && mp->ballShoot->refName() == kind;
    }

    bool shoot(const Target& t) {
        MainProject* mp = s.game();
        if (!mp || !mp->readyToAim()) return false;
        const float gap = lastRelease + kReleaseGap - s.engine().realtimeSinceStartup();
        if (gap > 0) act({{"frames", (long long)std::ceil(gap * 30.0f)}});
        const float t0 = s.engine().realtimeSinceStartup();
        act({{"shoot", {t.x, t.y}}});
        lastRelease = t0 + 2.0f / 30.0f;
        return true;
    }

    bool move(const Move& m) {
        if (!m.front.empty() && !bringFront(m.front)) return false;
        return shoot(m.aim);
    }

    bool ended() { return s.won() || s.lost(); }
};

void fillResult(GameSession& s, const LevelContext& ctx, PlayResult& r) {
    r.won = s.won();
    r.lost = s.lost();
    r.elapsed = s.elapsed();
    r.rated = false;
    for (const auto& l : logLines())
        if (l.text.rfind("secondsToFinish", 0) == 0) r.rated = true;
    r.stars =
        r.won ? (r.rated ? LevelCompleteStatics::gotStars : MainProject::starsFor(ctx.level, r.elapsed)) : 0;
}

// ---------------------------------------------------------------------------------------------------------
// What the search knows of a position.

struct Summary {
    int status = 0; // 0 playing, 1 won, 2 lost
    int counted = 0;
    int uncovered = 0;
    std::uint64_t sig = 0;
    float elapsed = 0;                 // stage units flown: the quicker of two wins flies less
    std::vector<std::string> waiting;  // collected balls waiting in the queue
    std::map<std::string, float> look; // per kind: the most the next shot of that kind could take
};

Summary summarize(const ModelGame& g, int waitingFrom, const std::set<std::string>& lookKinds,
                  const std::vector<Target>& grid) {
    Summary out;
    out.status = g.won ? 1 : (g.lost ? 2 : 0);
    out.elapsed = g.flight;
    const BoardModel& m = g.board;
    std::vector<std::string> cells;
    for (Slot s = 0; s < m.size(); ++s) {
        if (s == m.launcher) continue;
        const ModelBall& b = m.at(s);
        if (!kinds::isUncounted(b.kind)) ++out.counted;
        cells.push_back(b.kind + "@" + std::to_string(roundi(b.x)) + "," + std::to_string(roundi(b.y)));
    }
    for (const ModelHolder& h : m.holders) {
        bool covered = false;
        for (const ModelBall& b : m.balls)
            if (b.kind == h.kind && std::fabs(b.x - h.x) < 4 && std::fabs(b.y - h.y) < 4) covered = true;
        if (!covered) ++out.uncovered;
    }
    std::sort(cells.begin(), cells.end());
    std::string all;
    for (const auto& c : cells)
        all += c + ";";
    out.sig = fnv(all);
    if (out.status == 0) {
        for (std::size_t i = std::size_t(std::max(waitingFrom - 1, 0)); i < g.queue.size(); ++i)
            if (!g.queue[i].empty() && g.queue[i] != kinds::EMPTY) out.waiting.push_back(g.queue[i]);
        std::set<std::string> kindsToLook = lookKinds;
        for (const auto& w : out.waiting)
            kindsToLook.insert(w);
        std::vector<GamePlayUtils::TraceResult> traces;
        for (const auto& k : kindsToLook) {
            if (traces.empty() && k != kinds::LASER && k != kinds::WATER_LASER) traces = plainTraces(m, grid);
            out.look[k] = bestScore(m, k, grid, traces.empty() ? nullptr : &traces);
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Expanding a position: every candidate shot played on a copy of it.

struct ChildEval {
    Move move;
    int count = 0;
    AimGroup group;
    Summary sum;
    ModelGame game;      // the position after the shot
    bool padded = false; // a stand-in ball sits right behind the launcher, for the next pick to replace
};

struct Expansion {
    bool ok = false;
    std::vector<ChildEval> children;
};

enum class Filter { Promising, All };

struct ExpandRequest {
    std::string pendingFront; // brought to the launcher through the book before the shot
    std::string padKind;      // queued behind the launcher before the shot ("" none)
    int waitingFrom = 2;      // the first queue slot that holds collected balls after the shot
    std::set<std::string> lookKinds;
    Filter filter = Filter::Promising;
    int setupAims = 2; // non-bursting aims kept besides the bursting ones
};

std::vector<AimGroup> candidates(const std::vector<AimGroup>& groups, const ExpandRequest& req) {
    if (req.filter == Filter::All) return groups;
    std::vector<AimGroup> keep, setup;
    for (const auto& g : groups) {
        if (g.bursts || g.holder)
            keep.push_back(g);
        else if (g.score >= 1)
            setup.push_back(g);
    }
    // Besides the shots that take something, a few that build a pair high on the board.
    std::sort(setup.begin(), setup.end(), [](const AimGroup& a, const AimGroup& b) {
        if (a.score != b.score) return a.score > b.score;
        return a.landY > b.landY;
    });
    for (int i = 0; i < req.setupAims && i < int(setup.size()); ++i)
        keep.push_back(setup[std::size_t(i)]);
    return keep;
}

Expansion expand(const LevelContext& ctx, const ModelGame& position, const ExpandRequest& req,
                 const std::vector<Target>& grid) {
    Expansion e;
    ModelGame g = position;
    if (!req.pendingFront.empty() && !g.bringFront(req.pendingFront)) return e;
    if (g.won || g.lost || g.board.launcher == kNoSlot) return e;
    e.ok = true;
    // The look ahead only ranks positions: a coarser grid does.
    const std::vector<Target> coarse = aimGrid(ctx.stageHeight, 1.0f);
    for (const AimGroup& group : candidates(probeAims(g.board, g.launcherKind(), grid), req)) {
        ChildEval c;
        c.game = g;
        if (!req.padKind.empty()) {
            c.game.queueNext(req.padKind);
            c.padded = true;
        }
        if (!shoot(c.game, {float(group.aim.x), float(group.aim.y), 0}).flew) continue;
        c.move.front = req.pendingFront;
        c.move.aim = group.aim;
        c.count = group.count;
        c.group = group;
        c.sum = summarize(c.game, req.waitingFrom, req.lookKinds, coarse);
        e.children.push_back(std::move(c));
    }
    return e;
}

// The position after a padded shot with `kind` in the stand-in's place (the pick made for the next ball), or
// with the stand-in taken away ("" : the next ball is a collected special brought through the book).
ModelGame withNext(const ChildEval& c, const std::string& kind) {
    ModelGame g = c.game;
    if (!c.padded || g.queue.empty() || g.board.launcher == kNoSlot) return g;
    if (!kind.empty()) {
        g.queue.front() = kind;
    } else {
        g.queue.erase(g.queue.begin());
        if (g.queue.empty()) {
            g.lost = true;
            return g;
        }
    }
    g.board.at(g.board.launcher).kind = g.queue.front();
    return g;
}

// ---------------------------------------------------------------------------------------------------------
// Puzzle levels.

struct StockInfo {
    std::vector<std::string> kinds;
    std::vector<int> amount; // -1: unlimited
};

StockInfo stockOf(const LevelDesc& d) {
    StockInfo s;
    for (std::size_t i = 0; i < d.stock.size() && i < 10; ++i) {
        s.kinds.push_back(d.stock[i].kind);
        s.amount.push_back(d.stock[i].amount == "infinite" ? -1 : std::atoi(d.stock[i].amount.c_str()));
    }
    return s;
}

// Stock buttons that can still give a ball after the picks of `picks`.
std::vector<int> openButtons(const StockInfo& st, const std::vector<int>& picks) {
    std::vector<int> out;
    if (picks.size() >= 20) return out;
    for (std::size_t i = 0; i < st.kinds.size(); ++i) {
        const int used = int(std::count(picks.begin(), picks.end(), int(i + 1)));
        if (st.amount[i] < 0 || st.amount[i] > used) out.push_back(int(i + 1));
    }
    return out;
}

struct Node {
    Line line;
    ModelGame game; // the position the line has come to, its next move still to choose
    double score = 0;
    std::uint64_t key = 0;
};

double heuristic(const LevelContext& ctx, const Summary& s, const std::string& nextKind) {
    const auto it = s.look.find(nextKind);
    const double look = it == s.look.end() ? 0 : it->second;
    if (ctx.desc.type == "puzzle2") return s.uncovered * 60.0 + s.counted - look * 4;
    return s.counted * 10.0 - look * 4;
}

struct SearchOutcome {
    bool found = false;
    Line line;
    float elapsed = 0;
};

// Beam search over the queue (unless `fixedQueue`) and the aims, shortest line first.
SearchOutcome searchPuzzle(const LevelContext& ctx, const std::vector<Node>& start, int beamWidth,
                           int maxShots, const std::vector<Target>& grid, bool fixedQueue,
                           const std::chrono::steady_clock::time_point& deadline) {
    const StockInfo st = stockOf(ctx.desc);
    std::set<std::string> stockKinds(st.kinds.begin(), st.kinds.end());
    std::vector<Node> beam = start;
    SearchOutcome best;
    for (int depth = 0; depth < maxShots && !beam.empty(); ++depth) {
        std::vector<Node> next;
        std::set<std::uint64_t> seen;
        for (const Node& node : beam) {
            if (std::chrono::steady_clock::now() > deadline) return best;
            ExpandRequest req;
            req.pendingFront = node.line.pendingFront;
            std::vector<int> open;
            if (!fixedQueue) {
                open = openButtons(st, node.line.picks);
                if (!open.empty()) req.padKind = st.kinds[std::size_t(open.front() - 1)];
                for (int b : open)
                    req.lookKinds.insert(st.kinds[std::size_t(b - 1)]);
            } else {
                // The queue is the solution's: the next ball is whatever it brings.
                if (int(node.line.picks.size()) > int(node.line.moves.size()) + 1)
                    req.lookKinds.insert(
                        st.kinds[std::size_t(node.line.picks[node.line.moves.size() + 1] - 1)]);
            }
            const Expansion e = expand(ctx, node.game, req, grid);
            if (!e.ok) continue;
            for (const ChildEval& c : e.children) {
                Line base = node.line;
                base.moves.push_back(c.move);
                base.pendingFront.clear();
                if (c.sum.status == 1) {
                    if (!best.found || c.sum.elapsed < best.elapsed) {
                        best.found = true;
                        best.line = base;
                        best.elapsed = c.sum.elapsed;
                    }
                    continue;
                }
                if (c.sum.status != 0) continue;
                auto addChild = [&](Line l, const std::string& nextKind, ModelGame g) {
                    const std::uint64_t key =
                        fnv(nextKind + "|" + std::to_string(c.sum.waiting.size()), c.sum.sig);
                    if (!seen.insert(key).second) return;
                    Node n;
                    n.line = std::move(l);
                    n.game = std::move(g);
                    n.score = heuristic(ctx, c.sum, nextKind);
                    n.key = key;
                    next.push_back(std::move(n));
                };
                if (!fixedQueue) {
                    for (int b : open) {
                        Line l = base;
                        l.picks.push_back(b);
                        const std::string& kind = st.kinds[std::size_t(b - 1)];
                        addChild(l, kind, withNext(c, kind));
                    }
                } else if (int(node.line.picks.size()) > int(node.line.moves.size()) + 1) {
                    addChild(base, st.kinds[std::size_t(node.line.picks[node.line.moves.size() + 1] - 1)],
                             c.game);
                }
                std::set<std::string> specials;
                for (const auto& w : c.sum.waiting)
                    if (kinds::isCollectable(w) && !stockKinds.count(w)) specials.insert(w);
                for (const auto& sk : specials) {
                    Line l = base;
                    l.pendingFront = sk;
                    addChild(l, sk, fixedQueue ? c.game : withNext(c, ""));
                }
            }
        }
        if (best.found) return best;
        std::stable_sort(next.begin(), next.end(),
                         [](const Node& a, const Node& b) { return a.score < b.score; });
        if (int(next.size()) > beamWidth) next.resize(std::size_t(beamWidth));
        beam = std::move(next);
    }
    return best;
}

// The level as it stands when play begins: the real game set up and started with `picks` queued, read into
// the board model; the queue as the book holds it.
bool startingPosition(const LevelContext& ctx, const std::vector<int>& picks, ModelGame& out) {
    GameSession s(ctx.stageHeight);
    s.start(ctx.level, ctx.file, ctx.seed, !ctx.firstPlay);
    Player p{s, ctx, false};
    if (!p.prelude(picks)) return false;
    MainProject* mp = s.game();
    out = ModelGame{};
    out.board = snapshotBoard(*mp).model;
    for (int i = 1; i <= 20; ++i) {
        const std::string k = mp->queueSlotKind(i);
        if (!k.empty() && k != kinds::EMPTY) out.queue.push_back(k);
    }
    return out.board.launcher != kNoSlot && !out.queue.empty();
}

SolveReport solvePuzzle(const LevelContext& ctx, const SolverOptions& opt, const std::vector<Target>& grid) {
    SolveReport r;
    const StockInfo st = stockOf(ctx.desc);
    std::vector<Node> start;
    ModelGame first;
    const std::vector<int> open = openButtons(st, {});
    if (open.empty() || !startingPosition(ctx, {open.front()}, first)) {
        r.note = "the level does not start";
        return r;
    }
    for (int b : open) {
        Node n;
        n.line.picks = {b};
        n.game = first;
        n.game.queue = {st.kinds[std::size_t(b - 1)]};
        n.game.board.at(n.game.board.launcher).kind = n.game.queue.front();
        start.push_back(n);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(20);
    // A wider beam only when the narrow one finds nothing: most levels fall to the first.
    SearchOutcome found;
    for (int beam : {opt.beam, opt.beam * 3, opt.beam * 8}) {
        found = searchPuzzle(ctx, start, beam, opt.maxShots, grid, false, deadline);
        if (found.found || std::chrono::steady_clock::now() > deadline) break;
    }
    if (!found.found) {
        r.note = "no winning line found";
        return r;
    }
    r.won = true;
    r.line = found.line;
    r.shots = int(found.line.moves.size());
    for (int b : r.line.picks)
        r.queue.push_back(st.kinds[std::size_t(b - 1)]);

    ModelGame whole;
    if (opt.branching && startingPosition(ctx, r.line.picks, whole)) {
        // Every first-shot outcome with the solution's queue: does a win still follow?
        ExpandRequest req;
        req.filter = Filter::All;
        const Expansion e = expand(ctx, whole, req, grid);
        r.branchingTotal = int(grid.size());
        r.branchingWins = 0;
        const auto branchDeadline = std::chrono::steady_clock::now() + std::chrono::minutes(10);
        for (const ChildEval& c : e.children) {
            // The solution's own first shot leads to a win by construction.
            if (c.sum.status == 1 || c.move.aim == r.line.moves.front().aim) {
                r.branchingWins += c.count;
                continue;
            }
            if (c.sum.status != 0) continue;
            Node n;
            n.line.picks = r.line.picks;
            n.line.moves = {c.move};
            n.game = c.game;
            const SearchOutcome o = searchPuzzle(ctx, {n}, opt.branchingBeam, int(r.line.picks.size()) + 2,
                                                 grid, true, branchDeadline);
            if (o.found) r.branchingWins += c.count;
        }
    }
    return r;
}

// ---------------------------------------------------------------------------------------------------------
// Arcade levels: a greedy bot on one running game.

PlayResult botPlay(const LevelContext& ctx, const std::vector<Target>& grid, int maxShots) {
    GameSession s(ctx.stageHeight);
    s.start(ctx.level, ctx.file, ctx.seed, !ctx.firstPlay);
    Player p{s, ctx, true};
    PlayResult r;
    if (p.prelude({})) {
        for (int shot = 0; shot < maxShots && !p.ended(); ++shot) {
            MainProject* mp = s.game();
            if (!mp || !mp->readyToAim()) break;
            const auto groups = probeAims(snapshotBoard(*mp).model, mp->ballShoot->refName(), grid);
            const AimGroup* best = nullptr;
            for (const auto& g : groups) {
                if (!best) {
                    best = &g;
                    continue;
                }
                // The most balls off the board; among equals the landing highest up.
                if (g.score > best->score || (g.score == best->score && g.landY > best->landY)) best = &g;
            }
            if (!best) break;
            p.shoot(best->aim);
            ++r.shots;
        }
    }
    fillResult(s, ctx, r);
    r.actions = p.actions;
    return r;
}

SolveReport solveArcade(const LevelContext& ctx, const SolverOptions& opt, const std::vector<Target>& grid) {
    SolveReport r;
    int wins = 0, tried = 0;
    double shotSum = 0;
    const int seeds = std::max(opt.arcadeSeeds, 1);
    for (unsigned seed = 1; seed <= unsigned(std::max(opt.maxSeeds, seeds)); ++seed) {
        if (r.won && int(seed) > seeds) break;
        LevelContext c = ctx;
        c.seed = seed;
        PlayResult pr = botPlay(c, grid, 600);
        if (int(seed) <= seeds) {
            ++tried;
            r.seedShots.push_back(pr.won ? pr.shots : -pr.shots);
            if (pr.won) {
                ++wins;
                shotSum += pr.shots;
            }
        }
        // A tenth of each limit to spare, so that a small change of the rules does not cost a star.
        auto withMargin = [&](float seconds) { return MainProject::starsFor(ctx.level, seconds / 0.9f); };
        if (!r.won && pr.won && pr.stars == 3 && withMargin(pr.elapsed) == 3) {
            const PlayResult human = replayActions(c, humanPaced(pr.actions));
            if (!(human.won && human.stars >= 2))
                r.note = "seed " + std::to_string(seed) + ": at a human pace " +
                         (human.won ? std::to_string(human.stars) + " star(s)" : std::string("lost")) +
                         " after " + std::to_string(int(human.elapsed)) + " s";
            if (human.won && human.stars >= 2 && withMargin(human.elapsed) >= 2) {
                r.won = true;
                r.note.clear();
                r.shots = pr.shots;
                r.fast = pr;
                r.human = human;
                r.seed = seed;
            }
        }
    }
    r.branchingWins = wins;
    r.branchingTotal = tried;
    r.meanShots = wins ? shotSum / wins : 0;
    if (!r.won && r.note.empty()) r.note = "the bot won no seed with three stars";
    return r;
}

} // namespace

std::vector<Target> aimGrid(float H, float step) {
    std::vector<Target> out;
    for (float a = 6; a <= 174.0001f; a += step) {
        const float rad = a * GamePlayUtils::kPi / 180.0f;
        const float c = std::cos(rad), s = std::sin(rad);
        float R = (H - 2 - kLauncherY) / s;
        if (std::fabs(c) > 1e-6f) R = std::min(R, (kLauncherX - 2) / std::fabs(c));
        const Target t{roundi(kLauncherX + R * c), roundi(kLauncherY + R * s)};
        if (t.y <= int(kLauncherY)) continue;
        if (!out.empty() && out.back() == t) continue;
        out.push_back(t);
    }
    return out;
}

PlayResult playLine(const LevelContext& ctx, const Line& line, bool record) {
    GameSession s(ctx.stageHeight);
    LevelCompleteStatics::gotStars = 2;
    s.start(ctx.level, ctx.file, ctx.seed, !ctx.firstPlay);
    Player p{s, ctx, record};
    PlayResult r;
    if (p.prelude(line.picks)) {
        for (const auto& m : line.moves) {
            if (!p.move(m)) break;
            ++r.shots;
            if (p.ended()) break;
        }
    }
    fillResult(s, ctx, r);
    r.actions = p.actions;
    return r;
}

PlayResult replayActions(const LevelContext& ctx, const nlohmann::json& actions) {
    GameSession s(ctx.stageHeight);
    LevelCompleteStatics::gotStars = 2;
    s.start(ctx.level, ctx.file, ctx.seed, !ctx.firstPlay);
    PlayResult r;
    for (const auto& a : actions) {
        s.apply(a);
        if (a.contains("shoot")) ++r.shots;
        if (s.won() || s.lost()) break;
    }
    fillResult(s, ctx, r);
    r.actions = actions;
    return r;
}

SolveReport solveLevel(const LevelContext& ctxIn, const SolverOptions& opt) {
    const auto t0 = std::chrono::steady_clock::now();
    LevelContext ctx = ctxIn;
    SolveReport r;
    gNoRebound = opt.noRebound;
    if (!opt.spritesManifest.empty()) r.problems = checkLevel(ctx.desc, readSpriteNames(opt.spritesManifest));
    const auto grid = aimGrid(ctx.stageHeight);
    if (ctx.desc.type == "arcade") {
        SolveReport a = solveArcade(ctx, opt, grid);
        a.problems = r.problems;
        r = a;
    } else if (ctx.desc.isPuzzle()) {
        SolveReport p = solvePuzzle(ctx, opt, grid);
        p.problems = r.problems;
        r = p;
        if (r.won) {
            r.fast = playLine(ctx, r.line, true);
            r.human = replayActions(ctx, humanPaced(r.fast.actions));
            r.shots = r.fast.shots;
        }
    } else {
        r.note = "not a level type the solver knows";
    }
    r.level = ctx.level;
    r.type = ctx.desc.type;
    if (!ctx.desc.isPuzzle() && !r.won) r.seed = ctx.seed;
    if (ctx.desc.isPuzzle()) r.seed = ctx.seed;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return r;
}

nlohmann::json scenarioOf(const LevelContext& ctx, const SolveReport& r) {
    nlohmann::json j;
    j["level"] = ctx.level;
    j["seed"] = r.seed;
    j["stage_height"] = 1024;
    j["replay"] = !ctx.firstPlay;
    nlohmann::json info;
    info["type"] = r.type;
    info["shots"] = r.shots;
    info["queue"] = r.queue;
    info["fast_seconds"] = std::round(double(r.fast.elapsed) * 10) / 10;
    info["human_seconds"] = std::round(double(r.human.elapsed) * 10) / 10;
    info["branching"] = {{"wins", r.branchingWins}, {"of", r.branchingTotal}};
    if (r.type == "arcade") {
        info["bot_mean_shots"] = std::round(r.meanShots * 10) / 10;
        info["bot_seed_shots"] = r.seedShots;
    }
    j["solution"] = info;
    j["actions"] = r.fast.actions;
    return j;
}

} // namespace bg::levels

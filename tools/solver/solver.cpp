// solver.cpp -- the game's solver run on a level file, and the line it finds played through the real
// headless game (which records it as a scenario, times it and rates it).
#include "solver.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>

#include "base/log.hpp"
#include "board/kinds.hpp"
#include "engine/scene.hpp"
#include "game_session.hpp"
#include "pace.hpp"
#include "play/main_project.hpp"
#include "solver/model_game.hpp"

namespace bg::levels {

namespace {

// Releases closer than the auto-aim's window would let it pick the previous shot's aim.
constexpr float kReleaseGap = solver::kReleaseGap;

// ---------------------------------------------------------------------------------------------------------
// Playing a line.

struct Player {
    GameSession& s;
    const LevelContext& ctx;
    bool record;
    nlohmann::json actions = nlohmann::json::array();
    // Far enough in the past that the first shot needs no waiting time.
    float lastRelease = -100;

    // Every input of the Player goes through here, including computed waits, so the recorded list
    // replays the same game without the Player.
    void act(const nlohmann::json& a) {
        s.apply(a);
        if (record) actions.push_back(a);
    }

    // A stock button that can still give a ball after `used` picks: for a start with a single ball queued.
    int spareButton(const std::vector<int>& used) const {
        const auto& stock = ctx.desc.stock;
        for (std::size_t i = 0; i < stock.size() && i < 10; ++i) {
            // Buttons count from 1, the stock from 0. With an amount of 2 and the picks 1, 1 the
            // test is 2 > 2, so the search moves on to the next entry; 0 means that no button is
            // left.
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
        // The missing time is rounded up to whole frames at 30 a second. With the last release at
        // 10.0 and the clock at 11.0, 0.65 s are missing, that is 19.5 frames, so 20 are waited.
        const float gap = lastRelease + kReleaseGap - s.engine().realtimeSinceStartup();
        if (gap > 0) act({{"frames", (long long)std::ceil(gap * 30.0f)}});
        const float t0 = s.engine().realtimeSinceStartup();
        act({{"shoot", {t.x, t.y}}});
        // The release is reckoned two frames after the clock reading taken before the action,
        // because the action itself may advance the clock further.
        lastRelease = t0 + 2.0f / 30.0f;
        return true;
    }

    bool move(const Move& m) {
        // If the swap fails, no shot is fired: the aim was chosen for that kind of ball.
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

solver::RunOptions runOptions(const LevelContext& ctx, const SolverOptions& o) {
    solver::RunOptions r;
    r.stageHeight = ctx.stageHeight;
    r.beam = o.beam;
    r.maxShots = o.maxShots;
    r.branchingBeam = o.branchingBeam;
    r.branching = o.branching;
    r.arcadeSeeds = o.arcadeSeeds;
    r.maxSeeds = o.maxSeeds;
    r.noRebound = o.noRebound;
    r.scoreBottle = ctx.level == MainProject::kBottleLevel;
    r.firstPlay = ctx.firstPlay;
    r.threads = o.threads;
    r.workers = o.workers;
    if (o.priority.count(ctx.level)) r.priority = o.priority.at(ctx.level);
    return r;
}

// The level document: as the checker read it, so that both see the same text (else the file again).
std::string documentOf(const LevelContext& ctx) {
    if (!ctx.desc.text.empty()) return ctx.desc.text;
    std::ifstream in(ctx.file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Stars as the table rates `seconds`, with a tenth of each limit to spare.
int starsWithMargin(int level, float seconds) {
    return MainProject::starsFor(level, seconds / 0.9f);
}

} // namespace

bool fastPaceKept(const LevelContext& c, const PlayResult& pr, std::string& note) {
    if (!pr.won) {
        note = "seed " + std::to_string(c.seed) + ": the bot's line won on the model, not in the game";
        return false;
    }
    return pr.stars == 3 && starsWithMargin(c.level, pr.elapsed) == 3;
}

bool humanPaceKept(const LevelContext& c, const PlayResult& human, std::string& note) {
    if (!(human.won && human.stars >= 2))
        note = "seed " + std::to_string(c.seed) + ": at a human pace " +
               (human.won ? std::to_string(human.stars) + " star(s)" : std::string("lost")) + " after " +
               std::to_string(int(human.elapsed)) + " s";
    return human.won && human.stars >= 2 && starsWithMargin(c.level, human.elapsed) >= 2;
}

namespace {

// An arcade seed's won line is kept when the real game, played at the fast pace, wins it with three stars
// (a tenth of each limit to spare, so that a small change of the rules does not cost a star) and at a human
// pace with two.
struct ArcadeJudge {
    const LevelContext& ctx;
    SolveReport& report;

    double seconds = 0; // spent in the real game

    static bool accept(void* user, unsigned seed, const Line& line) {
        auto& j = *static_cast<ArcadeJudge*>(user);
        const auto t0 = std::chrono::steady_clock::now();
        struct Clock {
            ArcadeJudge& j;
            std::chrono::steady_clock::time_point t0;
            ~Clock() {
                j.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            }
        } clock{j, t0};
        LevelContext c = j.ctx;
        c.seed = seed;
        const PlayResult pr = playLine(c, line, true);
        if (!fastPaceKept(c, pr, j.report.note)) return false;
        const PlayResult human = replayActions(c, humanPaced(pr.actions));
        if (!humanPaceKept(c, human, j.report.note)) return false;
        j.report.note.clear();
        j.report.fast = pr;
        j.report.human = human;
        return true;
    }
};

} // namespace

PlayResult playLine(const LevelContext& ctx, const Line& line, bool record) {
    GameSession s(ctx.stageHeight);
    // gotStars is static and would otherwise still hold the value of an earlier game in this
    // process.
    LevelCompleteStatics::gotStars = 2;
    s.start(ctx.level, ctx.file, ctx.seed, !ctx.firstPlay);
    Player p{s, ctx, record};
    PlayResult r;
    if (p.prelude(line.picks)) {
        for (const auto& m : line.moves) {
            // A move that cannot be made ends the line and is not counted as a shot.
            if (!p.move(m)) break;
            ++r.shots;
            if (p.ended()) break;
        }
    }
    fillResult(s, ctx, r);
    r.actions = p.actions;
    return r;
}

nlohmann::json lineJob(const LevelContext& ctx, const Line& line) {
    nlohmann::json moves = nlohmann::json::array();
    for (const Move& m : line.moves)
        moves.push_back({{"front", m.front}, {"aim", {m.aim.x, m.aim.y}}});
    return {{"level", ctx.level},
            {"file", ctx.file},
            {"seed", ctx.seed},
            {"first_play", ctx.firstPlay},
            {"stage_height", ctx.stageHeight},
            {"picks", line.picks},
            {"moves", moves}};
}

void fromLineJob(const nlohmann::json& j, LevelContext& ctx, Line& line) {
    ctx.level = j.at("level").get<int>();
    ctx.file = j.at("file").get<std::string>();
    ctx.desc = readLevelFile(ctx.file);
    ctx.seed = j.at("seed").get<unsigned>();
    ctx.firstPlay = j.at("first_play").get<bool>();
    ctx.stageHeight = j.at("stage_height").get<float>();
    line.picks = j.at("picks").get<std::vector<int>>();
    for (const auto& m : j.at("moves"))
        line.moves.push_back(
            {m.at("front").get<std::string>(), {m.at("aim")[0].get<int>(), m.at("aim")[1].get<int>()}});
}

nlohmann::json playResultJson(const PlayResult& r) {
    return {{"won", r.won},     {"lost", r.lost},   {"shots", r.shots},    {"elapsed", r.elapsed},
            {"stars", r.stars}, {"rated", r.rated}, {"actions", r.actions}};
}

PlayResult playResultOf(const nlohmann::json& j) {
    PlayResult r;
    if (!j.is_object()) return r;
    r.won = j.value("won", false);
    r.lost = j.value("lost", false);
    r.shots = j.value("shots", 0);
    r.elapsed = j.value("elapsed", 0.0f);
    r.stars = j.value("stars", 0);
    r.rated = j.value("rated", false);
    r.actions = j.value("actions", nlohmann::json::array());
    return r;
}

PlayResult replayActions(const LevelContext& ctx, const nlohmann::json& actions) {
    GameSession s(ctx.stageHeight);
    LevelCompleteStatics::gotStars = 2;
    s.start(ctx.level, ctx.file, ctx.seed, !ctx.firstPlay);
    PlayResult r;
    // The actions are applied as they are, without the Player's waits or swaps, since the
    // recording already contains them. The loop stops when the game ends, but the result keeps the
    // complete list.
    for (const auto& a : actions) {
        s.apply(a);
        if (a.contains("shoot")) ++r.shots;
        if (s.won() || s.lost()) break;
    }
    fillResult(s, ctx, r);
    r.actions = actions;
    return r;
}

namespace {

// The bot's won lines as the search meets them: through the seeds of the figure every one is kept and the
// search goes on; after them the first ends it.
struct Collector {
    int figureSeeds;
    std::vector<std::pair<unsigned, Line>>& wins;
    static bool accept(void* user, unsigned seed, const Line& line) {
        auto& c = *static_cast<Collector*>(user);
        c.wins.emplace_back(seed, line);
        return int(seed) > c.figureSeeds;
    }
};

} // namespace

ModelAnswer searchModel(const LevelContext& ctx, const SolverOptions& opt) {
    const auto t0 = std::chrono::steady_clock::now();
    ModelAnswer a;
    if (!ctx.desc.isPuzzle() && ctx.desc.type != LevelType::Arcade) return a;
    solver::SolverRun run(documentOf(ctx), runOptions(ctx, opt));
    Collector collect{std::max(opt.arcadeSeeds, 1), a.wins};
    if (ctx.desc.type == LevelType::Arcade) run.setArcadeAccept(&Collector::accept, &collect);
    a.found = run.finish();
    a.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return a;
}

SolveReport finishLevel(const LevelContext& ctx, const SolverOptions& opt, const ModelAnswer& answer) {
    const auto t0 = std::chrono::steady_clock::now();
    SolveReport r;
    if (!opt.spritesManifest.empty()) r.problems = checkLevel(ctx.desc, readSpriteNames(opt.spritesManifest));
    r.level = ctx.level;
    r.type = levelTypeName(ctx.desc.type);
    r.seed = ctx.seed;
    if (!ctx.desc.isPuzzle() && ctx.desc.type != LevelType::Arcade) {
        r.note = "not a level type the solver knows";
        return r;
    }
    solver::RunResult found = answer.found;
    r.modelSeconds = answer.seconds;
    if (ctx.desc.type == LevelType::Arcade) {
        // The first won seed whose line the real game rates well enough; past the figure's seeds, the search
        // goes on with the game judging each win as it comes.
        ArcadeJudge judge{ctx, r};
        bool kept = false;
        for (const auto& [seed, line] : answer.wins)
            if (ArcadeJudge::accept(&judge, seed, line)) {
                kept = true;
                found.winnable = true;
                found.seed = seed;
                found.line = line;
                found.note.clear();
                break;
            }
        if (!kept) {
            const auto t1 = std::chrono::steady_clock::now();
            solver::SolverRun run(documentOf(ctx), runOptions(ctx, opt));
            run.setArcadeAccept(&ArcadeJudge::accept, &judge);
            const double judged = judge.seconds;
            found = run.finish();
            r.modelSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count() -
                              (judge.seconds - judged);
        } else {
            found.winnable = true;
        }
    }
    takeFound(ctx, found, r);
    if (ctx.desc.type != LevelType::Arcade && r.won && opt.playFound) {
        r.fast = playLine(ctx, r.line, true);
        // The human pace of a puzzle's line only matters once the line is kept: bg_solver checks it through
        // the scenario runner (replayHuman plays it here for callers that do not).
        if (opt.replayHuman) r.human = replayActions(ctx, humanPaced(r.fast.actions));
        r.shots = r.fast.shots;
    }
    r.seconds = r.modelSeconds + std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return r;
}

void takeFound(const LevelContext& ctx, const solver::RunResult& found, SolveReport& r) {
    r.won = found.winnable;
    if (!found.note.empty() && (r.note.empty() || found.winnable)) r.note = found.note;
    if (found.winnable) r.note.clear();
    r.line = found.line;
    r.queue = found.queue;
    r.branchingWins = found.branchingWins;
    r.branchingTotal = found.branchingTotal;
    r.seedShots = found.seedShots;
    r.meanShots = found.meanShots;
    r.work = found.work;
    if (ctx.desc.type == LevelType::Arcade) {
        if (r.won) {
            r.seed = found.seed;
            r.shots = r.fast.shots;
        } else if (r.note.empty()) {
            r.note = "the bot won no seed with three stars";
        }
    }
}

SolveReport solveLevel(const LevelContext& ctx, const SolverOptions& opt) {
    return finishLevel(ctx, opt, searchModel(ctx, opt));
}

nlohmann::json scenarioOf(const LevelContext& ctx, const SolveReport& r) {
    nlohmann::json j;
    j["level"] = ctx.level;
    j["seed"] = r.seed;
    j["stage_height"] = 1024;
    // The opposite of firstPlay, just as the sessions here are started, so that the runner opens
    // the level in the same way.
    j["replay"] = !ctx.firstPlay;
    nlohmann::json info;
    info["type"] = r.type;
    info["shots"] = r.shots;
    info["queue"] = r.queue;
    // Measured by the solver's own session; solveOne replaces these values with those of the
    // scenario runner before the file is written.
    info["fast_seconds"] = std::round(double(r.fast.elapsed) * 10) / 10;
    info["human_seconds"] = std::round(double(r.human.elapsed) * 10) / 10;
    info["branching"] = {{"wins", r.branchingWins}, {"of", r.branchingTotal}};
    if (r.type == "arcade") {
        // writeReadme reads these two fields for the arcade cells and falls back to defaults where
        // they are absent.
        info["bot_mean_shots"] = std::round(r.meanShots * 10) / 10;
        info["bot_seed_shots"] = r.seedShots;
    }
    j["solution"] = info;
    j["actions"] = r.fast.actions;
    return j;
}

} // namespace bg::levels

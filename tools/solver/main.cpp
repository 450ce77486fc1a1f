// main.cpp -- bg_solver: solves the levels, checks each solution through the scenario runner and writes it
// to data/solutions/levelN.json; --readme writes the difficulty figures of every solution found.
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "app/scenario.hpp"
#include "engine/data_folder.hpp"
#include "level_check.hpp"
#include "play/level_count.hpp"
#include "play/main_project.hpp"
#include "scenario_checks.hpp"
#include "solver.hpp"
#include "tree_paths.hpp"

namespace fs = std::filesystem;
using namespace bg;
using namespace bg::levels;

namespace {

void usage() {
    std::cout
        << "bg_solver [--root DIR] [--levels 1-54|3,5,9] [--beam N] [--search-threads N] [--threads N]\n"
           "          [--game PROGRAM] [--check-processes N] [--no-branching]\n"
           "          [--check] [--readme]\n"
           "  Solves each level on the board model with the game's rules, plays the line found through "
           "the real\n"
           "  headless game, checks it through the scenario runner and writes data/solutions/levelN.json.\n"
           "  --search-threads N  search N levels on the model at a time, ahead of the game's plays (4;\n"
           "               0: one after another); the answers are the same\n"
           "  --threads N  share each search out to N threads (the same answer; as many as the machine\n"
           "               has by default)\n"
           "  --game PROGRAM  the game, whose scenario runner checks each solution in a process of its own\n"
           "               (this build's by default; a missing one: the checks run in this process)\n"
           "  --check-processes N  checks and recordings running at a time (6)\n"
           "  --check   only run the level checker\n"
           "  --no-rebound  design check: solve with straight shots only (no file is written)\n"
           "  --readme  write data/solutions/README.md from the solutions present\n";
}

std::vector<int> parseLevels(const std::string& text) {
    std::vector<int> out;
    std::stringstream ss(text);
    std::string part;
    while (std::getline(ss, part, ',')) {
        const auto dash = part.find('-');
        if (dash == std::string::npos) {
            out.push_back(std::stoi(part));
        } else {
            for (int i = std::stoi(part.substr(0, dash)); i <= std::stoi(part.substr(dash + 1)); ++i)
                out.push_back(i);
        }
    }
    return out;
}

std::string kindsText(const LevelDesc& d) {
    // By number: ball2 before ball10.
    const std::set<std::string> all = d.kinds();
    std::vector<std::string> kinds(all.begin(), all.end());
    auto number = [](const std::string& k) {
        return k.rfind("ball", 0) == 0 ? std::atoi(k.c_str() + 4) : 1000;
    };
    std::stable_sort(kinds.begin(), kinds.end(),
                     [&](const std::string& a, const std::string& b) { return number(a) < number(b); });
    std::string out;
    for (const auto& k : kinds) {
        if (k.empty() || k == "empty") continue;
        if (!out.empty()) out += " ";
        out += k;
    }
    return out;
}

// Writes a scenario with one action a line, so that a solution reads (and diffs) as the line it is.
std::string scenarioText(const nlohmann::json& j) {
    std::string out = "{\n";
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "actions") continue;
        out += "  \"" + it.key() + "\": " + it->dump() + ",\n";
    }
    out += "  \"actions\": [\n";
    const auto& acts = j["actions"];
    for (std::size_t i = 0; i < acts.size(); ++i)
        out += "    " + acts[i].dump() + (i + 1 < acts.size() ? ",\n" : "\n");
    out += "  ]\n}\n";
    return out;
}

LevelContext contextOf(const fs::path& root, int level) {
    LevelContext ctx;
    ctx.level = level;
    ctx.file = (root / "data/levels" / ("level" + std::to_string(level) + ".xml")).string();
    ctx.desc = readLevelFile(ctx.file);
    ctx.firstPlay = ctx.desc.type == LevelType::Arcade && ctx.desc.scoresRequired > 0;
    return ctx;
}

// The searches on the model, a level a thread, ahead of the game: the game (one per process: its store, log
// and random streams are the process's) takes each level's answer in turn.
class ModelSearches {
  public:
    // `cost`: a guess of each level's search, to begin the longest first (the answers do not depend on it).
    ModelSearches(const std::vector<LevelContext>& levels, const SolverOptions& opt, int threads,
                  const std::vector<double>& cost)
        : levels_(levels), opt_(opt), answers_(levels.size()), claimed_(levels.size(), 0) {
        for (std::size_t i = 0; i < levels.size(); ++i)
            longestFirst_.push_back(i);
        std::stable_sort(longestFirst_.begin(), longestFirst_.end(),
                         [&](std::size_t a, std::size_t b) { return cost[a] > cost[b]; });
        // One thread takes the levels in their order, as the game wants them; the others the longest first.
        for (int i = 0; i < threads; ++i)
            workers_.emplace_back([this, i] { work(i > 0); });
    }
    ~ModelSearches() {
        for (auto& t : workers_)
            t.join();
    }
    // Whether level `i`'s answer is in, waiting up to `ms` milliseconds for it (always with no threads).
    bool ready(std::size_t i, int ms) {
        if (workers_.empty()) return true;
        std::unique_lock<std::mutex> lock(m_);
        return ready_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return answers_[i].has_value(); });
    }
    // The first level of the list, from `from` on, whose answer is in and not yet taken, waiting up to `ms`
    // milliseconds for one; the list's size when none (with no threads: `from`, searched when taken).
    std::size_t firstReady(std::size_t from, const std::vector<char>& begun, int ms) {
        if (workers_.empty()) return from;
        auto first = [&] {
            for (std::size_t i = from; i < levels_.size(); ++i)
                if (!begun[i] && answers_[i].has_value()) return i;
            return levels_.size();
        };
        std::unique_lock<std::mutex> lock(m_);
        std::size_t i = levels_.size();
        ready_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return (i = first()) < levels_.size(); });
        return i;
    }
    // The answer for level `i` of the list (searched here when no thread is searching).
    ModelAnswer take(std::size_t i) {
        if (workers_.empty()) return searchModel(levels_[i], opt_);
        std::unique_lock<std::mutex> lock(m_);
        ready_.wait(lock, [&] { return answers_[i].has_value(); });
        ModelAnswer a = std::move(*answers_[i]);
        answers_[i].reset();
        return a;
    }

  private:
    // The next level no thread has begun, in level order or the longest first; none: the list's size.
    std::size_t claim(bool longest) {
        std::lock_guard<std::mutex> lock(m_);
        for (std::size_t k = 0; k < levels_.size(); ++k) {
            const std::size_t i = longest ? longestFirst_[k] : k;
            if (claimed_[i]) continue;
            claimed_[i] = 1;
            return i;
        }
        return levels_.size();
    }
    void work(bool longest) {
        for (std::size_t i; (i = claim(longest)) < levels_.size();) {
            ModelAnswer a = searchModel(levels_[i], opt_);
            {
                std::lock_guard<std::mutex> lock(m_);
                answers_[i] = std::move(a);
            }
            ready_.notify_all();
        }
    }
    const std::vector<LevelContext>& levels_;
    const SolverOptions& opt_;
    std::vector<std::optional<ModelAnswer>> answers_;
    std::vector<std::size_t> longestFirst_;
    std::vector<char> claimed_;
    std::vector<std::thread> workers_;
    std::mutex m_;
    std::condition_variable ready_;
};

// A guess of how long a level's search takes, from the solution it has now (none: nothing to go by). A
// puzzle's beam search grows about half again with every shot of the line; the arcade bot plays its seeds
// shot by shot.
double searchCost(const fs::path& root, int level) {
    std::ifstream in(root / "data/solutions" / ("level" + std::to_string(level) + ".json"));
    if (!in) return 0;
    const auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.contains("solution")) return 0;
    const auto& s = j["solution"];
    if (s.value("type", "") == "arcade") return s.value("bot_mean_shots", 0.0) * 12 / 50;
    return std::pow(1.6, s.value("shots", 0));
}

// One level on its way through the real game: the line recorded at the fast pace (in a process of its own:
// the game's state is the process's), then checked through the scenario runner at both paces. An arcade
// level's won seeds are tried in turn: a seed whose fast line earns its stars waits for the check at a human
// pace, which is also the solution's own check at that pace, and meanwhile the next level goes ahead.
class LevelFinish {
  public:
    LevelFinish(const LevelContext& ctx, const SolverOptions& opt, const fs::path& root,
                ScenarioChecks& checks)
        : ctx_(ctx), opt_(opt), root_(root), checks_(checks) {
        rep_ = {{"level", ctx.level}, {"type", levelTypeName(ctx.desc.type)}, {"kinds", kindsText(ctx.desc)}};
    }

    // The level checker's word; false when it refuses the level (the report says why).
    bool checked() {
        const auto problems = checkLevel(ctx_.desc, readSpriteNames(opt_.spritesManifest));
        if (problems.empty()) return true;
        rep_["won"] = false;
        rep_["note"] = "checker: " + problems.front();
        done_ = true;
        return false;
    }

    // Takes the model's answer and plays what the game must play now.
    void begin(ModelAnswer answer) {
        answer_ = std::move(answer);
        t0_ = std::chrono::steady_clock::now();
        if (ctx_.desc.type != LevelType::Arcade) {
            SolverOptions o = opt_;
            o.playFound = false;
            r_ = finishLevel(ctx_, o, answer_);
            if (!r_.won) {
                conclude();
                return;
            }
            recording_ = checks_.record(ctx_, r_.line);
            return;
        }
        r_.level = ctx_.level;
        r_.type = levelTypeName(ctx_.desc.type);
        r_.modelSeconds = answer_.seconds;
        if (!opt_.spritesManifest.empty())
            r_.problems = checkLevel(ctx_.desc, readSpriteNames(opt_.spritesManifest));
        nextSeed();
    }

    // Moves on once the checks asked for are in; true when the level is through.
    bool advance() {
        if (done_) return true;
        if (recording_.valid()) {
            if (!isIn(recording_)) return false;
            const Recorded rec = recording_.get();
            recording_ = {};
            if (!rec.failure.empty()) {
                couldNotCheck("the line could not be recorded: " + rec.failure);
                return true;
            }
            const PlayResult& fast = rec.play;
            if (ctx_.desc.type == LevelType::Arcade) {
                judgeFastPace(fast);
                return done_;
            }
            r_.fast = fast;
            r_.shots = fast.shots;
            scen_ = scenarioOf(ctx_, r_);
            startChecks(true);
            return false;
        }
        if (!isIn(fastCheck_) || !isIn(humanCheck_)) return false;
        if (const std::string why = checkFailure(); !why.empty()) {
            couldNotCheck(why);
            return true;
        }
        if (judging_) {
            judging_ = false;
            const Verified v = humanCheck_.get();
            PlayResult human;
            human.won = v.won;
            human.stars = v.stars;
            human.elapsed = v.seconds;
            human.actions = humanPaced(seedFast_.actions);
            if (!humanPaceKept(seedContext_, human, r_.note)) {
                nextSeed();
                return done_;
            }
            r_.note.clear();
            r_.fast = seedFast_;
            r_.human = human;
            found_.winnable = true;
            found_.seed = seedContext_.seed;
            found_.line = seedLine_;
            found_.note.clear();
            takeFound(ctx_, found_, r_);
            r_.seconds = r_.modelSeconds +
                         std::chrono::duration<double>(std::chrono::steady_clock::now() - t0_).count();
            scen_ = scenarioOf(ctx_, r_);
        }
        conclude();
        return true;
    }

    bool done() const { return done_; }
    const nlohmann::json& report() const { return rep_; }

  private:
    template <class T> static bool isIn(const std::shared_future<T>& f) {
        return !f.valid() || f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

    // The scenario as the checks run it: the level read from the solver's tree when that is not the game's.
    nlohmann::json checkable(nlohmann::json scen) const {
        const bool elsewhere =
            fs::weakly_canonical(root_) != fs::weakly_canonical(fs::path(bg::sourceTree()));
        if (elsewhere) scen["level_file"] = fs::absolute(ctx_.file).string();
        return scen;
    }

    // Why the checks asked for could not be made ("": they ran).
    std::string checkFailure() const {
        for (const auto* f : {&fastCheck_, &humanCheck_})
            if (f->valid() && !f->get().failure.empty())
                return "the check through the scenario runner could not run: " + f->get().failure;
        return "";
    }

    // A check that could not be made says nothing of the line: the level's solution stays as it was.
    void couldNotCheck(const std::string& why) {
        done_ = true;
        rep_["won"] = false;
        rep_["note"] = why;
    }

    void startChecks(bool withHuman) {
        const nlohmann::json scen = checkable(scen_);
        fastCheck_ = checks_.check(scen);
        if (!withHuman) return;
        nlohmann::json human = scen;
        human["actions"] = humanPaced(scen["actions"]);
        humanCheck_ = checks_.check(human);
    }

    // An arcade level: the next won seed whose fast line earns its stars goes to the check at a human pace;
    // after the last, the search goes on with the game judging each win (as finishLevel does).
    void nextSeed() {
        found_ = answer_.found;
        if (nextWin_ < answer_.wins.size()) {
            const auto& [seed, line] = answer_.wins[nextWin_++];
            seedContext_ = ctx_;
            seedContext_.seed = seed;
            seedLine_ = line;
            recording_ = checks_.record(seedContext_, line);
            return;
        }
        ModelAnswer rest = answer_;
        rest.wins.clear();
        r_ = finishLevel(ctx_, opt_, rest);
        if (r_.won) {
            scen_ = scenarioOf(ctx_, r_);
            startChecks(true);
        } else {
            conclude();
        }
    }

    // An arcade seed's line as the game played it: on to the check at a human pace, or to the next seed.
    void judgeFastPace(const PlayResult& fast) {
        seedFast_ = fast;
        if (!fastPaceKept(seedContext_, seedFast_, r_.note)) {
            nextSeed();
            return;
        }
        SolveReport candidate = r_;
        candidate.seed = seedContext_.seed;
        candidate.fast = seedFast_;
        candidate.shots = seedFast_.shots;
        scen_ = scenarioOf(ctx_, candidate);
        startChecks(true);
        judging_ = true;
    }

    // The report, and the solution file once both paces have won through the scenario runner.
    void conclude() {
        done_ = true;
        const SolveReport& r = r_;
        rep_["won"] = r.won;
        rep_["shots"] = r.shots;
        rep_["search_s"] = r.seconds;
        rep_["model_s"] = r.modelSeconds;
        rep_["branching"] = {r.branchingWins, r.branchingTotal};
        if (r.type == "arcade") {
            // The spread shows whether the line kept is a typical game of the level or a lucky one.
            std::string games;
            for (int n : r.seedShots)
                games += (games.empty() ? "" : " ") + (n < 0 ? "L" + std::to_string(-n) : std::to_string(n));
            rep_["note"] =
                "mean " + std::to_string(int(std::lround(r.meanShots))) + " shots; per seed " + games;
        }
        if (!r.note.empty()) rep_["note"] = r.note;
        const fs::path out = root_ / "data/solutions" / ("level" + std::to_string(ctx_.level) + ".json");
        // A level that is no longer won has no solution: a stale one would replay a line that does
        // not fit it.
        if (!r.won) {
            if (!opt_.noRebound) fs::remove(out);
            return;
        }
        if (const std::string why = checkFailure(); !why.empty()) {
            couldNotCheck(why);
            return;
        }
        const Verified fast = fastCheck_.get();
        const Verified human = humanCheck_.get();
        rep_["fast"] = {fast.won, fast.stars, fast.seconds};
        rep_["human"] = {human.won, human.stars, human.seconds};
        if (!fast.won || !human.won) {
            rep_["won"] = false;
            rep_["note"] = "the line does not replay to a win through the scenario runner";
            return;
        }
        nlohmann::json scen = scen_;
        scen["solution"]["fast_seconds"] = std::round(double(fast.seconds) * 10) / 10;
        scen["solution"]["human_seconds"] = std::round(double(human.seconds) * 10) / 10;
        scen["solution"]["stars"] = {{"fast", fast.stars}, {"human", human.stars}};
        scen.erase("level_file");
        if (opt_.noRebound) return;
        fs::create_directories(out.parent_path());
        std::ofstream(out) << scenarioText(scen);
    }

    const LevelContext& ctx_;
    const SolverOptions& opt_;
    fs::path root_;
    ScenarioChecks& checks_;
    nlohmann::json rep_;
    ModelAnswer answer_;
    SolveReport r_;
    solver::RunResult found_;
    nlohmann::json scen_;
    std::shared_future<Verified> fastCheck_, humanCheck_;
    std::shared_future<Recorded> recording_; // the line being played at the fast pace
    std::chrono::steady_clock::time_point t0_;
    // Arcade: the won seeds tried so far, and the one whose human pace is being checked.
    std::size_t nextWin_ = 0;
    bool judging_ = false;
    LevelContext seedContext_;
    PlayResult seedFast_;
    Line seedLine_;
    bool done_ = false;
};

void writeReadme(const fs::path& root) {
    std::ostringstream md;
    md << "# Level solutions\n\n"
          "Each `levelN.json` is a scenario that the scenario runner replays to a win of level N: the "
          "book's\n"
          "picks and the shots, in stage units at the stage height 1024, with a fixed seed. `bg_solver` (in\n"
          "`tools/solver`) found them by searching on the board model with the game's own rules and playing "
          "the\n"
          "line found through the real headless game, and the level tests replay every one\n"
          "twice: as written (the fastest line, which must earn three stars) and at a human pace (1 s "
          "before\n"
          "each pick and each tap of the book, 2 s before each aim; at least two stars).\n\n"
          "Regenerate after a change to the rules or the levels:\n\n"
          "    cmake --build build --target bg_solver && build/tools/solver/bg_solver && \\\n"
          "      build/tools/solver/bg_solver --readme\n\n"
          "## Difficulty\n\n"
          "*Branching* is how forgiving a level is. For a puzzle level: of the first-shot aims of a "
          "0.25-degree\n"
          "grid across the launcher's whole range, how many still lead to a win with the solution's queue "
          "(the\n"
          "solver searches on from each). For an arcade level: of twelve seeds, how many boards the greedy "
          "bot\n"
          "(always the aim that takes the most balls) wins, its mean number of shots and, in brackets, the\n"
          "fewest and most shots of its wins. Lower is harder.\n\n"
          "Kinds: ball1 to ball6 are the plain colours; ball7 bomb, ball8 line sweeper, ball9 sandstone,\n"
          "ball10 chameleon, ball11 whirlpool, ball12 steel, ball13 wooden crate, ball14 laser, ball15 "
          "wobbly\n"
          "colour, ball16 fireball, ball17 water laser, ball18 burning ball. *Queue* is what the solution "
          "picks\n"
          "from the book; *Stars* are those of the fastest line and of the human pace.\n\n"
          "| Level | World | Type | Kinds | Queue | Seed | Shots | Fast s | Human s | Stars | Branching |\n"
          "|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (int level = 1; level <= LEVEL_COUNT; ++level) {
        const fs::path p = root / "data/solutions" / ("level" + std::to_string(level) + ".json");
        const LevelDesc d =
            readLevelFile((root / "data/levels" / ("level" + std::to_string(level) + ".xml")).string());
        std::ifstream in(p);
        if (!in) {
            md << "| " << level << " | " << (level - 1) / 9 + 1 << " | " << levelTypeName(d.type) << " | "
               << kindsText(d) << " | | | unsolved | | | | |\n";
            continue;
        }
        const auto j = nlohmann::json::parse(in, nullptr, false);
        const auto& s = j["solution"];
        std::string queue;
        for (const auto& k : s["queue"])
            queue += (queue.empty() ? "" : " ") + k.get<std::string>();
        const int wins = s["branching"]["wins"], of = s["branching"]["of"];
        std::string branch;
        if (wins >= 0) {
            char buf[64];
            if (d.type == LevelType::Arcade) {
                std::snprintf(buf, sizeof buf, "%d of %d seeds, %.0f shots", wins, of,
                              s.value("bot_mean_shots", 0.0));
                // The spread of the bot's wins: a line far below it is a lucky board, not the level's usual
                // game.
                int lo = 0, hi = 0;
                for (const auto& n : s.value("bot_seed_shots", nlohmann::json::array()))
                    if (n.get<int>() > 0) {
                        lo = lo ? std::min(lo, n.get<int>()) : n.get<int>();
                        hi = std::max(hi, n.get<int>());
                    }
                if (hi)
                    std::snprintf(buf + std::strlen(buf), sizeof buf - std::strlen(buf), " (%d-%d)", lo, hi);
            } else
                std::snprintf(buf, sizeof buf, "%d of %d aims (%.0f %%)", wins, of,
                              of ? 100.0 * wins / of : 0.0);
            branch = buf;
        }
        char fastS[32], humanS[32];
        std::snprintf(fastS, sizeof fastS, "%.1f", s["fast_seconds"].get<double>());
        std::snprintf(humanS, sizeof humanS, "%.1f", s["human_seconds"].get<double>());
        md << "| " << level << " | " << (level - 1) / 9 + 1 << " | " << levelTypeName(d.type) << " | "
           << kindsText(d) << " | " << queue << " | " << j["seed"].get<unsigned>() << " | "
           << s["shots"].get<int>() << " | " << fastS << " | " << humanS << " | "
           << s["stars"]["fast"].get<int>() << " / " << s["stars"]["human"].get<int>() << " | " << branch
           << " |\n";
    }
    std::ofstream(root / "data/solutions/README.md") << md.str();
}

} // namespace

// The game's data folder, the same for every game this tool plays (its own, and its checks' processes'):
// BG_ASSET_DIR when set, else the one the game's program finds beside itself (a build tree's assets/, or an
// installed game's), else the one this tool finds beside itself, else the build's; "" when none holds the
// data.
static std::string assetFolderFor(const std::string& game) {
    if (const char* env = std::getenv("BG_ASSET_DIR"); env && *env) return fs::absolute(env).string();
    std::string found;
    std::error_code ec;
    if (!game.empty()) {
        bg::setProgramFolder(fs::absolute(game, ec).parent_path().string());
        found = bg::findDataFolder();
        bg::setProgramFolder("");
    }
    if (found.empty()) found = bg::findDataFolder();
    if (found.empty() && bg::isDataFolder(bg::treeDataFolder())) found = bg::treeDataFolder();
    return found.empty() ? found : fs::absolute(found).string();
}

int main(int argc, char** argv) {
    fs::path root = bg::sourceTree();
    std::vector<int> levels;
    for (int i = 1; i <= LEVEL_COUNT; ++i)
        levels.push_back(i);
    bool checkOnly = false, readme = false;
    SolverOptions opt;
    // The search shared out to as many threads as the machine has.
    opt.threads = std::max(1, int(std::thread::hardware_concurrency()));
    // Levels searched on the model side by side, ahead of the game's plays (0: each in turn, by the game's
    // thread).
    int searchThreads = 4;
    // The solutions' checks through the scenario runner: in processes of the game, this many at a time.
    std::string game = BG_GAME_PROGRAM;
    int checkProcesses = 6;
    std::string playLineJob; // --play-line FILE: record a line for another bg_solver, and nothing else
    // The human pace is checked through the scenario runner below.
    opt.replayHuman = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--root")
            root = next();
        else if (a == "--levels")
            levels = parseLevels(next());
        else if (a == "--beam")
            opt.beam = std::stoi(next());
        else if (a == "--threads")
            opt.threads = std::max(1, std::stoi(next()));
        else if (a == "--search-threads")
            searchThreads = std::max(0, std::stoi(next()));
        else if (a == "--no-branching")
            opt.branching = false;
        else if (a == "--no-rebound")
            opt.noRebound = true;
        else if (a == "--play-line")
            playLineJob = next();
        else if (a == "--game")
            game = next();
        else if (a == "--check-processes")
            checkProcesses = std::max(1, std::stoi(next()));
        else if (a == "--check")
            checkOnly = true;
        else if (a == "--readme")
            readme = true;
        else {
            usage();
            return a == "--help" ? 0 : 2;
        }
    }
    // Every game played here and in the checks' processes reads the same data.
    const std::string assets = assetFolderFor(game);
    if (!assets.empty()) setenv("BG_ASSET_DIR", assets.c_str(), 1);
    if (!playLineJob.empty()) {
        // A line recorded in the real game for the process that found it (ScenarioChecks::record).
        std::ifstream in(playLineJob);
        LevelContext ctx;
        Line line;
        fromLineJob(nlohmann::json::parse(in), ctx, line);
        std::cout << playResultJson(playLine(ctx, line, true)).dump() << "\n";
        return 0;
    }
    opt.spritesManifest = (root / "assets/sprites/manifest.txt").string();
    // Without the game's data no line can be played: say where it was looked for rather than report every
    // level lost.
    if (assets.empty() && !readme && !checkOnly) {
        std::cerr << bg::missingDataMessage() << "\n";
        return 2;
    }
    // One set of workers for every level searched at a time.
    if (opt.threads > 1) opt.workers = std::make_shared<solver::Workers>(opt.threads - 1);
    if (readme) {
        writeReadme(root);
        return 0;
    }
    if (checkOnly) {
        int bad = 0;
        const auto sprites = readSpriteNames(opt.spritesManifest);
        for (int level : levels) {
            const auto d =
                readLevelFile((root / "data/levels" / ("level" + std::to_string(level) + ".xml")).string());
            for (const auto& p : checkLevel(d, sprites)) {
                std::cout << "level" << level << ": " << p << "\n";
                ++bad;
            }
        }
        return bad ? 1 : 0;
    }

    // The game plays one level after another in this process (its store, log and random streams are the
    // process's); the searches on the model run ahead of it on their own threads.
    std::vector<LevelContext> contexts;
    for (int level : levels)
        contexts.push_back(contextOf(root, level));
    std::map<int, nlohmann::json> reports;
    {
        ScenarioChecks checks(game, checkProcesses, assets);
        std::vector<double> cost;
        for (const LevelContext& c : contexts) {
            cost.push_back(searchCost(root, c.level));
            opt.priority[c.level] = cost.back();
        }
        ModelSearches searches(contexts, opt, searchThreads, cost);
        std::vector<std::unique_ptr<LevelFinish>> levelsOn; // begun, not yet through
        std::size_t next = 0;                               // every level before it has begun
        std::vector<char> begun(contexts.size(), 0);
        while (next < contexts.size() || !levelsOn.empty()) {
            // Levels whose checks are in are through (in any order: each writes its own file).
            for (auto it = levelsOn.begin(); it != levelsOn.end();) {
                if ((*it)->advance()) {
                    reports[(*it)->report()["level"].get<int>()] = (*it)->report();
                    it = levelsOn.erase(it);
                } else {
                    ++it;
                }
            }
            // Then the first level whose answer is in: the game takes them as they come (each plays in a
            // session of its own), so that it is not kept waiting by one long search.
            while (next < contexts.size() && begun[next])
                ++next;
            const std::size_t i =
                next < contexts.size() ? searches.firstReady(next, begun, levelsOn.empty() ? 50 : 1) : next;
            if (i < contexts.size()) {
                begun[i] = 1;
                auto finish = std::make_unique<LevelFinish>(contexts[i], opt, root, checks);
                if (finish->checked()) finish->begin(searches.take(i));
                levelsOn.push_back(std::move(finish));
            } else if (next >= contexts.size()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }
    int failed = 0;
    std::printf("%-6s %-8s %-4s %-6s %-9s %-8s %-16s %-16s %s\n", "level", "type", "won", "shots", "search s",
                "model s", "fast (stars s)", "human (stars s)", "branching");
    for (int level : levels) {
        const nlohmann::json& r = reports[level];
        const bool won = r.value("won", false);
        if (!won) ++failed;
        char fast[32] = "", human[32] = "";
        if (r.contains("fast"))
            std::snprintf(fast, sizeof fast, "%d %.1f", r["fast"][1].get<int>(), r["fast"][2].get<double>());
        if (r.contains("human"))
            std::snprintf(human, sizeof human, "%d %.1f", r["human"][1].get<int>(),
                          r["human"][2].get<double>());
        std::printf("%-6d %-8s %-4s %-6d %-9.1f %-8.2f %-16s %-16s %d/%d %s\n", level,
                    r.value("type", "").c_str(), won ? "yes" : "NO", r.value("shots", 0),
                    r.value("search_s", 0.0), r.value("model_s", 0.0), fast, human,
                    r.contains("branching") ? r["branching"][0].get<int>() : -1,
                    r.contains("branching") ? r["branching"][1].get<int>() : 0, r.value("note", "").c_str());
    }
    return failed ? 1 : 0;
}

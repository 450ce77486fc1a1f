// main.cpp -- bg_solver: solves the levels, checks each solution through the scenario runner and writes it
// to data/solutions/levelN.json; --readme writes the difficulty figures of every solution found.
#include <atomic>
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
#include "level_check.hpp"
#include "play/level_count.hpp"
#include "play/main_project.hpp"
#include "solver.hpp"
#include "tree_paths.hpp"

namespace fs = std::filesystem;
using namespace bg;
using namespace bg::levels;

namespace {

void usage() {
    std::cout
        << "bg_solver [--root DIR] [--levels 1-54|3,5,9] [--beam N] [--search-threads N] [--threads N]\n"
           "          [--no-branching]\n"
           "          [--check] [--readme]\n"
           "  Solves each level on the board model with the game's rules, plays the line found through "
           "the real\n"
           "  headless game and writes data/solutions/levelN.json.\n"
           "  --search-threads N  search N levels on the model at a time, ahead of the game's plays (8;\n"
           "               0: one after another); the answers are the same\n"
           "  --threads N  trace each probe's aims on N threads (the same answer; 1 by default: on a\n"
           "               busy machine more threads wait more than they trace)\n"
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

struct Verified {
    bool won = false;
    int stars = 0;
    float seconds = 0;
};

// The solution through the scenario runner, as the tests replay it.
Verified verify(const nlohmann::json& scenario, int level) {
    std::string error;
    auto s = parseScenario(scenario.dump(), ".", error);
    Verified v;
    if (!s) return v;
    const auto out = runScenario(*s, error);
    v.won = out.value("state", std::string()) == "won";
    const float e = out["time"]["game"].get<float>() - out["time"]["startsCurrentTiming"].get<float>();
    v.seconds = e;
    bool rated = false;
    for (const auto& l : out["log"])
        if (l.get<std::string>().rfind("secondsToFinish", 0) == 0) rated = true;
    v.stars = v.won ? (rated ? out["gotStars"].get<int>() : MainProject::starsFor(level, e)) : 0;
    return v;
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
    ModelSearches(const std::vector<LevelContext>& levels, const SolverOptions& opt, int threads)
        : levels_(levels), opt_(opt), answers_(levels.size()) {
        for (int i = 0; i < threads; ++i)
            workers_.emplace_back([this] { work(); });
    }
    ~ModelSearches() {
        for (auto& t : workers_)
            t.join();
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
    void work() {
        for (std::size_t i; (i = next_.fetch_add(1)) < levels_.size();) {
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
    std::vector<std::thread> workers_;
    std::atomic<std::size_t> next_{0};
    std::mutex m_;
    std::condition_variable ready_;
};

nlohmann::json solveOne(const LevelContext& ctx, ModelSearches& searches, std::size_t index,
                        const SolverOptions& opt, const fs::path& root) {
    const int level = ctx.level;
    nlohmann::json rep = {
        {"level", level}, {"type", levelTypeName(ctx.desc.type)}, {"kinds", kindsText(ctx.desc)}};
    const auto problems = checkLevel(ctx.desc, readSpriteNames(opt.spritesManifest));
    if (!problems.empty()) {
        rep["won"] = false;
        rep["note"] = "checker: " + problems.front();
        return rep;
    }
    const SolveReport r = finishLevel(ctx, opt, searches.take(index));
    rep["won"] = r.won;
    rep["shots"] = r.shots;
    rep["search_s"] = r.seconds;
    rep["model_s"] = r.modelSeconds;
    rep["branching"] = {r.branchingWins, r.branchingTotal};
    if (r.type == "arcade") {
        // The spread shows whether the line kept is a typical game of the level or a lucky one.
        std::string games;
        for (int n : r.seedShots)
            games += (games.empty() ? "" : " ") + (n < 0 ? "L" + std::to_string(-n) : std::to_string(n));
        rep["note"] = "mean " + std::to_string(int(std::lround(r.meanShots))) + " shots; per seed " + games;
    }
    if (!r.note.empty()) rep["note"] = r.note;
    const fs::path out = root / "data/solutions" / ("level" + std::to_string(level) + ".json");
    // A level that is no longer won has no solution: a stale one would replay a line that does not fit it.
    if (!r.won) {
        if (!opt.noRebound) fs::remove(out);
        return rep;
    }
    nlohmann::json scen = scenarioOf(ctx, r);
    // A tree other than the game's own: the runner reads the level from there too.
    const bool elsewhere = fs::weakly_canonical(root) != fs::weakly_canonical(fs::path(bg::sourceTree()));
    if (elsewhere) scen["level_file"] = ctx.file;
    const Verified fast = verify(scen, level);
    nlohmann::json humanScen = scen;
    humanScen["actions"] = humanPaced(scen["actions"]);
    const Verified human = verify(humanScen, level);
    rep["fast"] = {fast.won, fast.stars, fast.seconds};
    rep["human"] = {human.won, human.stars, human.seconds};
    if (!fast.won || !human.won) {
        rep["won"] = false;
        rep["note"] = "the line does not replay to a win through the scenario runner";
        return rep;
    }
    scen["solution"]["fast_seconds"] = std::round(double(fast.seconds) * 10) / 10;
    scen["solution"]["human_seconds"] = std::round(double(human.seconds) * 10) / 10;
    scen["solution"]["stars"] = {{"fast", fast.stars}, {"human", human.stars}};
    scen.erase("level_file");
    if (opt.noRebound) return rep;
    fs::create_directories(out.parent_path());
    std::ofstream(out) << scenarioText(scen);
    return rep;
}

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

int main(int argc, char** argv) {
    fs::path root = bg::sourceTree();
    std::vector<int> levels;
    for (int i = 1; i <= LEVEL_COUNT; ++i)
        levels.push_back(i);
    bool checkOnly = false, readme = false;
    SolverOptions opt;
    // Levels searched on the model side by side, ahead of the game's plays (0: each in turn, by the game's
    // thread).
    int searchThreads = 8;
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
        else if (a == "--check")
            checkOnly = true;
        else if (a == "--readme")
            readme = true;
        else {
            usage();
            return a == "--help" ? 0 : 2;
        }
    }
    opt.spritesManifest = (root / "assets/sprites/manifest.txt").string();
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
        ModelSearches searches(contexts, opt, searchThreads);
        for (std::size_t i = 0; i < contexts.size(); ++i)
            reports[contexts[i].level] = solveOne(contexts[i], searches, i, opt, root);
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

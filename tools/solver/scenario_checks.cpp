// scenario_checks.cpp -- the checks' processes: the scenario written to a file of its own, the game started
// on it with its result sent to another, and the result read back once the game has ended.
#include "scenario_checks.hpp"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/scenario.hpp"
#include "play/main_project.hpp"

// Turns a scenario or a line into a future result, on either of two paths picked when a
// ScenarioChecks is built. With a runnable game program, each request gets a thread that waits for
// a free process slot, runs a child on temporary files and turns the JSON it printed into a
// Verified or a PlayResult. Without one, the work is done in the calling thread and the future is
// ready on return. The threads share one State, which holds the slot count and the file name
// counter.
extern char** environ;

namespace fs = std::filesystem;

namespace bg::levels {

// A result without numeric times gives the default verdict: not won, no stars, zero seconds.
// Seconds run from the level's clock start, so game time 75.5 with a start at 12.5 gives 63.
Verified verdictOf(const nlohmann::json& out, int level) {
    Verified v;
    if (!out.is_object() || !out.contains("time") || !out["time"]["game"].is_number() ||
        !out["time"]["startsCurrentTiming"].is_number())
        return v;
    v.won = out["state"].is_string() && out["state"].get<std::string>() == "won";
    const float e = out["time"]["game"].get<float>() - out["time"]["startsCurrentTiming"].get<float>();
    v.seconds = e;
    bool rated = false;
    // A log entry that begins with secondsToFinish means the game rated the win itself, so its
    // gotStars counts. Otherwise the stars come from the table for the elapsed time, and a level
    // not won has none.
    for (const auto& l : out.value("log", nlohmann::json::array()))
        if (l.get<std::string>().rfind("secondsToFinish", 0) == 0) rated = true;
    v.stars = v.won ? (rated ? out["gotStars"].get<int>() : MainProject::starsFor(level, e)) : 0;
    return v;
}

namespace {

// The last line of text in `file` that is not blank.
std::string lastLine(const std::string& file) {
    std::ifstream in(file);
    std::string line, last;
    while (std::getline(in, line))
        if (line.find_first_not_of(" \t\r") != std::string::npos) last = line;
    return last;
}

} // namespace

// Held by shared_ptr and captured by each running task, so it outlives the ScenarioChecks if that
// goes first. The count `running` is touched only under `m`.
struct ScenarioChecks::State {
    std::string game;
    int processes = 1;
    std::mutex m;
    std::condition_variable freed;
    int running = 0;
    std::atomic<long> made{0};

    std::string self;   // this tool, for the recordings
    std::string assets; // the data folder every process is given

    // The environment of a process: this one's, with BG_ASSET_DIR naming `assets`.
    std::vector<std::string> environment() const {
        std::vector<std::string> env;
        // With a data folder given, an inherited BG_ASSET_DIR is left out, so the child sees a
        // single entry for it; 13 is the length of that name with its equals sign.
        for (char** e = environ; e && *e; ++e)
            if (assets.empty() || std::strncmp(*e, "BG_ASSET_DIR=", 13) != 0) env.push_back(*e);
        if (!assets.empty()) env.push_back("BG_ASSET_DIR=" + assets);
        return env;
    }

    // Runs `program` on `input` (written to a file, whose name is the last argument) in a process of its own;
    // what it printed, or null when it failed, with `failure` saying how (and the last line the program
    // wrote on its error stream).
    nlohmann::json runApart(const std::string& program, std::vector<std::string> args,
                            const nlohmann::json& input, std::string& failure) {
        {
            std::unique_lock<std::mutex> lock(m);
            // The caller's thread sleeps here until fewer than `processes` children run. `failure`
            // must come in empty, since any text in it is later taken as a failed run.
            freed.wait(lock, [&] { return running < processes; });
            ++running;
        }
        // Gives the slot back on every way out, exceptions included; otherwise later checks could
        // wait forever. Declared before the files are made, it is released after they are removed.
        struct Slot {
            State& s;
            ~Slot() {
                {
                    std::lock_guard<std::mutex> lock(s.m);
                    --s.running;
                }
                s.freed.notify_one();
            }
        } slot{*this};
        // The process id keeps two solvers apart and the counter keeps this one's threads apart:
        // process 4321 starts with bg_solver-4321-0.
        const std::string stem = (fs::temp_directory_path() / ("bg_solver-" + std::to_string(getpid()) + "-" +
                                                               std::to_string(made.fetch_add(1))))
                                     .string();
        const std::string in = stem + ".json", outFile = stem + ".out", errFile = stem + ".err";
        // The temporary stream closes at the end of this statement, so the input is fully written
        // before the child starts.
        std::ofstream(in) << input.dump();
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&files, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        args.insert(args.begin(), program);
        args.push_back(in);
        // The pointers lead into the strings of `args`, which must not change from here until the
        // spawn; the list ends with a null, as does the environment's.
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = environment();
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t pid = 0;
        nlohmann::json result;
        // posix_spawn returns the error number itself, which is why strerror gets `started` and
        // not errno.
        const int started = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), envp.data());
        if (started != 0) {
            failure = program + " could not be started: " + std::strerror(started);
        } else {
            int status = 0;
            // A signal can interrupt the wait while the child still runs, so EINTR means wait
            // again.
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            std::ifstream got(outFile);
            std::stringstream text;
            text << got.rdbuf();
            if (WIFSIGNALED(status))
                failure = program + " crashed (signal " + std::to_string(WTERMSIG(status)) + ")";
            else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                failure = program + " failed (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
            else
                result = nlohmann::json::parse(text.str(), nullptr, false);
            // Parsing without exceptions marks bad text as discarded. Valid JSON that is not an
            // object, such as a bare 3, is refused too, so a caller gets an object or null.
            if (result.is_discarded() || (failure.empty() && !result.is_object())) {
                result = nullptr;
                failure = program + " printed no result";
            }
            if (!failure.empty()) {
                const std::string said = lastLine(errFile);
                if (!said.empty()) failure += ": " + said;
            }
        }
        posix_spawn_file_actions_destroy(&files);
        std::error_code ignored;
        fs::remove(in, ignored);
        fs::remove(outFile, ignored);
        fs::remove(errFile, ignored);
        return result;
    }
};

ScenarioChecks::ScenarioChecks(const std::string& game, int processes, const std::string& assets)
    : s_(std::make_shared<State>()) {
    s_->assets = assets;
    std::error_code ec;
    // A path that is no executable regular file leaves `game` empty, which is what apart() tests.
    if (!game.empty() && fs::is_regular_file(game, ec) && access(game.c_str(), X_OK) == 0) {
        s_->game = game;
        s_->self = fs::read_symlink("/proc/self/exe", ec).string();
        // With no path to this tool, recordings are played in this process while checks still run
        // apart.
        if (ec) s_->self.clear();
    }
    // At least one slot, for with zero the wait in runApart would never end.
    s_->processes = std::max(1, processes);
}

ScenarioChecks::~ScenarioChecks() = default;

bool ScenarioChecks::apart() const {
    return !s_->game.empty();
}

std::shared_future<Verified> ScenarioChecks::check(const nlohmann::json& scenario) {
    const int level = scenario.value("level", 0);
    if (!apart()) {
        std::promise<Verified> here;
        std::string error;
        const auto s = parseScenario(scenario.dump(), ".", error);
        Verified v;
        if (s) {
            const nlohmann::json result = runScenario(*s, error);
            v = verdictOf(result, level);
            if (!result.is_object()) v.failure = "the scenario runner gave no result: " + error;
        } else
            v.failure = "the scenario was refused: " + error;
        here.set_value(v);
        return here.get_future().share();
    }
    std::shared_ptr<State> s = s_;
    // The task takes copies, so the caller's scenario may go at once. The last future of an async
    // task blocks in its destructor until the task ends, so dropping it does not cancel the check.
    return std::async(std::launch::async,
                      [s, scenario, level] {
                          std::string failure;
                          Verified v = verdictOf(
                              s->runApart(s->game, {"--headless", "--scenario"}, scenario, failure), level);
                          // Set after verdictOf, which leaves it empty; a failed run passes null
                          // there and so keeps the default verdict.
                          v.failure = failure;
                          return v;
                      })
        .share();
}

std::shared_future<Recorded> ScenarioChecks::record(const LevelContext& ctx, const Line& line) {
    if (!apart() || s_->self.empty()) {
        std::promise<Recorded> here;
        here.set_value(Recorded{playLine(ctx, line, true), ""});
        return here.get_future().share();
    }
    std::shared_ptr<State> s = s_;
    LevelContext c = ctx;
    // The job carries the level file's path and not its text, so the child reads the file again;
    // an absolute path does not depend on the working directory.
    c.file = fs::absolute(ctx.file).string();
    const nlohmann::json job = lineJob(c, line);
    return std::async(std::launch::async,
                      [s, job] {
                          Recorded r;
                          // A null result becomes a default PlayResult, not won and with no
                          // actions, and r.failure tells why.
                          r.play = playResultOf(s->runApart(s->self, {"--play-line"}, job, r.failure));
                          return r;
                      })
        .share();
}

} // namespace bg::levels

// solver_checks_test.cpp -- a solution's checks in processes of their own, as a maintainer runs the solver:
// a game that could not run the check is said to have failed (with what it wrote on its error stream), never
// taken for a line that loses; every process sees the data folder the solver plays with; and the solver run
// from the checkout, with nothing set, finds the data and wins, while a failed check leaves the level's
// solution file as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include "scenario_checks.hpp"
#include "tree_paths.hpp"

namespace fs = std::filesystem;

namespace bg::levels {
namespace {

// A folder of its own for one test, removed after it.
class Scratch {
  public:
    Scratch() {
        dir_ = fs::temp_directory_path() /
               ("bg_checks_test-" + std::to_string(getpid()) + "-" + std::to_string(count_++));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    const fs::path& dir() const { return dir_; }
    // A shell program `name` with the body given, ready to run.
    std::string program(const std::string& name, const std::string& body) const {
        const fs::path p = dir_ / name;
        std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
        chmod(p.c_str(), 0755);
        return p.string();
    }

  private:
    fs::path dir_;
    static inline int count_ = 0;
};

// What the scenario runner prints for a level won in 4 s, rated three stars.
const char* const wonResult =
    R"({"state":"won","gotStars":3,"log":["secondsToFinish 4"],"time":{"game":5,"startsCurrentTiming":1}})";
// And for one lost.
const char* const lostResult =
    R"({"state":"lost","gotStars":0,"log":[],"time":{"game":5,"startsCurrentTiming":1}})";

const nlohmann::json scenario = {{"level", 3}, {"actions", nlohmann::json::array()}};

struct FailedGame {
    const char* name;
    const char* body;
    const char* said; // what the failure must say
};

class AFailedCheck : public ::testing::TestWithParam<FailedGame> {};

TEST_P(AFailedCheck, IsReportedAsSuchWithTheGamesOwnWord) {
    Scratch s;
    ScenarioChecks checks(s.program("game", GetParam().body), 1);
    ASSERT_TRUE(checks.apart());
    const Verified v = checks.check(scenario).get();
    EXPECT_FALSE(v.won);
    EXPECT_NE(v.failure.find(GetParam().said), std::string::npos) << v.failure;
}

INSTANTIATE_TEST_SUITE_P(
    Games, AFailedCheck,
    ::testing::Values(
        FailedGame{"Exits1", "echo 'Bubble Grove cannot find its data' >&2; exit 1",
                   "failed (exit status 1): Bubble Grove cannot find its data"},
        FailedGame{"MalformedScenario", "echo first >&2; echo 'scenario: bad action' >&2; exit 2",
                   "failed (exit status 2): scenario: bad action"},
        FailedGame{"PrintsNothing", "exit 0", "printed no result"},
        FailedGame{"PrintsNoJson", "echo 'not a result'; echo 'half way' >&2", "printed no result: half way"},
        FailedGame{"Crashes", "echo 'about to fall' >&2; kill -SEGV $$",
                   "crashed (signal 11): about to fall"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ACheckThatRan, IsNoFailureWonOrLost) {
    Scratch s;
    for (const auto& [result, won] : {std::pair<std::string, bool>{wonResult, true}, {lostResult, false}}) {
        ScenarioChecks checks(s.program("game" + std::to_string(won), "echo '" + result + "'"), 1);
        const Verified v = checks.check(scenario).get();
        EXPECT_EQ(v.won, won);
        EXPECT_EQ(v.stars, won ? 3 : 0);
        EXPECT_TRUE(v.failure.empty()) << v.failure;
    }
}

// The game wins only when it is given the data folder the solver plays with, whatever this process has.
TEST(TheChecksProcesses, SeeTheSolversDataFolder) {
    Scratch s;
    const fs::path data = s.dir() / "the data";
    fs::create_directories(data);
    const std::string game = s.program(
        "game", "if [ \"$BG_ASSET_DIR\" = '" + data.string() + "' ]; then echo '" + std::string(wonResult) +
                    "'; else echo \"no data at $BG_ASSET_DIR\" >&2; exit 1; fi");
    setenv("BG_ASSET_DIR", (s.dir() / "elsewhere").c_str(), 1);
    ScenarioChecks checks(game, 2, data.string());
    const Verified v = checks.check(scenario).get();
    EXPECT_TRUE(v.won) << v.failure;
    EXPECT_TRUE(v.failure.empty()) << v.failure;
}

// The solver as a maintainer runs it on level 3 in a copy of the tree's data: BG_ASSET_DIR unset.
struct SolverRun {
    int status = 0;
    std::string out;
};

SolverRun solver(const fs::path& root, const std::string& more, const fs::path& log) {
    const std::string cmd = "env -u BG_ASSET_DIR '" + std::string(BG_SOLVER_PROGRAM) +
                            "' --levels 3 --root '" + root.string() + "' --check-processes 2 " + more +
                            " > '" + log.string() + "' 2>&1";
    SolverRun r;
    r.status = std::system(cmd.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    r.out = text.str();
    return r;
}

std::string text(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream t;
    t << in.rdbuf();
    return t.str();
}

class TheSolver : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::copy(fs::path(bg::sourceTree()) / "data", s.dir() / "data", fs::copy_options::recursive);
        fs::copy(fs::path(bg::sourceTree()) / "assets", s.dir() / "assets", fs::copy_options::recursive);
        solution = s.dir() / "data/solutions/level3.json";
        std::ofstream(solution) << "{\"level\": 3, \"kept\": true}\n";
    }
    Scratch s;
    fs::path solution;
};

TEST_F(TheSolver, FromTheCheckoutWinsWithNothingSet) {
    // The checks in processes of the game, and everything in the solver's own process.
    for (const std::string game : {"", "--game ''"}) {
        const SolverRun r = solver(s.dir(), game, s.dir() / "log");
        EXPECT_EQ(r.status, 0) << game << "\n" << r.out;
        EXPECT_NE(r.out.find("3      puzzle1  yes"), std::string::npos) << game << "\n" << r.out;
        EXPECT_EQ(r.out.find("does not replay"), std::string::npos) << r.out;
    }
}

TEST_F(TheSolver, LeavesTheSolutionAsItWasWhenTheCheckCouldNotRun) {
    const std::string game = s.program("game", "echo 'the game fell over' >&2; exit 3");
    const SolverRun r = solver(s.dir(), "--game '" + game + "'", s.dir() / "log");
    EXPECT_NE(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("could not run: " + game + " failed (exit status 3): the game fell over"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("does not replay"), std::string::npos) << r.out;
    EXPECT_EQ(text(solution), "{\"level\": 3, \"kept\": true}\n");
}

} // namespace
} // namespace bg::levels

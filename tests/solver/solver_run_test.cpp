// solver_run_test.cpp -- the solver as a run advanced in slices, on the level document alone: however the
// run is cut, and on however many threads (its own or lent), the answer and the work are the same; its
// progress only grows, up to 1 at the end; a cancel ends it; a document it cannot read ends it at once,
// saying why.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "solver/solver_run.hpp"
#include "solver/workers.hpp"
#include "tree_paths.hpp"

namespace bg::solver {
namespace {

std::string levelText(int level) {
    std::ifstream in(bg::sourceTree() + "/data/levels/level" + std::to_string(level) + ".xml",
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string lineText(const Line& l) {
    std::ostringstream out;
    for (int p : l.picks)
        out << p << " ";
    out << "|";
    for (const Move& m : l.moves)
        out << " " << m.front << "@" << m.aim.x << "," << m.aim.y;
    return out.str();
}

RunOptions small() {
    RunOptions o;
    o.arcadeSeeds = 3;
    o.maxSeeds = 3;
    return o;
}

struct Sliced {
    RunResult result;
    std::vector<double> progress;
    long long mostInAStep = 0; // shots tried by the biggest step
};

Sliced runInSlices(int level, long long slice, int threads = 1) {
    RunOptions o = small();
    o.threads = threads;
    SolverRun run(levelText(level), o);
    Sliced out;
    long long before = 0;
    for (int guard = 0; guard < 10'000'000 && !run.step(slice); ++guard) {
        out.progress.push_back(run.progress());
        out.mostInAStep = std::max(out.mostInAStep, run.result().work - before);
        before = run.result().work;
    }
    out.mostInAStep = std::max(out.mostInAStep, run.result().work - before);
    out.progress.push_back(run.progress());
    out.result = run.result();
    return out;
}

// The most shots a step asked for one may try: the fine grid's aims probed (673), or a candidate shot and its
// look ahead on the coarse grid for each kind the next ball may be (169 aims each).
constexpr long long kMostInAStep = 1400;

// A puzzle with holders (5), one with a laser (15), an arcade level (1).
class SolverRunSlices : public ::testing::TestWithParam<int> {};

TEST_P(SolverRunSlices, GiveTheSameAnswerHoweverTheRunIsCut) {
    const int level = GetParam();
    const Sliced whole = runInSlices(level, 1LL << 40);
    const Sliced fine = runInSlices(level, 1);
    const Sliced coarse = runInSlices(level, 5000);
    // Traced on four threads (where the build has them): the same again.
    const Sliced threaded = runInSlices(level, 5000, 4);
    ASSERT_TRUE(whole.result.finished);
    EXPECT_TRUE(whole.result.winnable) << whole.result.note;
    for (const Sliced* s : {&fine, &coarse, &threaded}) {
        EXPECT_TRUE(s->result.finished);
        EXPECT_EQ(s->result.winnable, whole.result.winnable);
        EXPECT_EQ(lineText(s->result.line), lineText(whole.result.line));
        EXPECT_EQ(s->result.branchingWins, whole.result.branchingWins);
        EXPECT_EQ(s->result.branchingTotal, whole.result.branchingTotal);
        EXPECT_EQ(s->result.seedShots, whole.result.seedShots);
        EXPECT_EQ(s->result.work, whole.result.work);
    }
    // Cut fine, the run reports its way there: many steps, the progress growing from below 1 up to 1.
    ASSERT_GT(fine.progress.size(), 20u);
    EXPECT_LT(fine.progress.front(), 0.5);
    for (std::size_t i = 1; i < fine.progress.size(); ++i)
        ASSERT_GE(fine.progress[i], fine.progress[i - 1]) << "step " << i;
    EXPECT_EQ(fine.progress.back(), 1.0);
    // A step asked for one shot does at most one part of the search: a few traces, one probe of the grid, or
    // one candidate shot with its look ahead (about the grid's size), never a whole position's expansion.
    EXPECT_LE(fine.mostInAStep, kMostInAStep) << "of " << fine.result.work;
    EXPECT_GT(whole.result.branchingWins, 0);
    EXPECT_LE(whole.result.branchingWins, whole.result.branchingTotal);
    EXPECT_GT(whole.result.share(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Levels, SolverRunSlices, ::testing::Values(1, 5, 15),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return "level" + std::to_string(i.param);
                         });

// One set of workers lent to several runs at once, as bg_solver lends it to the levels it searches side by
// side: each run comes to the answer, the figure and the work it comes to alone on one thread. An arcade
// level with more seeds than workers (played side by side), a puzzle with fire in the book (21), one with a
// laser (15).
TEST(SolverRunWorkers, RunsSharingOneSetGetTheAnswerEachGetsAlone) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser build has no threads";
#endif
    const int levels[] = {1, 15, 21};
    auto options = [] {
        RunOptions o;
        o.arcadeSeeds = 5;
        o.maxSeeds = 6;
        return o;
    };
    RunResult alone[3], shared[3];
    for (int k = 0; k < 3; ++k) {
        SolverRun run(levelText(levels[k]), options());
        alone[k] = run.finish();
    }
    const auto workers = std::make_shared<Workers>(3);
    std::vector<std::thread> runs;
    for (int k = 0; k < 3; ++k)
        runs.emplace_back([&, k] {
            RunOptions o = options();
            o.workers = workers;
            SolverRun run(levelText(levels[k]), o);
            shared[k] = run.finish();
        });
    for (auto& t : runs)
        t.join();
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE("level " + std::to_string(levels[k]));
        EXPECT_TRUE(alone[k].winnable) << alone[k].note;
        EXPECT_EQ(shared[k].winnable, alone[k].winnable);
        EXPECT_EQ(lineText(shared[k].line), lineText(alone[k].line));
        EXPECT_EQ(shared[k].seed, alone[k].seed);
        EXPECT_EQ(shared[k].branchingWins, alone[k].branchingWins);
        EXPECT_EQ(shared[k].seedShots, alone[k].seedShots);
        EXPECT_EQ(shared[k].work, alone[k].work);
    }
    EXPECT_EQ(alone[0].seedShots.size(), 5u);
}

// Jobs handed in from several threads at once, and from inside each other's items: every item runs once.
TEST(SolverRunWorkers, RunEveryItemOnceHoweverTheJobsNest) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser build has no threads";
#endif
    Workers workers(3);
    std::vector<std::thread> callers;
    std::vector<std::vector<int>> counts(4, std::vector<int>(40 * 25, 0));
    for (int c = 0; c < 4; ++c)
        callers.emplace_back([&, c] {
            workers.run(40, [&](std::size_t i) {
                workers.run(25, [&](std::size_t j) { counts[std::size_t(c)][i * 25 + j] += 1; });
            });
        });
    for (auto& t : callers)
        t.join();
    for (const auto& cs : counts)
        for (int n : cs)
            ASSERT_EQ(n, 1);
}

TEST(SolverRun, ACancelEndsTheRunWithoutAnAnswer) {
    SolverRun run(levelText(9), small());
    run.step(100);
    ASSERT_FALSE(run.done());
    const double before = run.progress();
    run.cancel();
    EXPECT_TRUE(run.done());
    EXPECT_TRUE(run.result().finished);
    EXPECT_TRUE(run.result().cancelled);
    EXPECT_FALSE(run.result().winnable);
    EXPECT_TRUE(run.step(100)) << "a cancelled run stays done";
    EXPECT_GE(run.progress(), before);
}

TEST(SolverRun, ADocumentItCannotReadEndsAtOnceSayingWhy) {
    const struct {
        const char* xml;
        const char* says;
    } cases[] = {
        {"<level><ball type=\"ball1\" xPos=\"1\" yPos=\"1\"/>", "not a readable level file"},
        {"<level><config levleType=\"maze\"/></level>", "no level type"},
        {"<level><config levleType=\"puzzle1\"/><ball type=\"ball1\" xPos=\"1\" yPos=\"1\"/></level>",
         "no ball"},
    };
    for (const auto& c : cases) {
        SolverRun run(c.xml);
        EXPECT_TRUE(run.done()) << c.xml;
        EXPECT_FALSE(run.result().winnable);
        EXPECT_NE(run.result().note.find(c.says), std::string::npos) << run.result().note;
        EXPECT_EQ(run.progress(), 1.0);
    }
}

TEST(SolverRun, ALevelNoLineCanWinIsFoundUnwinnableOnTheModel) {
    // Three balls of one colour and a book of one ball of another: nothing can ever burst.
    const std::string xml =
        "<level><config levleType=\"puzzle1\"/>"
        "<ball type=\"ball1\" xPos=\"4\" yPos=\"1\"/><ball type=\"ball1\" xPos=\"5\" yPos=\"1\"/>"
        "<ball type=\"ball1\" xPos=\"6\" yPos=\"1\"/>"
        "<inventarBall type=\"ball2\" ammount=\"1\"/></level>";
    SolverRun run(xml);
    const RunResult& r = run.finish();
    EXPECT_TRUE(r.finished);
    EXPECT_FALSE(r.winnable);
    EXPECT_EQ(r.note, "no winning line found");
    EXPECT_EQ(run.progress(), 1.0);
}

} // namespace
} // namespace bg::solver

namespace bg::solver {
namespace {

// A position takes over the traces of the one before that pass none of the balls the shot changed: traced
// again on the board they stand on, every one comes out the same, bit for bit.
class InheritedTraces : public ::testing::TestWithParam<int> {};

TEST_P(InheritedTraces, AreTheTracesOfTheBoardTheyStandOn) {
    RunOptions o;
    o.branching = false;
    o.arcadeSeeds = 1;
    o.maxSeeds = 1;
    o.arcadeMaxShots = 60;
    o.checkTraces = true;
    SolverRun run(levelText(GetParam()), o);
    const RunResult& r = run.finish();
    EXPECT_GT(r.tracesChecked, 1000);
    EXPECT_EQ(r.traceMismatches, 0) << "of " << r.tracesChecked;
}

// Arcade boards with new rows (1, 36), specials of every kind the traces treat apart: sinks (41, 45), wooden
// blocks that mirror the shot (13, 27), burning balls and water (25), fire (21, 49), chameleons (29).
INSTANTIATE_TEST_SUITE_P(Levels, InheritedTraces, ::testing::Values(1, 13, 21, 25, 27, 29, 36, 41, 45, 49),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return "level" + std::to_string(i.param);
                         });

} // namespace
} // namespace bg::solver

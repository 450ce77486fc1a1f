// solver_test.cpp -- lines found on the board model win in the real headless game: puzzle levels of each
// kind of goal and special shot, and an arcade level's greedy bot; and a level no line can win is reported
// unsolved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "solver.hpp"
#include "tree_paths.hpp"

namespace bg::levels {
namespace {

LevelContext contextOf(int level, const std::string& file = "") {
    LevelContext ctx;
    ctx.level = level;
    ctx.file = file.empty() ? bg::sourceTree() + "/data/levels/level" + std::to_string(level) + ".xml" : file;
    ctx.desc = readLevelFile(ctx.file);
    ctx.firstPlay = ctx.desc.type == LevelType::Arcade && ctx.desc.scoresRequired > 0;
    return ctx;
}

SolverOptions quick() {
    SolverOptions o;
    o.branching = false;
    o.arcadeSeeds = 1;
    o.maxSeeds = 3;
    return o;
}

// Clear the board (3), cover the holders (5), a chameleon (13), a laser (15), a fireball (17), a water laser
// among burning balls (25).
class SolvedOnTheModel : public ::testing::TestWithParam<int> {};

TEST_P(SolvedOnTheModel, TheLineWinsInTheRealGame) {
    const LevelContext ctx = contextOf(GetParam());
    ASSERT_TRUE(ctx.desc.read) << ctx.file;
    const SolveReport r = solveLevel(ctx, quick());
    ASSERT_TRUE(r.won) << "level " << ctx.level << ": " << r.note;
    // playLine has played the line through the real game and recorded it; a replay of the record wins too.
    EXPECT_TRUE(r.fast.won);
    EXPECT_EQ(r.fast.stars, 3);
    const PlayResult again = replayActions(ctx, r.fast.actions);
    EXPECT_TRUE(again.won) << "level " << ctx.level;
    EXPECT_EQ(again.shots, r.shots);
}

INSTANTIATE_TEST_SUITE_P(Levels, SolvedOnTheModel, ::testing::Values(3, 5, 13, 15, 17, 25),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return "level" + std::to_string(i.param);
                         });

TEST(Solver, AnArcadeLevelIsWonByTheGreedyBot) {
    const LevelContext ctx = contextOf(1);
    const SolveReport r = solveLevel(ctx, quick());
    ASSERT_TRUE(r.won) << r.note;
    EXPECT_TRUE(r.fast.won);
    EXPECT_GT(r.shots, 0);
}

TEST(Solver, ALevelNoLineCanWinIsReportedUnsolved) {
    // Level 3 with a book of one ball: ten balls on the board, and one shot cannot take them all.
    std::ifstream in(bg::sourceTree() + "/data/levels/level3.xml");
    std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto first = xml.find("  <inventarBall");
    const auto end = xml.rfind("</level>");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    xml.replace(first, end - first, "  <inventarBall type=\"ball5\" ammount=\"1\"/>\n");
    const auto file = std::filesystem::temp_directory_path() / "bg_solver_unwinnable_level3.xml";
    std::ofstream(file) << xml;
    SolverOptions o = quick();
    o.maxShots = 4;
    const SolveReport r = solveLevel(contextOf(3, file.string()), o);
    EXPECT_FALSE(r.won);
    std::filesystem::remove(file);
}

} // namespace
} // namespace bg::levels

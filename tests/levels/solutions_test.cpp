// Every level's solution replays through the real headless game (simulated clocks) to a win: three stars
// as written, the fastest line, and at least two at a human pace. A level edited so that its line no
// longer wins is caught.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "app/scenario.hpp"
#include "pace.hpp"
#include "play/level_count.hpp"
#include "play/main_project.hpp"
#include "tree_paths.hpp"

using namespace bg;

namespace {

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string solutionPath(int level) {
    return bg::sourceTree() + "/data/solutions/level" + std::to_string(level) + ".json";
}

struct Replay {
    bool ran = false;
    std::string state;
    int stars = 0;
    float seconds = 0;
};

// Runs a scenario; the stars are the game's rating, or, for a win the game does not rate (a level won by
// its score target), what the stars table gives for the time it took.
Replay replay(const nlohmann::json& scenario, int level) {
    Replay r;
    std::string error;
    auto s = parseScenario(scenario.dump(), bg::sourceTree() + "/data/solutions", error);
    EXPECT_TRUE(s) << error;
    if (!s) return r;
    const auto out = runScenario(*s, error);
    EXPECT_EQ(error, "");
    r.ran = true;
    r.state = out.value("state", std::string());
    r.seconds = out["time"]["game"].get<float>() - out["time"]["startsCurrentTiming"].get<float>();
    bool rated = false;
    for (const auto& l : out["log"])
        if (l.get<std::string>().rfind("secondsToFinish", 0) == 0) rated = true;
    r.stars = rated ? out["gotStars"].get<int>() : MainProject::starsFor(level, r.seconds);
    return r;
}

nlohmann::json solution(int level) {
    const auto j = nlohmann::json::parse(readText(solutionPath(level)), nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << solutionPath(level) << " is not JSON";
    return j;
}

class EverySolution : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(EverySolution, WinsWithThreeStarsAsWrittenAndTwoAtAHumanPace) {
    const int level = GetParam();
    ASSERT_TRUE(std::filesystem::exists(solutionPath(level))) << "level " << level << " has no solution";
    const nlohmann::json fast = solution(level);
    ASSERT_EQ(fast["level"], level);
    EXPECT_EQ(fast["stage_height"], 1024) << "solutions are played at the stage height 1024";
    EXPECT_FALSE(fast.contains("level_file")) << "a solution plays the level's own file";

    const Replay a = replay(fast, level);
    ASSERT_TRUE(a.ran);
    EXPECT_EQ(a.state, "won") << "level " << level << " (fastest line)";
    EXPECT_EQ(a.stars, 3) << "level " << level << ": the fastest line took " << a.seconds << " s";

    nlohmann::json human = fast;
    human["actions"] = levels::humanPaced(fast["actions"]);
    const Replay b = replay(human, level);
    ASSERT_TRUE(b.ran);
    EXPECT_EQ(b.state, "won") << "level " << level << " (human pace)";
    EXPECT_GE(b.stars, 2) << "level " << level << ": at a human pace it took " << b.seconds << " s";
    EXPECT_GT(b.seconds, a.seconds) << "the human pace is slower";
}

INSTANTIATE_TEST_SUITE_P(Levels, EverySolution, ::testing::Range(1, LEVEL_COUNT + 1),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return "level" + std::to_string(i.param);
                         });

TEST(BrokenLevel, ALevelThatCanNoLongerBeWonFailsItsReplay) {
    // Copies of puzzle levels with one edit that no line can undo: a ball of a colour the stock never
    // gives, where nothing can make it fall (in the top row, under stone), or a ring of such a colour.
    const struct {
        int level;
        const char* edit;
    } cases[] = {
        {3, R"(<ball type="ball6" xPos="5" yPos="1"/>)"},
        {5, R"(<holder type="ball6" xPos="9" yPos="1"/>)"},
        {13, R"(<ball type="ball6" xPos="6" yPos="2"/>)"},
    };
    const auto dir = std::filesystem::temp_directory_path() / ("bg_broken_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const auto& c : cases) {
        const nlohmann::json fast = solution(c.level);
        ASSERT_FALSE(fast.is_discarded());
        // The intact level wins: the edit is what breaks it.
        ASSERT_EQ(replay(fast, c.level).state, "won") << "level " << c.level;

        std::string xml =
            readText(bg::sourceTree() + "/data/levels/level" + std::to_string(c.level) + ".xml");
        const auto end = xml.rfind("</level>");
        ASSERT_NE(end, std::string::npos);
        xml.insert(end, std::string("  ") + c.edit + "\n");
        const auto file = dir / ("level" + std::to_string(c.level) + ".xml");
        std::ofstream(file) << xml;

        nlohmann::json broken = fast;
        broken["level_file"] = file.string();
        const Replay r = replay(broken, c.level);
        ASSERT_TRUE(r.ran);
        EXPECT_NE(r.state, "won") << "level " << c.level << " with " << c.edit << " still replays to a win";
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

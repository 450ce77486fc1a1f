/*
 * Checks the scenario runner from JSON text to result JSON. parseScenario either returns a
 * scenario or returns nothing and fills the error string; runScenario then plays the scenario and
 * returns the board, clocks, log and saved prefs that the tests compare. Some tests set the seed
 * or the data folder on the parsed scenario, which has to happen between the two calls. The
 * malformed and edge-of-range cases stop after parsing and are not played.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/scenario.hpp"
#include "tree_paths.hpp"

using namespace bg;

namespace {
// A file that cannot be opened leaves the text empty, which is not valid JSON, so a missing
// scenario shows up as a parse error and a null result.
nlohmann::json runFile(const std::string& name) {
    const std::string dir = bg::testDataFolder() + "/scenarios";
    std::ifstream in(dir + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto s = parseScenario(text.str(), dir, error);
    EXPECT_TRUE(s) << error;
    if (!s) return {};
    auto out = runScenario(*s, error);
    EXPECT_EQ(error, "");
    return out;
}
} // namespace

TEST(Scenario, ResultShowsTheBoardOnTheLatticeOfTheStage) {
    auto r = runFile("lattice.json");
    const float H = 1200;
    ASSERT_EQ(r["balls"].size(), 3u);
    // Columns are 79 apart and start at 66; the second row is shifted 40 to the right and lies
    // 67.54 lower. So 106 is 66 + 40, 133.54 is 66 + 67.54, and 698 is the ninth column, 66 + 8 *
    // 79. The holder at 145 is in the second column.
    EXPECT_EQ(r["balls"][0]["x"], 66);
    EXPECT_EQ(r["balls"][0]["y"].get<float>(), H - 66);
    EXPECT_EQ(r["balls"][1]["x"], 106);
    EXPECT_FLOAT_EQ(r["balls"][1]["y"].get<float>(), H - 133.54091f);
    EXPECT_EQ(r["balls"][2]["x"], 698);
    EXPECT_EQ(r["holders"][0]["x"], 145);
    EXPECT_EQ(r["holders"][0]["kind"], "ball4");
    EXPECT_EQ(r["levelType"], "puzzle2");
    EXPECT_EQ(r["levelSelected"], 4);
    EXPECT_EQ(r["scene"], 1);
    EXPECT_EQ(r["state"], "playing");
    EXPECT_EQ(r["counter"], 2000);
    EXPECT_EQ(r["log"][0], "Start THE LEVEL");
}

TEST(Scenario, ArcadeBoardIsFiftyOneWhateverTheSeedAndTheSameForOneSeed) {
    const std::string dir = bg::testDataFolder() + "/scenarios";
    auto run = [&](unsigned seed) {
        std::string error;
        auto s = parseScenario(R"({"level": 2})", dir, error);
        s->seed = seed;
        return runScenario(*s, error);
    };
    // Equal seeds must give the same balls in every reported field, and another seed a different
    // board, which rules out a generator that ignores the seed.
    auto a = run(5), b = run(5), c = run(6);
    EXPECT_EQ(a["balls"], b["balls"]);
    EXPECT_NE(a["balls"], c["balls"]);
    for (auto* r : {&a, &c}) {
        int generated = 0;
        for (auto& ball : (*r)["balls"])
            if (ball["name"].get<std::string>().rfind("ball_", 0) == 0) ++generated;
        EXPECT_EQ(generated, 51);
        EXPECT_EQ((*r)["levelType"], "arcade");
        EXPECT_FALSE((*r)["ballShoot"].is_null());
    }
}

TEST(Scenario, MalformedScenariosAreNamed) {
    struct Case {
        const char* text;
        const char* part;
    };
    // part is a piece of the expected message, so a case also fails when its text is refused for
    // the wrong reason. 4294967303 is 2^32 + 7: cut to 32 bits it would become 7 and pass for an
    // ordinary level.
    const std::vector<Case> cases = {
        {"[1]", "JSON object"},
        {"{", "not valid JSON"},
        {R"({"seed": 1})", "\"level\""},
        {R"({"level": 1, "actions": [{"fly": 1}]})", "no known verb"},
        {R"({"level": 1, "actions": [{"down": [1]}]})", "point"},
        {R"({"level": 1, "actions": [{"wait": -1}]})", "seconds"},
        {R"({"level": 1, "actions": [{"until": "later"}]})", "ready, won, lost"},
        {R"({"level": 1, "actions": [{"key": "home"}]})", "back"},
        {R"({"level": 1, "start_scene": 9})", "build index"},
        {R"({"level": 1, "statics": {"gotScores": "x"}})", "whole number"},
        {R"({"level": 1, "prefs": {"levelsLoaded": 1.5}})", "whole number"},
        {R"({"level": 1, "inspect": "Score"})", "list"},
        // Numbers past what the game keeps were cut down to others, or were undefined as floats.
        {R"({"level": 4294967303})", "\"level\""},
        {R"({"level": -2147483649})", "\"level\""},
        {R"({"level": 1, "seed": 4294967296})", "seed"},
        {R"({"level": 1, "start_scene": 4294967297})", "build index"},
        {R"({"level": 1, "statics": {"gotScores": 2147483648}})", "whole number"},
        {R"({"level": 1, "prefs": {"levelsLoaded": 9223372036854775807}})", "whole number"},
        {R"({"level": 1, "actions": [{"down": [1e39, 500]}]})", "point"},
        {R"({"level": 1, "actions": [{"shoot": [384, -1e300]}]})", "point"},
        {R"({"level": 1, "actions": [{"until": "won", "timeout": 1e300}]})", "timeout"},
        {R"({"level": 1, "actions": [{"until": "won", "timeout": 36000.5}]})", "timeout"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseScenario(c.text, ".", error)) << c.text;
        EXPECT_NE(error.find(c.part), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(Scenario, NumbersAtTheEdgesOfTheirRangeAreReadAsWritten) {
    std::string error;
    auto s = parseScenario(R"({"level": 2147483647, "seed": 4294967295, "statics": {"gotScores": -2147483648},
        "prefs": {"levelsLoaded": 2147483647},
        "actions": [{"down": [3.4e38, -3.4e38]}, {"until": "ready", "timeout": 36000}]})",
                           ".", error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->level, 2147483647);
    EXPECT_EQ(s->seed, 4294967295u);
    // Written as a difference because 2147483648 does not fit a 32-bit int, so the negated literal
    // would have a wider type.
    EXPECT_EQ(s->gotScores, -2147483647 - 1);
    EXPECT_EQ(s->prefs["levelsLoaded"], 2147483647);
    ASSERT_EQ(s->actions.size(), 2u);
    EXPECT_EQ(s->actions[1]["timeout"], 36000);
}

TEST(Scenario, InspectAndWaitAdvanceTheClocks) {
    std::string error;
    auto s = parseScenario(
        R"({"level": 1, "actions": [{"wait": 1.5}, {"frames": 3}], "inspect": ["Score", "pause*", "nothing"]})",
        ".", error);
    ASSERT_TRUE(s) << error;
    auto r = runScenario(*s, error);
    // One frame of 1/30 s for the start, 1.5 s of waiting and three frames (0.1 s) make 1.633 s.
    EXPECT_NEAR(r["time"]["game"].get<double>(), 1.0 / 30 + 1.5 + 0.1, 1e-4);
    EXPECT_EQ(r["time"]["game"], r["time"]["real"]);
    EXPECT_EQ(r["objects"]["Score"]["text"], "0");
    EXPECT_TRUE(r["objects"].contains("pauseBtn"));
    EXPECT_TRUE(r["objects"].contains("pauseTitle"));
    EXPECT_FALSE(r["objects"]["nothing"]["exists"]);
}

TEST(Scenario, PrefsPresetIsSavedAndReported) {
    // The process id keeps parallel runs apart, and clearing the folder first ensures that the
    // saved file found later was written by this test.
    const auto dir = std::filesystem::temp_directory_path() / ("bg_scn_prefs_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string error;
    auto s = parseScenario(R"({"level": 1, "prefs": {"levelsLoaded": 9, "stars3": 2}})", ".", error);
    ASSERT_TRUE(s) << error;
    s->dataDir = dir.string();
    auto r = runScenario(*s, error);
    EXPECT_EQ(r["prefs"]["levelsLoaded"], 9);
    EXPECT_EQ(r["prefs"]["stars3"], 2);
    EXPECT_TRUE(std::filesystem::exists(dir / "SecuredPlayerPrefs.json"));
    // A second run on the same folder finds them saved.
    auto again = parseScenario(R"({"level": 1})", ".", error);
    // This scenario sets no prefs of its own, so the 9 can come only from the file that the first
    // run left in the folder.
    again->dataDir = dir.string();
    auto r2 = runScenario(*again, error);
    EXPECT_EQ(r2["prefs"]["levelsLoaded"], 9);
    std::filesystem::remove_all(dir);
}

// Goldens of play. Every solution's replay and the soak's first 2,000 shots are written down shot by shot
// (the board's hash, the score, what the last removal took, the kinds coming next) and compared with the
// files under tests/data/golden: a change in how the game is built must not change what a player sees.
// After a deliberate change of the rules or the levels, BG_UPDATE_GOLDENS=1 writes the files afresh.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenario.hpp"
#include "golden/shot_record.hpp"
#include "play/level_count.hpp"
#include "soak/driver.hpp"
#include "soak/soak.hpp"
#include "tree_paths.hpp"

using namespace bg;

namespace {

const std::string kGoldenDir = bg::testDataFolder() + "/golden";

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool updating() {
    const char* v = std::getenv("BG_UPDATE_GOLDENS");
    return v && std::string(v) == "1";
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

// Compares `got` with the golden file `name` (or writes it when updating); names the first line that differs.
void matchGolden(const std::string& name, const std::string& got) {
    const std::string path = kGoldenDir + "/" + name;
    if (updating()) {
        std::ofstream(path, std::ios::binary) << got;
        return;
    }
    const std::string want = readText(path);
    ASSERT_FALSE(want.empty()) << path << " is missing: run with BG_UPDATE_GOLDENS=1 to write it";
    if (want == got) return;
    const auto a = linesOf(want), b = linesOf(got);
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    ADD_FAILURE() << name << " differs from line " << i + 1
                  << ":\n  golden: " << (i < a.size() ? a[i] : "(end)")
                  << "\n  now:    " << (i < b.size() ? b[i] : "(end)");
}

std::string replayRecord(int level) {
    const std::string dir = bg::sourceTree() + "/data/solutions";
    const std::string file = dir + "/level" + std::to_string(level) + ".json";
    std::string error;
    auto s = parseScenario(readText(file), dir, error);
    EXPECT_TRUE(s) << file << ": " << error;
    if (!s) return {};
    std::string out;
    int shot = 0;
    const auto result = runScenario(*s, error, [&](Engine& engine) {
        out += "shot " + std::to_string(++shot) + ": " + golden::shotRecord(engine) + "\n";
    });
    EXPECT_EQ(error, "");
    const auto& state = result["state"];
    out += "end " + (state.is_string() ? state.get<std::string>() : std::string("none")) + " stars " +
           std::to_string(result.value("gotStars", 0)) + " score " +
           std::to_string(result.value("gotScores", 0)) + "\n";
    return out;
}

class SolutionGolden : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(SolutionGolden, ReplaysShotByShotAsRecorded) {
    const int level = GetParam();
    matchGolden("level" + std::to_string(level) + ".txt", replayRecord(level));
}

INSTANTIATE_TEST_SUITE_P(Levels, SolutionGolden, ::testing::Range(1, LEVEL_COUNT + 1),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return "level" + std::to_string(i.param);
                         });

TEST(SoakGolden, TheFirstTwoThousandShotsPlayAsRecorded) {
    soak::SoakOptions options;
    options.levels = soak::levelFilesIn(bg::sourceTree() + "/data/levels");
    ASSERT_EQ(options.levels.size(), 54u);
    options.shots = 2000;
    options.seed = 1;
    std::string out;
    long long shots = 0;
    options.afterShot = [&](soak::Driver& d, int run) {
        out += "run " + std::to_string(run) + " shot " + std::to_string(++shots) + ": " +
               golden::shotRecord(d.engine) + "\n";
    };
    std::ostringstream log;
    const soak::SoakSummary summary = soak::runSoak(options, log);
    EXPECT_EQ(summary.shots, 2000);
    out += "shots " + std::to_string(summary.shots) + " frames " + std::to_string(summary.frames) + " runs " +
           std::to_string(summary.runs.size()) + "\n";
    matchGolden("soak.txt", out);
}

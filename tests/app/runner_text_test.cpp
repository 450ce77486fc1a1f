// The runner's report and the log are text: bytes that are not UTF-8 (a damaged save, a level's raw
// attribute, a kind name) arrive replaced, and never stop the report.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/scenario.hpp"
#include "base/log.hpp"
#include "base/utf8.hpp"

using namespace bg;

namespace {

struct Folder {
    std::filesystem::path path;
    Folder() {
        static int n = 0;
        path = std::filesystem::temp_directory_path() /
               ("bg-runner-text-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        std::filesystem::create_directories(path);
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path / name, std::ios::binary) << bytes;
        return (path / name).string();
    }
};

bool isValidUtf8(const std::string& s) {
    return validUtf8(s) == s;
}

} // namespace

TEST(RunnerText, BytesThatAreNotTextReachTheReportReplaced) {
    // Where the bytes stand in the level: a kind, a raw attribute the reader quotes, a config value.
    const struct {
        const char* what;
        std::string level;
    } cases[] = {
        {"a kind", "<level><config levleType=\"arcade\" useBalls=\"ball1,ball\xff\" scoresRequired=\"0\" "
                   "shootsIntervalRowsPopup=\"0\"/><ball type=\"ball\xff\xfe\" xPos=\"1\" yPos=\"1\"/>"
                   "<ball type=\"ball1\" xPos=\"2\" yPos=\"1\"/></level>"},
        {"a raw attribute",
         "<level><config levleType=\"puzzle1\"/><ball type=\"ball1\" xPos=\"\xc3(\" yPos=\"1\"/>"
         "</level>"},
        {"a cut sequence", "<level><config levleType=\"puzzle1\"/><ball type=\"ball2\xe2\x82\" xPos=\"1\" "
                           "yPos=\"1\"/></level>"},
        {"the level type", "<level><config levleType=\"arc\xed\xa0\x80ade\"/></level>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Folder f;
        f.write("bad.xml", c.level);
        const std::string scenario =
            f.write("s.json", R"({"level": 9, "level_file": "bad.xml", "replay": true, "inspect": ["ball*"],
                         "actions": [{"wait": 0.5}]})");
        testing::internal::CaptureStdout();
        const int status = runScenarioFile(scenario, std::nullopt, (f.path / "data").string());
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, 0);
        ASSERT_TRUE(isValidUtf8(out));
        const auto r = nlohmann::json::parse(out, nullptr, false);
        ASSERT_FALSE(r.is_discarded()) << out;
        // The bytes did reach the report, as replacement characters.
        EXPECT_NE(out.find("\xef\xbf\xbd"), std::string::npos) << out;
    }
}

TEST(RunnerText, TheWindowsEchoAndTheLogSayTheSame) {
    const std::string raw = "a kind \xff named \xc0\xaf and \xe2\x82";
    clearLog();
    setLogEcho(true);
    testing::internal::CaptureStderr();
    debugLog(raw);
    const std::string echoed = testing::internal::GetCapturedStderr();
    setLogEcho(false);
    ASSERT_EQ(logLines().size(), 1u);
    const std::string kept = logLines()[0].text;
    EXPECT_TRUE(isValidUtf8(kept));
    EXPECT_EQ(echoed, kept + "\n");
    EXPECT_EQ(kept, "a kind \xef\xbf\xbd named \xef\xbf\xbd\xef\xbf\xbd and \xef\xbf\xbd\xef\xbf\xbd");
    // The runner's report of the same line is the same text.
    const auto report = nlohmann::json::parse(resultText({{"log", {raw}}}));
    EXPECT_EQ(report["log"][0], kept);
    clearLog();
}

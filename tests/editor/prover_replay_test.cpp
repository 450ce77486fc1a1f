// The line the prover answers for a draft built in the editor wins when the scenario runner plays it back in
// the real game, on the level file the editor writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/scenario.hpp"
#include "editor/draft_xml.hpp"
#include "prover_drafts.hpp"

using namespace bg::editor;

TEST(ProverReplay, ADraftBuiltInTheEditorIsProvenAndItsLineWinsInTheGame) {
    const LevelDraft d = builtInTheEditor();
    const ProofAnswer a = proveNow(d);
    ASSERT_EQ(int(a.status), int(ProofAnswer::Status::Winnable)) << a.message;
    EXPECT_EQ(a.shots.size(), 2u);
    EXPECT_EQ(a.queue.size(), 2u);
    EXPECT_GT(a.firstAimTotal, 0);
    EXPECT_GE(a.winShare, 0);
    EXPECT_LE(a.winShare, 100);
    ASSERT_FALSE(a.scenario.empty());

    // Played back through the scenario runner, on the level file the editor writes.
    // A folder of this run's own: other test processes (another tree's run beside this one) play back theirs.
    std::string made = (std::filesystem::temp_directory_path() / "bg-prover-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(made.data()), nullptr);
    const std::filesystem::path dir = made;
    {
        std::ofstream out(dir / "mine.xml", std::ios::binary);
        out << toXml(d);
    }
    auto scen = nlohmann::json::parse(a.scenario);
    scen["level_file"] = "mine.xml";
    std::string error;
    const auto s = bg::parseScenario(scen.dump(), dir.string(), error);
    ASSERT_TRUE(s) << error;
    const auto result = bg::runScenario(*s, error);
    EXPECT_EQ(result["state"], "won") << error;
    std::filesystem::remove_all(dir);
}

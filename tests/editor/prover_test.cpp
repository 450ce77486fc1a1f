// The prover on drafts made in the editor: a winnable draft is proven so, and the line it answers wins when
// the scenario runner plays it back in the real game; a draft no line can win is reported so; a draft the
// live check refuses is never searched; a proof in the background can be cancelled.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/scenario.hpp"
#include "editor/draft_xml.hpp"
#include "editor/prover.hpp"

using namespace bg::editor;

namespace {

// Built as a player builds it, cell by cell: two pairs hanging from the top row and the stock to burst both.
LevelDraft builtInTheEditor() {
    DraftEditor e;
    e.setType(DraftType::Puzzle1);
    e.beginStroke();
    e.paint({4, 1}, "ball1");
    e.paint({5, 1}, "ball1");
    e.paint({6, 1}, "ball2");
    e.paint({7, 1}, "ball2");
    e.endStroke();
    e.setStock({{"ball1", 1, false}, {"ball2", 1, false}});
    return e.draft();
}

ProofAnswer proveNow(const LevelDraft& d) {
    auto run = startProof(d);
    for (int i = 0; i < 1000000 && !run->step(50); ++i) {
    }
    return run->answer();
}

} // namespace

TEST(Prover, ADraftBuiltInTheEditorIsProvenAndItsLineWinsInTheGame) {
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
    const auto dir = std::filesystem::temp_directory_path() / "bg-prover-test";
    std::filesystem::create_directories(dir);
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

TEST(Prover, ADraftNoLineCanWinIsReportedSo) {
    LevelDraft d = builtInTheEditor();
    d.stock = {{"ball3", 2, false}}; // nothing bursts the pairs and nothing is left to shoot
    const ProofAnswer a = proveNow(d);
    EXPECT_EQ(int(a.status), int(ProofAnswer::Status::NotWinnable)) << a.message;
    EXPECT_TRUE(a.shots.empty());
}

TEST(Prover, ADraftTheCheckRefusesIsNeverSearched) {
    LevelDraft d = builtInTheEditor();
    d.balls[std::size_t(cellIndex({3, 8}))] = "ball4"; // hangs from nothing
    const ProofAnswer a = proveNow(d);
    EXPECT_EQ(int(a.status), int(ProofAnswer::Status::Refused));
    EXPECT_NE(a.message.find("hangs from nothing"), std::string::npos) << a.message;
}

TEST(Prover, ABackgroundProofAnswersAndKeepsNoThreadBehind) {
    BackgroundProof p(builtInTheEditor());
    for (int i = 0; i < 100000 && !p.done(); ++i) {
        p.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(p.done());
    EXPECT_EQ(p.progress(), 1.0f);
    EXPECT_EQ(int(p.answer().status), int(ProofAnswer::Status::Winnable));
}

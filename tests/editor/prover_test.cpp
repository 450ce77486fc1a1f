// The prover on drafts made in the editor: a winnable draft is proven so, with its line; a draft no line can
// win is reported so; a draft the live check refuses is never searched; a proof in the background answers,
// in slices of the frames where there are no threads (the browser) and on a thread of its own elsewhere.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "editor/prover.hpp"
#include "prover_drafts.hpp"

using namespace bg::editor;
using bg::LevelType;

TEST(Prover, ADraftBuiltInTheEditorIsProvenWinnableWithItsLine) {
    const ProofAnswer a = proveNow(builtInTheEditor());
    ASSERT_EQ(int(a.status), int(ProofAnswer::Status::Winnable)) << a.message;
    EXPECT_EQ(a.shots.size(), 2u);
    EXPECT_EQ(a.queue.size(), 2u);
    EXPECT_GT(a.firstAimTotal, 0);
    EXPECT_GE(a.winShare, 0);
    EXPECT_LE(a.winShare, 100);
    EXPECT_FALSE(a.scenario.empty());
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

TEST(Prover, AnArcadeDraftIsProvenWithTheShotsOfTheBotsGame) {
    DraftEditor e;
    e.setType(LevelType::Arcade);
    ArcadeSettings a;
    a.deal = {"ball1", "ball2", "ball3"};
    e.setArcade(a);
    e.paint({4, 7}, "ball1");
    ProverOptions o;
    o.arcadeSeeds = 1;
    o.maxSeeds = 3;
    auto run = startProof(e.draft(), o);
    while (!run->step(50)) {
    }
    const ProofAnswer answer = run->answer();
    ASSERT_EQ(int(answer.status), int(ProofAnswer::Status::Winnable)) << answer.message;
    EXPECT_GT(answer.shots.size(), 0u);
    EXPECT_EQ(answer.firstAimTotal, 1);
}

// The work is counted in shots tried: the thinnest slices give the answer one long run gives.
TEST(Prover, ThinSlicesGiveTheSameAnswerAsOneLongRun) {
    const LevelDraft d = builtInTheEditor();
    const ProofAnswer whole = proveNow(d);
    auto run = startProof(d);
    int slices = 0;
    float last = 0;
    while (!run->step(0)) {
        ++slices;
        EXPECT_GE(run->progress(), last); // it never goes back
        last = run->progress();
    }
    const ProofAnswer sliced = run->answer();
    EXPECT_GT(slices, 3);
    ASSERT_EQ(sliced.shots.size(), whole.shots.size());
    for (std::size_t i = 0; i < whole.shots.size(); ++i) {
        EXPECT_EQ(sliced.shots[i].aimX, whole.shots[i].aimX);
        EXPECT_EQ(sliced.shots[i].aimY, whole.shots[i].aimY);
    }
    EXPECT_EQ(sliced.firstAimWins, whole.firstAimWins);
    EXPECT_EQ(sliced.scenario, whole.scenario);
}

TEST(Prover, ACancelledProofAnswersCancelled) {
    auto run = startProof(builtInTheEditor());
    run->step(0);
    run->cancel();
    for (int i = 0; i < 1000 && !run->step(0); ++i) {
    }
    ASSERT_TRUE(run->done());
    EXPECT_EQ(int(run->answer().status), int(ProofAnswer::Status::Cancelled));
}

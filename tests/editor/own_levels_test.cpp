// The player's own levels on disk: kept across a restart with their proofs and best results, at most 30,
// every write atomic (a failed or interrupted write leaves the old list), a damaged file kept aside, and a
// proof that stands only for the draft it was made on, so an imported level is unproven until proven here.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "editor/draft_xml.hpp"
#include "editor/own_levels.hpp"
#include "editor/share_code.hpp"
#include "prefs/prefs_test_support.hpp"
#include "tree_paths.hpp"

using namespace bg::editor;
using bg::test::Fault;
using bg::test::FaultyFileSystem;
using bg::test::FsOp;
using bg::test::TempFolder;

namespace {

LevelDraft shippedDraft(int level) {
    std::ifstream in(bg::sourceTree() + "/data/levels/level" + std::to_string(level) + ".xml",
                     std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return fromXml(s.str()).draft;
}

Proof winnable(int shots) {
    Proof p;
    p.status = ProofStatus::Winnable;
    p.shots = shots;
    p.difficulty = 87;
    return p;
}

} // namespace

TEST(OwnLevels, KeptAcrossARestartWithProofAndBest) {
    TempFolder folder;
    std::string error;
    {
        OwnLevels own(bg::systemFileSystem(), folder.path());
        ASSERT_TRUE(own.load(error)) << error;
        EXPECT_TRUE(own.list().empty());
        ASSERT_TRUE(own.add("Tangle", shippedDraft(15), error)) << error;
        ASSERT_TRUE(own.add("Rings", shippedDraft(5), error)) << error;
        ASSERT_TRUE(own.setProof(0, shippedDraft(15), winnable(3), error)) << error;
        ASSERT_TRUE(own.recordResult(0, true, 1200, 2, error)) << error;
        ASSERT_TRUE(own.recordResult(0, false, 3000, 0, error)) << error; // a loss never beats a win
        ASSERT_TRUE(own.recordResult(0, true, 900, 3, error)) << error;
    }
    EXPECT_EQ(folder.names(), std::vector<std::string>{OwnLevels::FILE_NAME});
    OwnLevels again(bg::systemFileSystem(), folder.path());
    ASSERT_TRUE(again.load(error)) << error;
    ASSERT_EQ(again.list().size(), 2u);
    const OwnLevel& a = again.list()[0];
    EXPECT_EQ(a.name, "Tangle");
    EXPECT_EQ(toXml(a.draft), toXml(shippedDraft(15)));
    EXPECT_TRUE(a.proven());
    EXPECT_EQ(a.proof.status, ProofStatus::Winnable);
    EXPECT_EQ(a.proof.shots, 3);
    EXPECT_EQ(a.proof.difficulty, 87);
    EXPECT_TRUE(a.best.won);
    EXPECT_EQ(a.best.score, 1200);
    EXPECT_EQ(a.best.stars, 3);
    EXPECT_EQ(again.list()[1].name, "Rings");
    EXPECT_FALSE(again.list()[1].proven());
}

// The world a level plays in is kept with it; a file written before worlds were kept reads as it played then
// (the first world), and a world changed keeps the proof and the best, which are the board's.
TEST(OwnLevels, TheWorldIsKeptAndAnOlderFileReadsAsTheFirstWorld) {
    TempFolder folder;
    std::string error;
    const std::string level3 = toXml(shippedDraft(3));
    nlohmann::json older = {
        {"version", 1},
        {"levels",
         {{{"name", "Before"},
           {"level", level3},
           {"imported", false},
           {"proof", {{"status", "winnable"}, {"shots", 4}, {"difficulty", 20}, {"level", level3}}},
           {"best", {{"played", true}, {"won", true}, {"score", 700}, {"stars", 0}}}}}}};
    bg::test::writeBytes(folder.file(OwnLevels::FILE_NAME), older.dump(1));
    {
        OwnLevels own(bg::systemFileSystem(), folder.path());
        ASSERT_TRUE(own.load(error)) << error;
        ASSERT_EQ(own.list().size(), 1u);
        EXPECT_EQ(own.list()[0].name, "Before");
        EXPECT_EQ(own.list()[0].draft.world, 1);
        EXPECT_TRUE(own.list()[0].proven());
        LevelDraft lake = own.list()[0].draft;
        lake.world = 3;
        ASSERT_TRUE(own.update(0, lake, error)) << error;
        EXPECT_TRUE(own.list()[0].proven()) << "the same board in another world";
        EXPECT_EQ(own.list()[0].best.score, 700);
        LevelDraft night = shippedDraft(5);
        night.world = 6;
        ASSERT_TRUE(own.add("Night", night, error)) << error;
    }
    OwnLevels again(bg::systemFileSystem(), folder.path());
    ASSERT_TRUE(again.load(error)) << error;
    ASSERT_EQ(again.list().size(), 2u);
    EXPECT_EQ(again.list()[0].draft.world, 3);
    EXPECT_EQ(again.list()[1].draft.world, 6);
    // A world no game has reads as the first.
    auto j = nlohmann::json::parse(bg::test::readBytes(again.path()));
    j["levels"][1]["world"] = 9;
    bg::test::writeBytes(again.path(), j.dump());
    ASSERT_TRUE(again.load(error)) << error;
    EXPECT_EQ(again.list()[1].draft.world, 1);
}

TEST(OwnLevels, ThirtyAtMost) {
    TempFolder folder;
    OwnLevels own(bg::systemFileSystem(), folder.path());
    std::string error;
    for (std::size_t i = 0; i < kMaxOwnLevels; ++i)
        ASSERT_TRUE(own.add("Level " + std::to_string(i + 1), shippedDraft(3), error)) << error;
    EXPECT_FALSE(own.add("One too many", shippedDraft(3), error));
    EXPECT_NE(error.find("30"), std::string::npos) << error;
    EXPECT_EQ(own.list().size(), kMaxOwnLevels);
}

TEST(OwnLevels, AProofStandsOnlyForTheDraftItWasMadeOn) {
    TempFolder folder;
    OwnLevels own(bg::systemFileSystem(), folder.path());
    std::string error;
    ASSERT_TRUE(own.add("Mine", shippedDraft(15), error));
    ASSERT_TRUE(own.setProof(0, shippedDraft(15), winnable(3), error));
    ASSERT_TRUE(own.list()[0].proven());
    // A proof that comes back for an older draft is not taken.
    LevelDraft edited = shippedDraft(15);
    edited.balls[std::size_t(cellIndex({9, 1}))] = "ball3";
    ASSERT_TRUE(own.update(0, edited, error));
    EXPECT_FALSE(own.list()[0].proven());
    EXPECT_FALSE(own.setProof(0, shippedDraft(15), winnable(3), error));
    EXPECT_FALSE(own.list()[0].proven());

    // Shared and imported: unproven on this side, whatever it was on the other, until proven here.
    ASSERT_TRUE(own.importCode(encodeShareCode(shippedDraft(15)), error)) << error;
    const OwnLevel& imported = own.list().back();
    EXPECT_TRUE(imported.imported);
    EXPECT_FALSE(imported.proven());
    EXPECT_EQ(toXml(imported.draft), toXml(shippedDraft(15)));
    ASSERT_TRUE(own.setProof(own.list().size() - 1, imported.draft, winnable(3), error));
    EXPECT_TRUE(own.list().back().proven());

    // A bad code adds nothing and says why.
    const std::size_t before = own.list().size();
    EXPECT_FALSE(own.importCode("not-a-code", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(own.list().size(), before);
}

// A code opened again (the same link tapped twice, a code pasted twice, the player's own level shared and
// opened) shows the level the player holds already; only a level they do not hold is added. A copy they have
// edited since is theirs now: the code then brings the level as it was shared, once. Held across a restart.
TEST(OwnLevels, ACodeOpenedAgainShowsTheLevelHeldNotACopy) {
    TempFolder folder;
    std::string error;
    const std::string shared = encodeShareCode(shippedDraft(15));
    {
        OwnLevels own(bg::systemFileSystem(), folder.path());
        ASSERT_TRUE(own.load(error)) << error;
        ASSERT_TRUE(own.add("Mine", shippedDraft(5), error)) << error;
        ASSERT_TRUE(own.importCode(shared, error)) << error;
        ASSERT_TRUE(own.setProof(1, shippedDraft(15), winnable(3), error)) << error;
        ASSERT_TRUE(own.importCode(shared, error)) << error;
        EXPECT_EQ(own.list().size(), 2u) << "the same code twice";
        EXPECT_TRUE(own.list()[1].proven()) << "the level held keeps its proof";
        // The player's own level, shared and opened on the same side.
        ASSERT_TRUE(own.importCode(encodeShareCode(shippedDraft(5)), error)) << error;
        EXPECT_EQ(own.list().size(), 2u) << "their own level's code";
        EXPECT_FALSE(own.list()[0].imported);
    }
    OwnLevels own(bg::systemFileSystem(), folder.path());
    ASSERT_TRUE(own.load(error)) << error;
    ASSERT_TRUE(own.importCode(shared, error)) << error;
    EXPECT_EQ(own.list().size(), 2u) << "after a restart";
    // Edited since: the code brings the level as shared, once.
    LevelDraft edited = shippedDraft(15);
    edited.balls[std::size_t(cellIndex({9, 1}))] = "ball3";
    ASSERT_TRUE(own.update(1, edited, error)) << error;
    ASSERT_TRUE(own.importCode(shared, error)) << error;
    ASSERT_EQ(own.list().size(), 3u) << "an edited copy is not the level shared";
    EXPECT_EQ(toXml(own.list()[1].draft), toXml(edited)) << "the edited copy stays as it was left";
    EXPECT_EQ(toXml(own.list()[2].draft), toXml(shippedDraft(15)));
    ASSERT_TRUE(own.importCode(shared, error)) << error;
    EXPECT_EQ(own.list().size(), 3u);
    // The same board in another world is another level.
    LevelDraft lake = shippedDraft(15);
    lake.world = 3;
    ASSERT_TRUE(own.importCode(encodeShareCode(lake), error)) << error;
    ASSERT_EQ(own.list().size(), 4u);
    EXPECT_EQ(own.list()[3].draft.world, 3);
}

TEST(OwnLevels, AFailedOrInterruptedWriteLeavesTheOldList) {
    for (FsOp op : {FsOp::Write, FsOp::Read, FsOp::Rename}) {
        TempFolder folder;
        std::string error;
        {
            OwnLevels own(bg::systemFileSystem(), folder.path());
            ASSERT_TRUE(own.add("First", shippedDraft(3), error));
        }
        FaultyFileSystem fs;
        Fault f;
        f.op = op;
        f.crash = true;
        f.effect = op == FsOp::Write ? Fault::Effect::HalfWritten : Fault::Effect::None;
        OwnLevels own(fs, folder.path());
        ASSERT_TRUE(own.load(error)) << error;
        f.occurrence = fs.count(op) + 1;
        fs.fault = f; // the next write's own steps fail, as if the machine stopped there
        EXPECT_FALSE(own.add("Second", shippedDraft(5), error)) << bg::test::opName(op);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(own.list().size(), 1u) << bg::test::opName(op);
        // What a new start finds: the old list whole.
        OwnLevels after(bg::systemFileSystem(), folder.path());
        ASSERT_TRUE(after.load(error)) << bg::test::opName(op) << ": " << error;
        ASSERT_EQ(after.list().size(), 1u) << bg::test::opName(op);
        EXPECT_EQ(after.list()[0].name, "First");
    }
}

TEST(OwnLevels, ADamagedFileIsKeptAsideNeverLost) {
    TempFolder folder;
    bg::test::writeBytes(folder.file(OwnLevels::FILE_NAME), "{\"version\": 1, \"levels\": [tru");
    OwnLevels own(bg::systemFileSystem(), folder.path());
    std::string error;
    EXPECT_FALSE(own.load(error));
    EXPECT_NE(error.find("kept"), std::string::npos) << error;
    EXPECT_TRUE(own.list().empty());
    EXPECT_EQ(bg::test::readBytes(folder.file(std::string(OwnLevels::FILE_NAME) + ".unreadable-1")),
              "{\"version\": 1, \"levels\": [tru");
    // The list goes on from empty.
    EXPECT_TRUE(own.add("New", shippedDraft(3), error)) << error;
}

// Beside the save: the store's folder and file operations (the browser copies the folder after a change made
// through them), and nothing written while another copy of the game has the folder.
class OwnLevelsBesideTheSave : public bg::test::PrefsTest {};

TEST_F(OwnLevelsBesideTheSave, UsesTheStoresFolderAndFilesAndKeepsToItsReadOnlyMode) {
    FaultyFileSystem fs; // no fault planned: it passes everything on and keeps a trace
    bg::SecuredPlayerPrefs::setFileSystem(&fs);
    bg::SecuredPlayerPrefs::SetSecretKey(bg::test::kPhrase);
    ASSERT_FALSE(bg::SecuredPlayerPrefs::isReadOnly());
    OwnLevels own = OwnLevels::besideTheSave();
    std::string error;
    ASSERT_TRUE(own.load(error)) << error;
    ASSERT_TRUE(own.add("Mine", shippedDraft(3), error)) << error;
    EXPECT_EQ(own.path(), folder_.file(OwnLevels::FILE_NAME));
    bool wroteThroughTheStoresFiles = false;
    for (const auto& t : fs.trace)
        wroteThroughTheStoresFiles =
            wroteThroughTheStoresFiles || t == "rename " + own.path() + ".tmp -> " + own.path();
    EXPECT_TRUE(wroteThroughTheStoresFiles);
#ifndef __EMSCRIPTEN__
    // Another copy of the game holds the folder: this one's store is read-only, and so are its own levels.
    bg::SecuredPlayerPrefs::resetInstance();
    bg::FolderLock other;
    ASSERT_EQ(other.acquire(folder_.path(), error), bg::FolderLock::State::Held) << error;
    bg::SecuredPlayerPrefs::SetSecretKey(bg::test::kPhrase);
    ASSERT_TRUE(bg::SecuredPlayerPrefs::isReadOnly());
    OwnLevels second = OwnLevels::besideTheSave();
    ASSERT_TRUE(second.load(error)) << error;
    EXPECT_EQ(second.list().size(), 1u); // it reads them
    const std::string before = bg::test::readBytes(own.path());
    EXPECT_FALSE(second.add("Not here", shippedDraft(5), error));
    EXPECT_NE(error.find("another copy"), std::string::npos) << error;
    EXPECT_EQ(bg::test::readBytes(own.path()), before);
#endif
}

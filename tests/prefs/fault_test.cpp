// fault_test.cpp -- a save that fails at each of its steps in turn never loses the last good save.
#include <gtest/gtest.h>

#include <cerrno>

#include "base/log.hpp"
#include "prefs/device_key.hpp"
#include "prefs/prefs_test_support.hpp"

namespace bg::test {
namespace {

using P = SecuredPlayerPrefs;
// Which save the main file holds after the fault, and so which one a new process loads. The rename
// of the main file is the dividing line.
enum class Outcome { Old, New };
// The two values differ, so the level found in a file tells which save wrote it.
constexpr std::int32_t kOldLevel = 3, kNewLevel = 4;

struct FaultCase {
    const char* name;
    Fault fault;
    Outcome loads;
};
// GoogleTest finds this function by its name and parameter type and prints the case's name instead
// of its raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

// In a folder of its own: saves the old progress, changes it, saves through a file system with the fault,
// then checks what every file holds, what a new process loads, and that the next save recovers.
void runFault(const Fault& fault, Outcome expected) {
    TempFolder dir;
    // Both resets come first, so that neither a loaded table nor a file system from an earlier run
    // takes part in the save of the old progress.
    P::resetInstance();
    P::setFileSystem(nullptr);
    P::setDataFolder(dir.path());
    P::SetSecretKey(kPhrase);
    P::SetInt("levelsLoaded", kOldLevel);
    P::SetInt("LevelScore1", 500);
    ASSERT_TRUE(P::Save());
    // Can be derived only after the first save, because it needs the device-id file in the folder.
    const std::string key = deriveKeyText(kPhrase, readBytes(dir.file("device-id")));
    const std::string main = dir.file("SecuredPlayerPrefs.json");
    // Number 0 is the main file and 1 to 5 are its copies: 3 gives SecuredPlayerPrefs.json.3.
    const auto path = [&](int v) { return v == 0 ? main : main + "." + std::to_string(v); };

    P::SetInt("levelsLoaded", kNewLevel);
    P::SetInt("LevelScore2", 800);
    FaultyFileSystem fs;
    fs.fault = fault;
    P::setFileSystem(&fs);
    clearLog();
    // Save reports failure for Outcome::New as well: the main file is then already replaced, but a
    // later step did not finish.
    EXPECT_FALSE(P::Save());
    P::setFileSystem(nullptr);
    // Without this check a fault planned for a call that does not happen would test nothing.
    ASSERT_TRUE(fs.fired) << "the save never reached the planned fault";

    bool errorLogged = false;
    // Only error lines that begin with the prefix count; rfind with position 0 looks at the start
    // of the text and nowhere else.
    for (const LogLine& line : logLines())
        errorLogged |= line.error && line.text.rfind("SecuredPrefs: ", 0) == 0;
    EXPECT_TRUE(errorLogged) << ::testing::PrintToString(logTexts());
    EXPECT_EQ(P::GetInt("levelsLoaded", 1), kNewLevel) << "the table in memory is intact";
    EXPECT_EQ(P::GetInt("LevelScore2", 0), 800);

    // Every file still holds a whole, signed save: the old one or the new one, never a broken one.
    for (int v = 0; v <= 5; ++v) {
        SCOPED_TRACE("file " + std::to_string(v));
        const auto table = signedTableInFile(path(v), key);
        ASSERT_TRUE(table.has_value());
        const std::int32_t level = table->at("levelsLoaded").as<std::int32_t>();
        EXPECT_TRUE(level == kOldLevel || level == kNewLevel) << level;
        // Just the main file has a fixed expected content. The copies may hold either save,
        // depending on how far the save got.
        if (v == 0) {
            EXPECT_EQ(level, expected == Outcome::New ? kNewLevel : kOldLevel);
        }
    }
    // A save that fails but goes on running must clear away its temporary files. One that dies
    // cannot, so they are allowed to remain until the next save.
    if (!fault.crash) {
        for (const std::string& name : dir.names())
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << name << " left behind";
    }

    // A new process loads the last good save without a word.
    P::resetInstance();
    clearLog();
    P::SetSecretKey(kPhrase);
    EXPECT_TRUE(logTexts().empty()) << ::testing::PrintToString(logTexts());
    EXPECT_EQ(P::GetInt("levelsLoaded", 1), expected == Outcome::New ? kNewLevel : kOldLevel);
    // This score was in the old save and was not changed, so it must be there whichever save is
    // loaded.
    EXPECT_EQ(P::GetInt("LevelScore1", 0), 500);

    // And the next save, with the fault gone, brings every file up to date.
    P::SetInt("levelsLoaded", kNewLevel);
    // The file system with the fault was taken out above, so this save must succeed, and the main
    // file and all five copies must then agree on the new level.
    ASSERT_TRUE(P::Save());
    for (int v = 0; v <= 5; ++v) {
        const auto table = signedTableInFile(path(v), key);
        ASSERT_TRUE(table.has_value());
        EXPECT_EQ(table->at("levelsLoaded").as<std::int32_t>(), kNewLevel);
    }
    for (const std::string& name : dir.names())
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    P::resetInstance();
}

class SaveFault : public PrefsTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(SaveFault, LeavesTheLastGoodSave) {
    runFault(GetParam().fault, GetParam().loads);
}

using E = Fault::Effect;

// A fault names the operation, which call of it fails counted from 1, the error code, the effect
// and whether the process dies. The main file goes first, so write 1 is its temporary file, write
// 2 is copy 1 and write 5 is copy 4; rename 4 is copy 3 and folder sync 6 is copy 5. Read 1 checks
// the temporary file and read 2 the renamed main file. Faults up to rename 1 leave the old save,
// later ones the new.
INSTANTIATE_TEST_SUITE_P(
    Prefs, SaveFault,
    ::testing::Values(
        FaultCase{
            "disk full during the temporary write", {FsOp::Write, 1, ENOSPC, E::HalfWritten}, Outcome::Old},
        FaultCase{"read-only folder", {FsOp::Write, 1, EROFS}, Outcome::Old},
        FaultCase{"folder cannot be made", {FsOp::MakeFolders, 1, EACCES}, Outcome::Old},
        FaultCase{"crash right after the temporary write", {FsOp::Read, 1, EIO, E::None, true}, Outcome::Old},
        FaultCase{"temporary file reads back changed", {FsOp::Read, 1, EIO, E::ReadsChanged}, Outcome::Old},
        FaultCase{"before the rename of the main file", {FsOp::Rename, 1, EIO}, Outcome::Old},
        FaultCase{
            "crash before the rename of the main file", {FsOp::Rename, 1, EIO, E::None, true}, Outcome::Old},
        FaultCase{"after the rename of the main file", {FsOp::SyncFolder, 1, EIO}, Outcome::New},
        FaultCase{"crash after the rename of the main file",
                  {FsOp::SyncFolder, 1, EIO, E::None, true},
                  Outcome::New},
        FaultCase{"main file reads back changed", {FsOp::Read, 2, EIO, E::ReadsChanged}, Outcome::New},
        FaultCase{"disk full while writing copy 1", {FsOp::Write, 2, ENOSPC, E::HalfWritten}, Outcome::New},
        FaultCase{"before the rename of copy 3", {FsOp::Rename, 4, EIO}, Outcome::New},
        FaultCase{"crash while writing copy 4", {FsOp::Write, 5, EIO, E::HalfWritten, true}, Outcome::New},
        FaultCase{"after the rename of copy 5", {FsOp::SyncFolder, 6, EIO}, Outcome::New}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "read-only folder"
        // becomes read_only_folder. Case names must stay distinct after this change.
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// The process dies at every step of a save in turn (a write that dies leaves half its bytes).
TEST_F(PrefsTest, CrashAtEveryStepOfTheSaveLeavesTheLastGoodSave) {
    P::SetSecretKey(kPhrase);
    P::SetInt("levelsLoaded", kOldLevel);
    // A first save is made before the trace is taken, because runFault also puts its fault into a
    // second save and the steps have to line up.
    ASSERT_TRUE(P::Save());
    // With no fault set, this file system only records the steps of the save in order.
    FaultyFileSystem probe;
    P::setFileSystem(&probe);
    ASSERT_TRUE(P::Save());
    P::setFileSystem(nullptr);
    const std::string mainRename = "rename " + savePath() + ".tmp -> " + savePath();
    std::size_t renamedAt = 0;
    for (std::size_t i = 0; i < probe.trace.size(); ++i)
        if (probe.trace[i] == mainRename) renamedAt = i;
    // Also proves that the rename was found, since 0 is the starting value.
    ASSERT_GT(renamedAt, 0u);
    ASSERT_GE(probe.trace.size(), 20u) << ::testing::PrintToString(probe.trace);

    int seen[7] = {};
    // The order must match the enumerators of FsOp, because the index found here is cast to one.
    const std::string ops[] = {"exists", "read", "write", "rename", "remove", "sync", "mkdir"};
    for (std::size_t i = 0; i < probe.trace.size(); ++i) {
        const std::string opText = probe.trace[i].substr(0, probe.trace[i].find(' '));
        int op = 0;
        while (ops[op] != opText)
            ++op;
        // Counting the calls of each operation turns a place in the trace into a fault: the third
        // write in the trace becomes write number 3. The last field makes the process die there.
        Fault fault{static_cast<FsOp>(op), ++seen[op], EIO, op == int(FsOp::Write) ? E::HalfWritten : E::None,
                    true};
        SCOPED_TRACE("dies at step " + std::to_string(i + 1) + ": " + probe.trace[i]);
        // A crash at the rename itself still counts as Old, because the rename has not happened;
        // New starts with the step after it.
        runFault(fault, i > renamedAt ? Outcome::New : Outcome::Old);
        // An ASSERT inside runFault leaves only that function, so the loop has to stop itself.
        if (HasFatalFailure()) return;
    }
}

TEST_F(PrefsTest, UnreadableSaveThatCannotBeKeptAsideIsNotOverwritten) {
    P::SetSecretKey(kPhrase);
    P::SetInt("levelsLoaded", kOldLevel);
    ASSERT_TRUE(P::Save());
    const std::string before = readBytes(savePath());
    // Another phrase gives another key, so the existing save cannot be read in this session.
    restart("AnotherPhraseOfTwentyNineLetr");
    P::SetInt("levelsLoaded", 1);
    FaultyFileSystem fs;
    // The first rename of this save is the one that would move the unreadable file aside. When it
    // fails, the save must stop before it writes over that file.
    fs.fault = Fault{FsOp::Rename, 1, EACCES};
    P::setFileSystem(&fs);
    EXPECT_FALSE(P::Save());
    EXPECT_EQ(countLines("SecuredPrefs: nothing saved - the unreadable save cannot be kept aside: "), 1);
    EXPECT_EQ(readBytes(savePath()), before);
    P::setFileSystem(nullptr);
    restart();
    // This session's level and the default are both 1, so a 3 can only come from the untouched
    // file.
    EXPECT_EQ(P::GetInt("levelsLoaded", 1), kOldLevel);
}

} // namespace
} // namespace bg::test

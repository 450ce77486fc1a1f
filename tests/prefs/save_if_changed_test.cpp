// save_if_changed_test.cpp -- the save a page or app makes when sent to the background: only what changed,
// and the store stays in use afterwards.
#include <gtest/gtest.h>

#include "prefs/prefs_test_support.hpp"

namespace bg::test {
namespace {

using P = SecuredPlayerPrefs;

class SaveIfChanged : public PrefsTest {
  protected:
    FaultyFileSystem fs_;
    void SetUp() override {
        PrefsTest::SetUp();
        P::setFileSystem(&fs_);
    }
    void TearDown() override {
        P::setFileSystem(nullptr);
        PrefsTest::TearDown();
    }
};

TEST_F(SaveIfChanged, WritesOnlyAfterAChangeAndKeepsTheStoreInUse) {
    P::SetSecretKey(kPhrase);
    const int loadWrites = fs_.count(FsOp::Write); // the new device id
    EXPECT_TRUE(P::saveIfChanged());
    EXPECT_EQ(fs_.count(FsOp::Write), loadWrites) << "nothing changed since the load";

    P::SetInt("LevelStars1", 3);
    EXPECT_TRUE(P::saveIfChanged());
    const int afterSave = fs_.count(FsOp::Write);
    EXPECT_GT(afterSave, loadWrites);
    EXPECT_EQ(P::GetInt("LevelStars1", 0), 3) << "the table is still loaded";

    EXPECT_TRUE(P::saveIfChanged());
    EXPECT_EQ(fs_.count(FsOp::Write), afterSave) << "a second call has nothing new to write";

    // Still keyed: a later change saves too, and a new process finds it.
    P::SetInt("LevelStars2", 1);
    EXPECT_TRUE(P::saveIfChanged());
    restart();
    EXPECT_EQ(P::GetInt("LevelStars1", 0), 3);
    EXPECT_EQ(P::GetInt("LevelStars2", 0), 1);
}

TEST_F(SaveIfChanged, BeforeTheKeyNothingIsWrittenAndAFailedSaveStaysPending) {
    P::SetInt("early", 1);
    EXPECT_TRUE(P::saveIfChanged()) << "no key yet: nothing the store may save";
    EXPECT_EQ(fs_.count(FsOp::Write), 0);

    P::SetSecretKey(kPhrase);
    P::SetInt("LevelStars1", 2);
    fs_.fault = Fault{FsOp::Write, fs_.count(FsOp::Write) + 1};
    EXPECT_FALSE(P::saveIfChanged());
    fs_.fault.reset();
    EXPECT_TRUE(P::saveIfChanged()) << "the change is still there to save";
    restart();
    EXPECT_EQ(P::GetInt("LevelStars1", 0), 2);
}

} // namespace
} // namespace bg::test

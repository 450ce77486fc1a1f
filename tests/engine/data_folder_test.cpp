// The game finds its data folder at run time: beside the program, in ../share/bubblegrove, or where
// BG_ASSET_DIR says; without one, one message names every place it looked.
#include "engine/data_folder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace bg;

namespace {

// Sets or clears BG_ASSET_DIR and the program folder for one test, and puts both back after it.
class DataFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The value is copied into a string before the variable is cleared, because the pointer
        // from getenv may not survive a change to the environment.
        if (const char* env = std::getenv("BG_ASSET_DIR")) savedEnv_ = env;
        unsetenv("BG_ASSET_DIR");
        // The process id and the test's name keep the folders of parallel runs and of different
        // tests apart.
        root_ = fs::temp_directory_path() / ("bg_data_folder_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        // Only the program's folder is made, without data, so each test adds just the places it
        // wants to be found.
        fs::create_directories(root_ / "prefix" / "bin");
    }
    void TearDown() override {
        // The program folder is kept outside the fixture and would carry over into the next test.
        setProgramFolder("");
        if (savedEnv_)
            setenv("BG_ASSET_DIR", savedEnv_->c_str(), 1);
        else
            unsetenv("BG_ASSET_DIR");
        fs::remove_all(root_);
    }
    // Makes the least that counts as a data folder: a levels folder and a sprite manifest. The
    // stream is a temporary, so the file is closed and on disk when the statement ends.
    static void makeData(const fs::path& folder) {
        fs::create_directories(folder / "levels");
        fs::create_directories(folder / "sprites");
        std::ofstream(folder / "sprites" / "manifest.txt") << "ball1 ball1.svg 79 79\n";
    }
    fs::path root_;
    // Empty when the variable was not set at all, which TearDown must tell apart from set to an
    // empty value.
    std::optional<std::string> savedEnv_;
};

TEST_F(DataFolderTest, LooksBesideTheProgramThenInTheSharedFolderOfItsPrefix) {
    setProgramFolder((root_ / "prefix" / "bin").string());
    // The candidates are listed whether or not they exist; at this point neither folder does.
    const auto tried = dataFolderCandidates();
    ASSERT_EQ(tried.size(), 2u);
    EXPECT_EQ(tried[0], (root_ / "prefix" / "bin" / "assets").string());
    EXPECT_EQ(tried[1], (root_ / "prefix" / "share" / "bubblegrove").string());
}

TEST_F(DataFolderTest, FindsTheFirstFolderThatHoldsTheData) {
    setProgramFolder((root_ / "prefix" / "bin").string());
    EXPECT_EQ(findDataFolder(), "");
    makeData(root_ / "prefix" / "share" / "bubblegrove");
    EXPECT_EQ(findDataFolder(), (root_ / "prefix" / "share" / "bubblegrove").string());
    EXPECT_EQ(assetDir(), findDataFolder());
    // The shared folder still holds data, yet the one beside the program now wins. This shows the
    // order of the search, and that the earlier answer is not remembered between calls.
    makeData(root_ / "prefix" / "bin" / "assets");
    EXPECT_EQ(findDataFolder(), (root_ / "prefix" / "bin" / "assets").string());
}

TEST_F(DataFolderTest, AFolderWithoutLevelsOrManifestIsNotTheData) {
    const fs::path half = root_ / "prefix" / "bin" / "assets";
    fs::create_directories(half / "levels");
    EXPECT_FALSE(isDataFolder(half.string()));
    fs::create_directories(half / "sprites");
    // An empty manifest is enough: the check asks for the file, not for anything in it.
    std::ofstream(half / "sprites" / "manifest.txt") << "";
    EXPECT_TRUE(isDataFolder(half.string()));
    fs::remove_all(half / "levels");
    EXPECT_FALSE(isDataFolder(half.string()));
}

TEST_F(DataFolderTest, TheEnvironmentOverridesEveryOtherPlace) {
    setProgramFolder((root_ / "prefix" / "bin").string());
    makeData(root_ / "prefix" / "bin" / "assets");
    const std::string elsewhere = (root_ / "elsewhere").string();
    setenv("BG_ASSET_DIR", elsewhere.c_str(), 1);
    // The variable replaces the list instead of being put in front of it, so the valid data beside
    // the program is not a fallback.
    EXPECT_EQ(dataFolderCandidates(), std::vector<std::string>{elsewhere});
    EXPECT_EQ(findDataFolder(), "");
    // assetDir() still gives the named place when nothing was found there, while findDataFolder()
    // reports failure with an empty string.
    EXPECT_EQ(assetDir(), elsewhere);
    makeData(elsewhere);
    EXPECT_EQ(findDataFolder(), elsewhere);
}

TEST_F(DataFolderTest, TheMissingDataMessageNamesEveryPlaceLookedIn) {
    setProgramFolder((root_ / "prefix" / "bin").string());
    const std::string message = missingDataMessage();
    for (const auto& place : dataFolderCandidates())
        EXPECT_NE(message.find(place), std::string::npos) << place;
    EXPECT_NE(message.find("BG_ASSET_DIR"), std::string::npos);
}

TEST_F(DataFolderTest, WithoutAProgramFolderTheRunningExecutablesFolderIsUsed) {
    setProgramFolder("");
    // On Linux this link leads to the running test program; canonical resolves it to the real path
    // before the folder is taken.
    EXPECT_EQ(fs::path(programFolder()), fs::canonical("/proc/self/exe").parent_path());
}

} // namespace

// golden_test.cpp -- a save made outside the game with the openssl command line (make_golden_save.sh).
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>

#include "base/log.hpp"
#include "prefs/device_key.hpp"
#include "prefs/prefs_crypto.hpp"
#include "prefs/prefs_test_support.hpp"
#include "tree_paths.hpp"

namespace bg::test {
namespace {

using P = SecuredPlayerPrefs;

// The phrase, the id and the key suffix together give the key of the golden file. Changing one of
// them means making the golden save again.
const std::string kGoldenPhrase = "GoldenFileTestPhraseForGroves";
const std::string kGoldenId = "00112233445566778899aabbccddeeff";
// The encrypted save; the json file next to it holds the same table as plain text.
const std::string kGoldenBin = bg::testDataFolder() + "/prefs/golden_save.bin";
const std::string kGoldenJson = bg::testDataFolder() + "/prefs/golden_save.json";

// The golden table, written through the game's typed API.
void writeGoldenTable() {
    P::SetInt("LevelScore1", 1200);
    P::SetInt("LevelStars1", 3);
    P::SetColor("colour", {1, 0.5f, 0.25f, 1});
    P::SetString("empty", "");
    P::SetBool("flag", true);
    P::SetFloat("fraction", 0.1f);
    P::SetFloat("huge", 1e20f);
    P::SetInt("levelsLoaded", 4);
    P::SetStringArray("names", {"Ann", "Bo"});
    // The lowest 32-bit value, whose magnitude does not fit into a positive int.
    P::SetInt("negative", INT_MIN);
    // Mixes characters that JSON must escape with a two-byte and a four-byte UTF-8 character, so a
    // difference in escaping changes the bytes of the file.
    P::SetString("note", "Tab\there \"quoted\" \\ caf\xc3\xa9 \xf0\x9f\x8c\xb3\n");
    P::SetQuaternion("rotation", {0.1f, 0.2f, 0.3f, 0.9f});
    P::SetIntArray("scores", {10, 20, 30});
    P::SetFloat("tiny", 1e-7f);
    // A whole number stored as a float, which must still come back through GetFloat.
    P::SetFloat("two", 2);
}

// Puts a fixed device id into the folder before any test body runs, so the derived key is the same
// on every machine.
class Golden : public PrefsTest {
  protected:
    void SetUp() override {
        // The base has to run first, because folder_ is its member.
        PrefsTest::SetUp();
        writeBytes(folder_.file("device-id"), kGoldenId);
    }
};

// The game's own key uses the build's suffix; the golden save was made with the default one.
class GoldenInGame : public Golden {
  protected:
    void SetUp() override {
        Golden::SetUp();
#ifndef BG_PREFS_DEFAULT_SUFFIX
        // Skipping in SetUp keeps the test body from running, so a build with another suffix
        // reports a skip and not a mismatch.
        GTEST_SKIP() << "this build has its own key suffix";
#endif
    }
};

// Passes the suffix explicitly and does not go through the game's save class, so it holds in
// builds with their own suffix too.
TEST_F(Golden, DecryptsWithTheKeyDerivedByHand) {
    const std::string key = deriveKeyText(kGoldenPhrase, kGoldenId, "Grove26");
    EXPECT_EQ(decryptFile(kGoldenBin, key), readBytes(kGoldenJson));
    EXPECT_TRUE(signedTableInFile(kGoldenBin, key).has_value()) << "its signature checks out";
}

TEST_F(GoldenInGame, LoadsToTheExpectedTable) {
    // The file must be in place before the phrase is set, since that is when the save is loaded.
    writeBytes(savePath(), readBytes(kGoldenBin));
    P::SetSecretKey(kGoldenPhrase);
    ASSERT_TRUE(logTexts().empty()) << ::testing::PrintToString(logTexts());
    // The keys are expected in byte order, which puts capitals before small letters.
    EXPECT_EQ(P::GetKeys(), (std::vector<std::string>{"LevelScore1", "LevelStars1", "colour", "empty", "flag",
                                                      "fraction", "huge", "levelsLoaded", "names", "negative",
                                                      "note", "rotation", "scores", "tiny", "two"}));
    EXPECT_EQ(P::GetInt("LevelScore1", 0), 1200);
    EXPECT_EQ(P::GetInt("LevelStars1", 0), 3);
    EXPECT_EQ(P::GetColor("colour", {}), (Color{1, 0.5f, 0.25f, 1}));
    // The fallback differs from the stored value, so a lost key would show up as "x".
    EXPECT_EQ(P::GetString("empty", "x"), "");
    EXPECT_TRUE(P::GetBool("flag", false));
    // The floats are compared exactly: the text in the file must give back the same value to the
    // last bit.
    EXPECT_EQ(P::GetFloat("fraction", 0), 0.1f);
    EXPECT_EQ(P::GetFloat("huge", 0), 1e20f);
    EXPECT_EQ(P::GetInt("levelsLoaded", 1), 4);
    EXPECT_EQ(P::GetStringArray("names", {}), (std::vector<std::string>{"Ann", "Bo"}));
    EXPECT_EQ(P::GetInt("negative", 0), INT_MIN);
    EXPECT_EQ(P::GetString("note", ""), "Tab\there \"quoted\" \\ caf\xc3\xa9 \xf0\x9f\x8c\xb3\n");
    EXPECT_EQ(P::GetQuaternion("rotation", {}), (P::Quaternion{0.1f, 0.2f, 0.3f, 0.9f}));
    EXPECT_EQ(P::GetIntArray("scores", {}), (std::vector<std::int32_t>{10, 20, 30}));
    EXPECT_EQ(P::GetFloat("tiny", 0), 1e-7f);
    EXPECT_EQ(P::GetFloat("two", 0), 2.0f);
    EXPECT_TRUE(logTexts().empty()) << ::testing::PrintToString(logTexts());

    ASSERT_TRUE(P::Save());
    // Equal bytes also mean that encrypting the same table with the same key gives the same output
    // each time.
    EXPECT_EQ(readBytes(savePath()), readBytes(kGoldenBin)) << "saved again unchanged, byte for byte";
}

TEST_F(GoldenInGame, TheGamesOwnSaveOfTheTableMatchesByteForByte) {
    P::SetSecretKey(kGoldenPhrase);
    writeGoldenTable();
    ASSERT_TRUE(P::Save());
    const std::string golden = readBytes(kGoldenBin);
    // If the golden file could not be read, two empty strings might compare as equal further down.
    ASSERT_FALSE(golden.empty());
    // Compares the plain text before the encrypted bytes, so a difference in the table can be told
    // from one in the encryption.
    EXPECT_EQ(decryptFile(savePath(), deriveKeyText(kGoldenPhrase, kGoldenId, "Grove26")),
              readBytes(kGoldenJson));
    for (int v = 0; v <= 5; ++v)
        EXPECT_EQ(readBytes(savePath(v)), golden) << "file " << v;
}

} // namespace
} // namespace bg::test

// crypto_test.cpp -- the cipher's key bytes, ASCII encoding, SHA-1 and AES, and the key derivation.
#include <gtest/gtest.h>

#include "prefs/device_key.hpp"
#include "prefs/prefs_crypto.hpp"

namespace bg {
namespace {

// Checks the byte-level steps that lead from a phrase to an encrypted save, each against literal
// results or its own inverse. GetRijKey turns text into key and IV bytes, which the AES tests then
// feed to encryption and decryption; deriveKeyText hashes phrase, device id and suffix after
// asciiBytes-style replacement. The RijKey cases run from a table whose names become the test
// names, while the other tests are plain and share no state.
struct RijCase {
    const char* name;
    std::string text;
    std::size_t size;
    std::string bytes;
};
void PrintTo(const RijCase& c, std::ostream* os) {
    *os << c.name;
}

class RijKey : public ::testing::TestWithParam<RijCase> {};

TEST_P(RijKey, Utf16LittleEndianCutOrFilledWithOnes) {
    EXPECT_EQ(GetRijKey(GetParam().text, GetParam().size), GetParam().bytes);
}

// The text becomes UTF-16 little-endian, then is cut to the size or filled with 0x01. "abc" gives
// 6 bytes, so size 8 adds two fill bytes and size 3 cuts "b" in half. At 16 bytes only the first 8
// of 40 digits count. The explicit lengths keep embedded zeros, and the literals are split because
// "\01" would read as one octal escape.
INSTANTIATE_TEST_SUITE_P(Prefs, RijKey,
                         ::testing::Values(RijCase{"empty", "", 32, std::string(32, '\x01')},
                                           RijCase{"short", "abc", 8, std::string("a\0b\0c\0\x01\x01", 8)},
                                           RijCase{"odd size", "abc", 3, std::string("a\0b", 3)},
                                           RijCase{"derived key", "0123456789abcdef0123456789abcdef01234567",
                                                   16,
                                                   std::string("0\0"
                                                               "1\0"
                                                               "2\0"
                                                               "3\0"
                                                               "4\0"
                                                               "5\0"
                                                               "6\0"
                                                               "7\0",
                                                               16)},
                                           RijCase{"non ASCII", "\xc3\xa9\xf0\x9f\x8c\xb3", 8,
                                                   std::string("\xe9\0\x3c\xd8\x33\xdf\x01\x01", 8)}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // just spaces are replaced, so a new case name must hold nothing
                             // else.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

// The four-byte tree character gives one mark, not four, and so does a stray byte. Zero and 0x7f
// are ASCII and stay.
TEST(AsciiBytes, EveryNonAsciiCodePointIsOneQuestionMark) {
    EXPECT_EQ(asciiBytes("caf\xc3\xa9 \xf0\x9f\x8c\xb3!"), "caf? ?!");
    EXPECT_EQ(asciiBytes("bad \xff byte"), "bad ? byte");
    EXPECT_EQ(asciiBytes(std::string("\0\x7f", 2)), std::string("\0\x7f", 2));
}

TEST(Sha1, KnownDigests) {
    EXPECT_EQ(sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(sha1Hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

TEST(Aes, RoundTripWithPkcs7Padding) {
    const std::string key = GetRijKey("some key text", 32), iv = GetRijKey("some key text", 16);
    for (const std::string& plain :
         {std::string(), std::string("{}"), std::string(16, 'x'), std::string(100, 'y')}) {
        std::string cipher, back, error;
        ASSERT_TRUE(EncryptStringToBytes(plain, key, iv, cipher, error)) << error;
        // Padding adds 1 to 16 bytes: 0 and 2 bytes give 16, 16 gives 32, and 100 gives 112.
        EXPECT_EQ(cipher.size(), (plain.size() / 16 + 1) * 16) << "a whole padding block after full blocks";
        ASSERT_TRUE(DecryptStringFromBytes(cipher, key, iv, back, error)) << error;
        EXPECT_EQ(back, plain);
    }
}

TEST(Aes, WrongKeyOrBrokenLengthIsAnErrorWithItsReason) {
    const std::string key = GetRijKey("right", 32), iv = GetRijKey("right", 16);
    std::string cipher, text, error;
    ASSERT_TRUE(EncryptStringToBytes(R"({"levelsLoaded":9})", key, iv, cipher, error));
    // A wrong key shows up only as bad padding, which random-looking bytes can satisfy by chance
    // about once in 256. The inputs are fixed, so the result is the same on every run; new texts
    // need checking again.
    EXPECT_FALSE(DecryptStringFromBytes(cipher, GetRijKey("wrong", 32), iv, text, error));
    EXPECT_NE(error.find("padding"), std::string::npos) << error;
    // The 18 bytes of text encrypt to 32, and a cut at 20 is no multiple of 16.
    EXPECT_FALSE(DecryptStringFromBytes(cipher.substr(0, 20), key, iv, text, error));
    EXPECT_NE(error.find("whole number of cipher blocks"), std::string::npos) << error;
    // Even empty text encrypts to one block, so an empty cipher text cannot be valid.
    EXPECT_FALSE(DecryptStringFromBytes("", key, iv, text, error));
}

TEST(KeyDerivation, EmptyPhraseGivesEmptyTextOtherwiseSha1OfTheThree) {
    EXPECT_EQ(deriveKeyText("", "00112233445566778899aabbccddeeff", "Grove26"), "");
    EXPECT_EQ(deriveKeyText("Phrase", "id", "Suffix7"), sha1Hex("PhraseidSuffix7"));
    EXPECT_EQ(deriveKeyText("Phr\xc3\xa9se", "id", "Suffix7"), sha1Hex("Phr?seidSuffix7"));
    // Without a third argument the suffix is the build's own, so only the length and the influence
    // of the id can be checked.
    const std::string built = deriveKeyText("Phrase", "id");
    EXPECT_EQ(built.size(), 40u);
    EXPECT_NE(built, deriveKeyText("Phrase", "other id")) << "the device id must enter the key";
}

TEST(DeviceIdText, ExactlyThirtyTwoLowercaseHexDigits) {
    EXPECT_TRUE(isDeviceId("00112233445566778899aabbccddeeff"));
    EXPECT_FALSE(isDeviceId("00112233445566778899AABBCCDDEEFF"));
    EXPECT_FALSE(isDeviceId("00112233445566778899aabbccddeef"));
    EXPECT_FALSE(isDeviceId("00112233445566778899aabbccddeeff0"));
    EXPECT_FALSE(isDeviceId("00112233445566778899aabbccddeefg"));
}

} // namespace
} // namespace bg

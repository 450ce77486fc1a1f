// The share code: every shipped level goes to a code and back to the same level file; a code with any one
// character changed is refused with a message; damaged, foreign, newer and hostile codes are refused, each
// with its own message, and none crashes the reader.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "editor/byte_pack.hpp"
#include "editor/draft_xml.hpp"
#include "editor/share_code.hpp"
#include "play/level_count.hpp"
#include "tree_paths.hpp"

using namespace bg::editor;
using Status = CodeRead::Status;

namespace {

std::string shippedLevel(int level) {
    std::ifstream in(bg::sourceTree() + "/data/levels/level" + std::to_string(level) + ".xml",
                     std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

LevelDraft shippedDraft(int level) {
    return fromXml(shippedLevel(level)).draft;
}

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// A code framed by hand: the mark, a version, any payload bytes compressed, and a right or wrong checksum.
std::string framedCode(unsigned version, const std::string& payload, bool goodCrc = true,
                       unsigned char mark = 0xB6) {
    std::string f;
    f += char(mark);
    f += char(version);
    f += pack::compress(payload);
    std::uint32_t crc = pack::crc32(f) ^ (goodCrc ? 0u : 1u);
    for (int s = 24; s >= 0; s -= 8)
        f += char((crc >> s) & 0xFF);
    return pack::toBase64Url(f);
}

} // namespace

TEST(ShareCode, EveryShippedLevelRoundTripsToTheSameLevelFile) {
    std::size_t longest = 0;
    for (int level = 1; level <= bg::LEVEL_COUNT; ++level) {
        const std::string xml = shippedLevel(level);
        const std::string code = encodeShareCode(fromXml(xml).draft);
        longest = std::max(longest, code.size());
        const CodeRead r = decodeShareCode(code);
        ASSERT_TRUE(r.ok()) << "level " << level << ": " << r.message;
        EXPECT_EQ(toXml(r.draft), xml) << "level " << level;
        for (char ch : code)
            EXPECT_NE(std::string(kAlphabet).find(ch), std::string::npos) << "not URL-safe: " << ch;
    }
    // Short enough to paste in a message: the fullest shipped board, note and all.
    EXPECT_LT(longest, 300u);
    std::cout << "longest code of a shipped level: " << longest << " characters\n";
}

// A level's world travels with it. A level of the first world (every level made before worlds could be
// chosen) keeps the first version's code, so codes already shared read as before and older games read its
// code; a chosen world needs the second version, which an older game refuses as newer.
TEST(ShareCode, TheWorldTravelsAndCodesOfTheFirstWorldStayAsTheyWere) {
    // A code made before the world was kept (the page tests paste it too): six balls, read as world 1.
    const CodeRead old = decodeShareCode("tgEDAAEBAoAAAAD_ALCCAAKAuwH_AMIHitQ");
    ASSERT_TRUE(old.ok()) << old.message;
    EXPECT_EQ(old.draft.world, 1);
    EXPECT_EQ(old.draft.ballCount(), 6);
    for (int w = 1; w <= kWorlds; ++w) {
        LevelDraft d = shippedDraft(40);
        d.world = w;
        const std::string code = encodeShareCode(d);
        std::string bytes;
        ASSERT_TRUE(pack::fromBase64Url(code, bytes));
        EXPECT_EQ(int(bytes[1]), w == 1 ? 1 : 2) << "world " << w;
        const CodeRead r = decodeShareCode(code);
        ASSERT_TRUE(r.ok()) << "world " << w << ": " << r.message;
        EXPECT_EQ(r.draft.world, w);
        EXPECT_EQ(toXml(r.draft), toXml(d));
    }
    EXPECT_EQ(encodeShareCode(old.draft), "tgEDAAEBAoAAAAD_ALCCAAKAuwH_AMIHitQ");
}

TEST(ShareCode, PastedWithSpacesOrAsALinkStillReads) {
    const std::string code = encodeShareCode(shippedDraft(15));
    std::string wrapped = "  " + code.substr(0, 20) + "\n" + code.substr(20) + " \n";
    EXPECT_TRUE(decodeShareCode(wrapped).ok());
    EXPECT_TRUE(decodeShareCode("https://example.org/bubblegrove/?play=" + code + "&x=1").ok());
}

TEST(ShareCode, AnyOneCharacterChangedIsRefusedWithAMessage) {
    for (int level : {5, 15, 40, 51}) {
        const std::string code = encodeShareCode(shippedDraft(level));
        for (std::size_t i = 0; i < code.size(); ++i)
            for (const char* c = kAlphabet; *c; ++c) {
                if (*c == code[i]) continue;
                std::string bad = code;
                bad[i] = *c;
                const CodeRead r = decodeShareCode(bad);
                ASSERT_FALSE(r.ok()) << "level " << level << ", character " << i << " -> " << *c;
                ASSERT_FALSE(r.message.empty());
            }
    }
}

TEST(ShareCode, BadCodesAreRefusedEachWithItsMessage) {
    const std::string good = encodeShareCode(shippedDraft(15));
    LevelDraft floating = shippedDraft(15);
    floating.balls[std::size_t(cellIndex({2, 9}))] = "ball1"; // nothing near it
    std::string payloadOf15;
    {
        std::string bytes, raw;
        ASSERT_TRUE(pack::fromBase64Url(good, bytes));
        ASSERT_TRUE(pack::decompress(bytes.substr(2, bytes.size() - 6), 4096, raw));
        payloadOf15 = raw;
    }
    struct Case {
        const char* what;
        std::string code;
        Status status;
        const char* says; // a piece of the message
    };
    const std::vector<Case> cases = {
        {"nothing", "", Status::Empty, "no code"},
        {"only spaces", "  \n\t ", Status::Empty, "no code"},
        {"a text far too long", std::string(5000, 'A'), Status::TooLong, "too long"},
        {"a code too long", std::string(1100, 'A'), Status::TooLong, "too long"},
        {"a character no code has", good.substr(0, 10) + "+" + good.substr(11), Status::NotACode,
         "not a level code"},
        {"padding", good + "=", Status::NotACode, "not a level code"},
        {"a length no bytes have", good.substr(0, (good.size() / 4) * 4) + "A", Status::NotACode,
         "not a level code"},
        {"a few characters", "AAAA", Status::Foreign, "not a Bubble Grove"},
        {"another mark", framedCode(1, payloadOf15, true, 0x42), Status::Foreign, "not a Bubble Grove"},
        {"a newer version", framedCode(kShareCodeVersion + 1, payloadOf15 + '\x01'), Status::Newer,
         "newer version"},
        {"a world past the six", framedCode(2, payloadOf15 + char(kWorlds + 1)), Status::Damaged,
         "does not hold a level"},
        {"world 0", framedCode(2, payloadOf15 + '\0'), Status::Damaged, "does not hold a level"},
        {"a version 2 code without its world", framedCode(2, payloadOf15), Status::Damaged,
         "does not hold a level"},
        {"version 0", framedCode(0, payloadOf15), Status::Foreign, "not a Bubble Grove"},
        {"a wrong checksum", framedCode(1, payloadOf15, false), Status::Damaged, "damaged"},
        {"four characters lost", good.substr(0, 8) + good.substr(12), Status::Damaged, "damaged"},
        {"a payload cut short", framedCode(1, payloadOf15.substr(0, 100)), Status::Damaged,
         "does not hold a level"},
        {"a payload with a byte too many", framedCode(1, payloadOf15 + "x"), Status::Damaged,
         "does not hold a level"},
        {"a kind past the palette", framedCode(1, std::string(1, '\0') + std::string(1, char(19))),
         Status::Damaged, "does not hold a level"},
        {"a type past the three", framedCode(1, std::string(1, char(3)) + std::string(300, '\0')),
         Status::Damaged, "does not hold a level"},
        {"a payload that unpacks past any level", framedCode(1, std::string(20000, '\0')), Status::Damaged,
         "does not hold a level"},
        {"a level the check refuses", encodeShareCode(floating), Status::BadLevel, "hangs from nothing"},
    };
    for (const auto& c : cases) {
        const CodeRead r = decodeShareCode(c.code);
        EXPECT_EQ(int(r.status), int(c.status)) << c.what << ": " << r.message;
        EXPECT_FALSE(r.message.empty()) << c.what;
        EXPECT_NE(r.message.find(c.says), std::string::npos) << c.what << ": " << r.message;
    }
}

TEST(BytePack, CompressionRoundTripsAndItsReaderBoundsEveryLength) {
    for (const std::string& s :
         {std::string(), std::string("a"), std::string(1000, '\0'), std::string("abcabcabcabcx"),
          std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a", 10)}) {
        std::string out;
        ASSERT_TRUE(pack::decompress(pack::compress(s), 4096, out));
        EXPECT_EQ(out, s);
    }
    std::string out;
    EXPECT_FALSE(pack::decompress(std::string("\x05"
                                              "ab",
                                              3),
                                  4096, out));                             // a literal run past the end
    EXPECT_FALSE(pack::decompress(std::string("\x80\x00", 2), 4096, out)); // a copy from before the start
    EXPECT_FALSE(pack::decompress(std::string("\x00"
                                              "a\x80",
                                              3),
                                  4096, out)); // a copy without its distance
    EXPECT_FALSE(pack::decompress(pack::compress(std::string(600, 'z')), 512, out)); // past the cap
    EXPECT_EQ(pack::crc32("123456789"), 0xCBF43926u);                                // the check value
}

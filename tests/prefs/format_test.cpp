// format_test.cpp -- the save's texts: numbers, strings, the JSON writer and the reading rules.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>

#include "prefs/pref_value.hpp"
#include "prefs/prefs_json.hpp"

namespace bg {
namespace {

// Pins down the exact texts a save is made of, since a changed character would also change the
// signature. Numbers and strings are checked alone, then whole tables are written, read back by
// the type rules, refused when malformed, and turned into signature text. The writer and the
// signature format the same values differently: 2.0 is "2.0" in the file and "2" in the signature.
// Most checks run from case tables whose names are turned into test names.
struct NumberCase {
    double value;
    const char* text; // the default text (signature, dump)
    const char* json; // in the file
};

class NumberText : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberText, FifteenDigitsAndTheFractionRule) {
    EXPECT_EQ(formatNumber(GetParam().value), GetParam().text);
    EXPECT_EQ(jsonNumberText(GetParam().value), GetParam().json);
}

// Fifteen significant digits are kept and trailing zeros dropped: 1e-7f is 1.0000000116860974e-07,
// rounds to 1.00000001168610e-07 and loses the last zero. 999999999999999 just fits, while 1e15
// needs a sixteenth digit and switches to an exponent; small numbers switch between 0.0001 and
// 0.00001. In the file, a text with neither point nor exponent gets ".0", so that it reads back as
// a fraction and not as an int.
INSTANTIATE_TEST_SUITE_P(
    Prefs, NumberText,
    ::testing::Values(NumberCase{2.0, "2", "2.0"}, NumberCase{-3.0, "-3", "-3.0"},
                      NumberCase{0.5, "0.5", "0.5"}, NumberCase{-0.0, "-0", "-0.0"},
                      NumberCase{0.1, "0.1", "0.1"},
                      NumberCase{double(0.1f), "0.100000001490116", "0.100000001490116"},
                      NumberCase{1.0 / 3.0, "0.333333333333333", "0.333333333333333"},
                      // an exponent already marks a number: no ".0" after it
                      NumberCase{1e20, "1e+20", "1e+20"},
                      NumberCase{double(1e-7f), "1.0000000116861e-07", "1.0000000116861e-07"},
                      NumberCase{123456789012345678.0, "1.23456789012346e+17", "1.23456789012346e+17"},
                      NumberCase{999999999999999.0, "999999999999999", "999999999999999.0"},
                      NumberCase{1e15, "1e+15", "1e+15"}, NumberCase{0.0001, "0.0001", "0.0001"},
                      NumberCase{0.00001, "1e-05", "1e-05"}));

// A decimal comma from the machine's locale would change every signature: the texts must not follow it.
struct CommaDecimal : std::numpunct<char> {
    // With these rules a stream that follows the global locale prints 1234567.25 as 1.234.567,25,
    // so both the point and the grouping would show up in the result.
    char do_decimal_point() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
    char do_thousands_sep() const override { return '.'; }
};

TEST(NumberLocale, TextsIgnoreTheProcessLocale) {
    // The new locale owns the facet and deletes it. The global C++ locale and the C locale are
    // separate settings for an unnamed locale like this one, hence the setlocale calls below.
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    // Copied into a string because later setlocale calls may overwrite the buffer it returns.
    std::string cLocale = std::setlocale(LC_ALL, nullptr);
    // A C locale with a decimal comma, where the machine has one.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "C.UTF-8"})
        if (std::setlocale(LC_ALL, name)) break;
    PrefTable table{{"b", PrefValue(1234567.25)}, {"a", PrefValue(PrefList{PrefValue(0.5), PrefValue(2.0)})}};
    // Both texts are made while the foreign locales are active but compared after the old ones are
    // back, so a failure message prints normally and cannot leave the locale changed.
    const std::string json = writeJson(table);
    const std::string signed_ = signatureText(table, "k");
    std::locale::global(before);
    std::setlocale(LC_ALL, cLocale.c_str());
    EXPECT_EQ(json, R"({"a":[0.5,2.0],"b":1234567.25})");
    EXPECT_EQ(signed_, "ka[0.5, 2]b1234567.25k");
}

struct StringCase {
    const char* name;
    std::string utf8;
    const char* json;
};
void PrintTo(const StringCase& c, std::ostream* os) {
    *os << c.name;
}

class JsonString : public ::testing::TestWithParam<StringCase> {};

TEST_P(JsonString, EscapedPerCodePoint) {
    std::string out;
    appendJsonString(out, GetParam().utf8);
    EXPECT_EQ(out, GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, JsonString,
    ::testing::Values(
        StringCase{"empty", "", R"("")"}, StringCase{"printable", "Grove 1 ~!", R"("Grove 1 ~!")"},
        StringCase{"named escapes", "\b\t\n\f\r\"\\", R"("\b\t\n\f\r\"\\")"},
        StringCase{"other controls", std::string("\0\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
        StringCase{"delete", "\x7f", R"("\u007f")"}, StringCase{"latin", "caf\xc3\xa9", R"("caf\u00e9")"},
        StringCase{"line separator", "\xe2\x80\xa8", R"("\u2028")"},
        StringCase{"above the basic plane", "\xf0\x9f\x8c\xb3", R"("\ud83c\udf33")"},
        StringCase{"slash stays", "a/b", R"("a/b")"}, StringCase{"broken UTF-8", "a\xc3", R"("a\ufffd")"}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// EF BF BD is U+FFFD. In these sequences each bad byte gets a replacement of its own, so 2, 3 and
// 4 bytes give as many characters.
TEST(Utf8, InvalidSequencesBecomeReplacementCharacters) {
    EXPECT_EQ(validUtf8("ok \xc3\xa9"), "ok \xc3\xa9");
    EXPECT_EQ(validUtf8("\xc0\xaf"), "\xef\xbf\xbd\xef\xbf\xbd");                 // overlong "/"
    EXPECT_EQ(validUtf8("\xed\xa0\x80"), "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"); // a surrogate
    EXPECT_EQ(validUtf8("\xf4\x90\x80\x80"),
              "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"); // past U+10FFFF
}

// The entries are listed out of order on purpose: the output follows the byte order of the keys,
// so the accented key, starting with 0xC3, comes after the letters. Raw JSON is copied in as it
// stands, without quotes.
TEST(JsonWriter, CompactInTableOrderWithEveryKind) {
    PrefTable table{
        {"i", PrefValue(std::int32_t{-7})},
        {"d", PrefValue(2.0)},
        {"s", PrefValue(std::string("x\"y"))},
        {"b", PrefValue(true)},
        {"l", PrefValue(PrefList{PrefValue(std::int32_t{1}), PrefValue(1.5), PrefValue(std::string("t")),
                                 PrefValue(false), PrefValue(PrefRawJson{"null"})})},
        {"o", PrefValue(PrefRawJson{R"({"a":[1,2]})"})},
        {"\xc3\xa9", PrefValue(std::int32_t{1})},
    };
    EXPECT_EQ(
        writeJson(table),
        R"({"b":true,"d":2.0,"i":-7,"l":[1,1.5,"t",false,null],"o":{"a":[1,2]},"s":"x\"y","\u00e9":1})");
    EXPECT_EQ(writeJson({}), "{}");
}

struct ReadCase {
    const char* name;
    const char* json;
    PrefTable expected;
};
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class JsonReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(JsonReading, MapsValuesByTheReadingRules) {
    PrefTable table;
    std::string error;
    ASSERT_EQ(readJson(GetParam().json, table, error), JsonReadResult::Ok) << error;
    EXPECT_EQ(table, GetParam().expected);
}

const PrefValue I(std::int32_t v) {
    return PrefValue(v);
}
const PrefValue D(double v) {
    return PrefValue(v);
}
const PrefValue Raw(const char* t) {
    return PrefValue(PrefRawJson{t});
}

// Digits alone make an int, while a point or exponent makes a double, so 5.0 stays a double. An
// int out of range and a null are left out at the top level, but inside a list they are kept as a
// double and as raw text, so the other elements keep their positions. Nested objects become
// compact raw text with sorted keys: "b" before "a" comes back as "a" before "b". The lowest int
// is written as -2147483647 - 1 because 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(
    Prefs, JsonReading,
    ::testing::Values(
        ReadCase{"int", R"({"a":5})", {{"a", I(5)}}},
        ReadCase{"int limits",
                 R"({"a":2147483647,"b":-2147483648})",
                 {{"a", I(2147483647)}, {"b", I(-2147483647 - 1)}}},
        ReadCase{"fraction", R"({"a":5.0})", {{"a", D(5.0)}}},
        ReadCase{"exponent", R"({"a":1e2,"b":1E2})", {{"a", D(100.0)}, {"b", D(100.0)}}},
        ReadCase{
            "too big for an int is left out", R"({"a":2147483648,"b":-2147483649,"c":1})", {{"c", I(1)}}},
        ReadCase{"null is left out", R"({"a":null})", {}},
        ReadCase{
            "string and bool",
            R"({"s":"caf\u00e9","t":true,"f":false})",
            {{"s", PrefValue(std::string("caf\xc3\xa9"))}, {"t", PrefValue(true)}, {"f", PrefValue(false)}}},
        ReadCase{"list",
                 R"({"l":[1,2.5,"s",true,null,[1],{"x":1},2147483648]})",
                 {{"l", PrefValue(PrefList{I(1), D(2.5), PrefValue(std::string("s")), PrefValue(true),
                                           Raw("null"), Raw("[1]"), Raw(R"({"x":1})"), D(2147483648.0)})}}},
        ReadCase{
            "object kept", R"({"o":{"b":[1,2],"a":"\u00e9"}})", {{"o", Raw(R"({"a":"\u00e9","b":[1,2]})")}}},
        ReadCase{"last duplicate wins", R"({"a":1,"a":2})", {{"a", I(2)}}}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

struct BadCase {
    const char* name;
    std::string text;
    JsonReadResult result;
    const char* errorHas;
};
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class JsonBadText : public ::testing::TestWithParam<BadCase> {};

TEST_P(JsonBadText, IsReportedNotThrown) {
    // Starts with an old entry to prove that a failed read empties the table and does not leave
    // earlier data in it.
    PrefTable table{{"stale", PrefValue(std::int32_t{1})}};
    std::string error;
    EXPECT_EQ(readJson(GetParam().text, table, error), GetParam().result);
    EXPECT_NE(error.find(GetParam().errorHas), std::string::npos) << error;
    EXPECT_TRUE(table.empty());
}

// NotObject means well-formed JSON with the wrong root, and Invalid means text the reader refuses.
// The first message counts the 12 bytes of [1,"secret"] and names the kind, not the content. 1e400
// is beyond the largest double, about 1.8e308, and a hundred nested arrays go past the depth
// limit.
INSTANTIATE_TEST_SUITE_P(
    Prefs, JsonBadText,
    ::testing::Values(
        BadCase{"array root", R"([1,"secret"])", JsonReadResult::NotObject, "a JSON array of 12 bytes"},
        BadCase{"number root", "42", JsonReadResult::NotObject, "a JSON number of 2 bytes"},
        BadCase{"cut short", R"({"a":)", JsonReadResult::Invalid, "parse error"},
        BadCase{"trailing text", R"({"a":1}x)", JsonReadResult::Invalid, "parse error"},
        BadCase{"empty", "", JsonReadResult::Invalid, "parse error"},
        BadCase{"number overflow", R"({"a":1e400})", JsonReadResult::Invalid, "number overflow"},
        BadCase{"bad UTF-8", "{\"a\":\"\xff\"}", JsonReadResult::Invalid, "UTF-8"},
        BadCase{"nested too deeply", "{\"a\":" + std::string(100, '[') + std::string(100, ']') + "}",
                JsonReadResult::Invalid, "nested too deeply"}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(JsonNotObject, DescriptionNeverQuotesTheText) {
    PrefTable table;
    std::string error;
    // The text holds a key and a score, and neither may turn up in the description.
    ASSERT_EQ(readJson(R"(["LevelScore1",900])", table, error), JsonReadResult::NotObject);
    EXPECT_EQ(error.find("LevelScore1"), std::string::npos) << error;
    EXPECT_EQ(error.find("900"), std::string::npos) << error;
}

// The text is the key, then each name directly followed by its value, then the key again. "B" is
// 0x42 and sorts before "a", 0x61. The signature's own entry is skipped, since it is computed from
// this text and cannot be part of it. Booleans read True and False, and 1.0 in a list is just 1.
TEST(SignatureText, KeysInByteOrderSignatureLeftOutValuesAsText) {
    PrefTable table{{"b", PrefValue(std::string("x y"))},
                    {"B", PrefValue(true)},
                    {"a", PrefValue(PrefList{PrefValue(std::string("s")), PrefValue(1.0), PrefValue(false)})},
                    {std::string(PREFS_SIGNATURE_KEY), PrefValue(std::string("0123"))},
                    {"c", PrefValue(std::int32_t{-4})},
                    {"o", Raw(R"({"k":1})")}};
    EXPECT_EQ(signatureText(table, "KEY"), R"(KEYBTruea[s, 1, False]bx yc-4o{"k":1}KEY)");
    EXPECT_EQ(signatureText({}, ""), "");
}

} // namespace
} // namespace bg

// typed_values_test.cpp -- typed writes and reads: how each kind is held, defaults, mismatch messages.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "base/log.hpp"
#include "prefs/prefs_crypto.hpp"
#include "prefs/prefs_json.hpp"
#include "prefs/prefs_test_support.hpp"

namespace bg::test {
namespace {

using P = SecuredPlayerPrefs;

// Fixture that starts each test with a key set, so the typed calls work at once. Tests that look
// at memory read straight back; those that care about the file go through saveAndReload() and can
// check the stored text with fileJson().
class TypedValues : public PrefsTest {
  protected:
    void SetUp() override {
        // The override hides the base version, so its preparation has to be called by hand, and
        // before the store is first used.
        PrefsTest::SetUp();
        P::SetSecretKey(kPhrase);
    }
    // After this the values come from the file and no longer from memory. The empty log shows that
    // the main file itself was accepted, not a copy after a message.
    void saveAndReload() {
        ASSERT_TRUE(P::Save());
        restart();
        ASSERT_TRUE(logTexts().empty()) << ::testing::PrintToString(logTexts());
    }
    // The main file's JSON text.
    std::string fileJson() { return decryptFile(savePath(), keyText()); }
};

// Each case writes through the typed API (or a file, for kinds the API never writes), reads, and names
// the result and the exact log lines the read gives.
struct ReadCase {
    const char* name;
    // Empty for the cases that read a missing entry; the test checks for that before the call.
    std::function<void()> write;
    // Gives text whatever the kind read, so one comparison serves ints, lists and colours alike.
    std::function<std::string()> read;
    std::string result;
    // The complete list of lines in their order. An empty list is a demand too: the read must be
    // silent.
    std::vector<std::string> log;
};
// Shows a failed case by its name; the functions inside could not be printed in any useful way.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

// The overloads of text() join a list with commas and no brackets, so that a whole list fits in
// ReadCase::result. An empty list gives an empty text.
std::string text(const std::vector<float>& v) {
    std::string out;
    for (float f : v)
        out += (out.empty() ? "" : ",") + formatNumber(f);
    return out;
}
std::string text(const std::vector<std::int32_t>& v) {
    std::string out;
    for (auto i : v)
        out += (out.empty() ? "" : ",") + std::to_string(i);
    return out;
}
// Empty strings keep their place between the commas: x, an empty string and y give "x,,y".
std::string text(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v)
        out += (out.empty() ? "" : ",") + s;
    return out;
}

class TypedRead : public TypedValues, public ::testing::WithParamInterface<ReadCase> {};

// Writes, reads once and compares both the value and the log, so a right default with a wrong or
// missing message still fails.
TEST_P(TypedRead, GivesTheValueOrTheDefaultWithItsMessage) {
    // Calling an empty std::function would throw, so the cases without a write skip this step.
    if (GetParam().write) GetParam().write();
    // Drops what the write itself logged. The refused infinity, for one, leaves its message at the
    // write, and the case expects none from the read.
    clearLog();
    EXPECT_EQ(GetParam().read(), GetParam().result);
    EXPECT_EQ(logTexts(), GetParam().log);
}

// Differs from every list the float cases store, so "9,8" in a result can only mean that the
// default was returned.
const std::vector<float> kDefaultFloats{9, 8};

// A value of the wrong kind gives the default and one message, a missing one the default in
// silence. A float read as an int is the exception: it is truncated, so -2.75 gives -2, but 3e9 is
// above 2147483647 and gives the default 4. The other way round, an int is not widened to a float.
// Booleans are held as integers and only 1 is true, so 2 reads as false without a message.
INSTANTIATE_TEST_SUITE_P(
    Prefs, TypedRead,
    ::testing::Values(
        ReadCase{"missing int gives the default",
                 nullptr,
                 [] { return std::to_string(P::GetInt("levelsLoaded", 1)); },
                 "1",
                 {}},
        ReadCase{"int",
                 [] { P::SetInt("levelsLoaded", 7); },
                 [] { return std::to_string(P::GetInt("levelsLoaded", 1)); },
                 "7",
                 {}},
        ReadCase{"int from a float truncates",
                 [] { P::SetFloat("f", -2.75f); },
                 [] { return std::to_string(P::GetInt("f", 0)); },
                 "-2",
                 {}},
        ReadCase{"int from a string",
                 [] { P::SetString("s", "12"); },
                 [] { return std::to_string(P::GetInt("s", 4)); },
                 "4",
                 {"Error: s is not an int - return defaultValue, type found: string"}},
        ReadCase{"int from a list",
                 [] { P::SetIntArray("l", {1}); },
                 [] { return std::to_string(P::GetInt("l", 4)); },
                 "4",
                 {"Error: l is not an int - return defaultValue, type found: list"}},
        ReadCase{"int from a float beyond the int range",
                 [] { P::SetFloat("f", 3e9f); },
                 [] { return std::to_string(P::GetInt("f", 4)); },
                 "4",
                 {"Error: f is not an int - return defaultValue, type found: double out of the int range"}},
        ReadCase{"float",
                 [] { P::SetFloat("f", 0.1f); },
                 [] { return formatNumber(P::GetFloat("f", 0)); },
                 formatNumber(0.1f),
                 {}},
        ReadCase{"float from an int",
                 [] { P::SetInt("i", 3); },
                 [] { return formatNumber(P::GetFloat("i", 9)); },
                 "9",
                 {"Error: i is not a float - return defaultValue"}},
        ReadCase{"non-finite float is refused",
                 [] { P::SetFloat("f", std::numeric_limits<float>::infinity()); },
                 [] { return std::to_string(P::HasKey("f")); },
                 "0",
                 {}},
        ReadCase{"string",
                 [] { P::SetString("s", "caf\xc3\xa9"); },
                 [] { return P::GetString("s", "d"); },
                 "caf\xc3\xa9",
                 {}},
        ReadCase{"string from an int",
                 [] { P::SetInt("i", 3); },
                 [] { return P::GetString("i", "d"); },
                 "d",
                 {"Error: i is not a string - return defaultValue"}},
        ReadCase{"bool true is the integer 1",
                 [] { P::SetBool("b", true); },
                 [] { return std::to_string(P::GetInt("b", 0)) + std::to_string(P::GetBool("b", false)); },
                 "11",
                 {}},
        ReadCase{"bool false",
                 [] { P::SetBool("b", false); },
                 [] { return std::to_string(P::GetBool("b", true)); },
                 "0",
                 {}},
        ReadCase{"bool from the integer 2 is false",
                 [] { P::SetInt("b", 2); },
                 [] { return std::to_string(P::GetBool("b", true)); },
                 "0",
                 {}},
        ReadCase{"bool from a float",
                 [] { P::SetFloat("b", 1); },
                 [] { return std::to_string(P::GetBool("b", true)); },
                 "1",
                 {"Error: b is not a bool - return defaultValue"}},
        ReadCase{"int array",
                 [] {
                     P::SetIntArray("a", {3, -1, 2});
                 },
                 [] { return text(P::GetIntArray("a", {0})); },
                 "3,-1,2",
                 {}},
        ReadCase{"int array from floats",
                 [] { P::SetFloatArray("a", {1.5f}); },
                 [] { return text(P::GetIntArray("a", {7})); },
                 "7",
                 {"Error: a is not a int[] - return defaultValue - element 0 is a double"}},
        ReadCase{"int array from an int",
                 [] { P::SetInt("a", 1); },
                 [] { return text(P::GetIntArray("a", {7})); },
                 "7",
                 {"Error: a is not a int[] - return defaultValue"}},
        ReadCase{"string array",
                 [] {
                     P::SetStringArray("a", {"x", "", "y"});
                 },
                 [] { return text(P::GetStringArray("a", {})); },
                 "x,,y",
                 {}},
        ReadCase{"string array from ints",
                 [] { P::SetIntArray("a", {1}); },
                 [] { return text(P::GetStringArray("a", {"d"})); },
                 "d",
                 {"Error: a is not a string[] - return defaultValue - element 0 is a int"}},
        ReadCase{"string array from a string",
                 [] { P::SetString("a", "x"); },
                 [] { return text(P::GetStringArray("a", {"d"})); },
                 "d",
                 {"Error: a is not a string[] - return defaultValue"}},
        ReadCase{"float array",
                 [] {
                     P::SetFloatArray("a", {0.5f, -2});
                 },
                 [] { return text(P::GetFloatArray("a", kDefaultFloats)); },
                 "0.5,-2",
                 {}},
        ReadCase{"float array from ints",
                 [] {
                     // The integers are refused at the first element, not converted. Ahead of the
                     // error comes a line with the first value of the list, here "mop:4"; a value
                     // that is no list at all gives the error alone.
                     P::SetIntArray("a", {4, 5});
                 },
                 [] { return text(P::GetFloatArray("a", kDefaultFloats)); },
                 "9,8",
                 {"mop:4", "Error: a is not a float[] - return defaultValue - element 0 is a int"}},
        ReadCase{"float array from a float",
                 [] { P::SetFloat("a", 1); },
                 [] { return text(P::GetFloatArray("a", kDefaultFloats)); },
                 "9,8",
                 {"Error: a is not a float[] - return defaultValue"}},
        ReadCase{"missing colour gives the default without a message",
                 nullptr,
                 [] {
                     const Color c = P::GetColor("c", {0.1f, 0.2f, 0.3f, 0.4f});
                     return text(std::vector<float>{c.r, c.g, c.b, c.a});
                 },
                 text(std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}),
                 {}},
        ReadCase{"colour of three numbers",
                 [] {
                     // One number short of r, g, b and a. The whole default is returned; the three
                     // stored numbers are not mixed into it.
                     P::SetFloatArray("c", {1, 0, 0});
                 },
                 [] {
                     const Color c = P::GetColor("c", {0.5f, 0.5f, 0.5f, 1});
                     return text(std::vector<float>{c.r, c.g, c.b, c.a});
                 },
                 "0.5,0.5,0.5,1",
                 {"this key doesn't store a Color"}},
        ReadCase{"colour of five numbers",
                 [] {
                     // One number too many gets the same message as too few but another result:
                     // the first four numbers are used and the 7 is dropped.
                     P::SetFloatArray("c", {1, 0, 0, 1, 7});
                 },
                 [] {
                     const Color c = P::GetColor("c", {});
                     return text(std::vector<float>{c.r, c.g, c.b, c.a});
                 },
                 "1,0,0,1",
                 {"this key doesn't store a Color"}},
        ReadCase{"vector2 of one number",
                 [] { P::SetFloatArray("v", {3}); },
                 [] {
                     // The single stored 3 does not become x; a list that is too short gives the
                     // default for both parts.
                     const Vec2 v = P::GetVector2("v", {1, 2});
                     return text(std::vector<float>{v.x, v.y});
                 },
                 "1,2",
                 {"Error: v is not a Vector2 - return defaultValue"}},
        ReadCase{"vector3 of two numbers",
                 [] {
                     // A Vector2 is held as a plain list of two floats, so to GetVector3() it is a
                     // list with one number missing.
                     P::SetVector2("v", {3, 4});
                 },
                 [] {
                     const Vec3 v = P::GetVector3("v", {1, 2, 3});
                     return text(std::vector<float>{v.x, v.y, v.z});
                 },
                 "1,2,3",
                 {"Error: v is not a Vector3 - return defaultValue"}},
        ReadCase{"quaternion of an empty list",
                 [] { P::SetFloatArray("q", {}); },
                 [] {
                     // Called without a default, so the result 0,0,0,1 is the one built into the
                     // call: no rotation. The message shows that the empty list was stored, as a
                     // missing entry would have been silent.
                     const auto q = P::GetQuaternion("q");
                     return text(std::vector<float>{q.x, q.y, q.z, q.w});
                 },
                 "0,0,0,1",
                 {"Error: q is not a Quaternion - return defaultValue"}}),
    [](const auto& info) {
        std::string name = info.param.name;
        // GoogleTest allows only letters, digits and underscores in a name, so the hyphen of
        // "non-finite" has to go as well as the spaces. The cast is needed because isalnum is
        // undefined for negative char values.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST_F(TypedValues, NonFiniteFloatsAreRefusedWithAMessage) {
    P::SetFloat("f", 1.5f);
    clearLog();
    P::SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    // One bad element refuses the whole list, so not even the good 1 is stored. The Vector2 below
    // is refused with the message for float[], since it is held as such a list.
    P::SetFloatArray("a", {1, -std::numeric_limits<float>::infinity()});
    P::SetVector2("v", {std::numeric_limits<float>::infinity(), 0});
    EXPECT_EQ(logTexts(), (std::vector<std::string>{"Error: f is not a finite float - not stored",
                                                    "Error: a is not a finite float[] - not stored",
                                                    "Error: v is not a finite float[] - not stored"}));
    EXPECT_EQ(P::GetFloat("f", 0), 1.5f) << "the old value stays";
    EXPECT_FALSE(P::HasKey("a"));
    EXPECT_FALSE(P::HasKey("v"));
}

// Sets the key again on the living store instead of restarting it. The change is already saved, so
// this reads the file, and the 7 has to come back from there.
TEST_F(TypedValues, LevelsLoadedSurvivesSaveAndNewKey) {
    EXPECT_EQ(P::GetInt("levelsLoaded", 1), 1);
    P::SetInt("levelsLoaded", 7);
    EXPECT_EQ(P::GetInt("levelsLoaded", 1), 7);
    ASSERT_TRUE(P::Save());
    P::SetSecretKey(kPhrase);
    EXPECT_EQ(P::GetInt("levelsLoaded", 1), 7);
}

TEST_F(TypedValues, FloatTwoReadsBackAsFloatAndAsInt) {
    P::SetFloat("f", 2);
    saveAndReload();
    // The ".0" marks the number as a float in the file. As a bare 2 it would load as an int, and
    // GetFloat() would then refuse it. Position 1 is right after the opening brace.
    EXPECT_EQ(fileJson().find(R"("f":2.0)"), 1u) << fileJson();
    EXPECT_EQ(P::GetFloat("f", 0), 2.0f);
    EXPECT_EQ(P::GetInt("f", 0), 2);
    EXPECT_TRUE(logTexts().empty());
}

TEST_F(TypedValues, FloatsComeBackBitForBitAcrossSaveAndLoad) {
    // Values that a careless number format would spoil: fractions with no exact binary form, a
    // negative zero, the largest and smallest normal floats, and 1e-45f, which is below the normal
    // range. 16777217 is 2 to the 24th plus 1, which a float cannot hold, so it is already
    // 16777216 here.
    const std::vector<float> floats{0.1f,   1.0f / 3.0f, -0.0f,       FLT_MAX, -FLT_MAX,   FLT_MIN,
                                    1e-45f, 16777217.0f, 3.14159274f, 1e20f,   123456.789f};
    for (std::size_t i = 0; i < floats.size(); ++i)
        P::SetFloat("f" + std::to_string(i), floats[i]);
    // The same values go in once singly and once as a list, so both ways of storing floats are
    // covered.
    P::SetFloatArray("all", floats);
    saveAndReload();
    const auto back = P::GetFloatArray("all", {});
    // Stops the test on a wrong size, because the loop below indexes both lists with the same i.
    ASSERT_EQ(back.size(), floats.size());
    for (std::size_t i = 0; i < floats.size(); ++i) {
        // The default 7 is not among the values, so an entry that got lost cannot pass the
        // comparison.
        const float one = P::GetFloat("f" + std::to_string(i), 7);
        // Compares bytes because == would call -0.0 and 0.0 equal and so miss a lost sign.
        EXPECT_EQ(std::memcmp(&one, &floats[i], sizeof one), 0) << floats[i];
        EXPECT_EQ(std::memcmp(&back[i], &floats[i], sizeof one), 0) << floats[i];
    }
}

TEST_F(TypedValues, QuaternionIsStoredWFirstAndReadBack) {
    P::SetQuaternion("q", {0.1f, 0.2f, 0.3f, 0.9f});
    // The setter takes x, y, z, w, but the list starts with w: 0.1, 0.2, 0.3, 0.9 is held as 0.9,
    // 0.1, 0.2, 0.3. Changing this order would turn every rotation in existing saves into another
    // one.
    EXPECT_EQ(P::GetFloatArray("q", {}), (std::vector<float>{0.9f, 0.1f, 0.2f, 0.3f}));
    saveAndReload();
    // The numbers are the floats widened to double and written with 15 significant digits, so 0.1f
    // appears as 0.100000001490116. That is enough to get the same float back.
    EXPECT_NE(
        fileJson().find(R"("q":[0.899999976158142,0.100000001490116,0.200000002980232,0.300000011920929])"),
        std::string::npos);
    EXPECT_EQ(P::GetQuaternion("q", {}), (P::Quaternion{0.1f, 0.2f, 0.3f, 0.9f}));
}

// Vectors and colours are held in the order of their members, with no part moved to the front as
// with the quaternion. Reading v3 as a plain list shows the stored order itself.
TEST_F(TypedValues, RecordsKeepTheirOrder) {
    P::SetVector2("v2", {1, 2});
    P::SetVector3("v3", {1, 2, 3});
    P::SetColor("c", {0.25f, 0.5f, 0.75f, 1});
    saveAndReload();
    EXPECT_EQ(P::GetFloatArray("v3", {}), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(P::GetVector2("v2", {}), (Vec2{1, 2}));
    EXPECT_EQ(P::GetVector3("v3", {}), (Vec3{1, 2, 3}));
    EXPECT_EQ(P::GetColor("c", {}), (Color{0.25f, 0.5f, 0.75f, 1}));
}

TEST_F(TypedValues, ArraysAreCopiesBothWays) {
    std::vector<std::int32_t> mine{1, 2};
    P::SetIntArray("a", mine);
    // Neither the caller's list nor the returned one shares storage with the table: after 99 goes
    // into the first and 42 into the second, the table still holds 1, 2.
    mine[0] = 99;
    auto got = P::GetIntArray("a", {});
    got[1] = 42;
    EXPECT_EQ(P::GetIntArray("a", {}), (std::vector<std::int32_t>{1, 2}));
}

// A write does not look at the kind already held: the list gives way to a string and the string to
// an int, without a delete in between.
TEST_F(TypedValues, WritesReplaceAnyKind) {
    P::SetIntArray("k", {1});
    P::SetString("k", "now a string");
    EXPECT_EQ(P::GetString("k", ""), "now a string");
    P::SetInt("k", 5);
    EXPECT_EQ(P::GetInt("k", 0), 5);
}

TEST_F(TypedValues, StringsWithEveryKindOfCharacterSurviveSaveAndLoad) {
    using namespace std::string_literals;
    // The s suffix makes a std::string of the full length; a plain literal would end at the
    // embedded nul. The space after \x7f matters too, as the letters c, a and f would otherwise be
    // read as more hex digits. The text serves both as a key and as a value, so both ways into the
    // JSON are covered.
    const std::string odd = "nul\0 tab\t quote\" back\\ del\x7f caf\xc3\xa9 \xf0\x9f\x8c\xb3 \xe2\x80\xa8"s;
    P::SetString(odd, odd);
    P::SetStringArray("list", {odd, ""});
    // The byte 0xff never occurs in valid UTF-8. It comes back as the three bytes of U+FFFD, the
    // replacement character.
    P::SetString("broken", "a\xff");
    saveAndReload();
    EXPECT_EQ(P::GetString(odd, ""), odd);
    EXPECT_EQ(P::GetStringArray("list", {}), (std::vector<std::string>{odd, ""}));
    EXPECT_EQ(P::GetString("broken", ""), "a\xef\xbf\xbd") << "invalid UTF-8 is held as it will load";
}

// Builds the file by hand, because the typed setters cannot write a boolean, an object, a mixed
// list or a double beyond the float range. The load must keep such values, each read must refuse
// them with the right message, and a save must not alter them.
TEST_F(TypedValues, KindsOnlyAFileCanHoldAreKeptAndReadWithTheirMessages) {
    ASSERT_TRUE(P::Save());
    const std::string key = keyText();
    PrefTable table{
        {"b", PrefValue(true)},
        {"o", PrefValue(PrefRawJson{R"({"x":[1,2]})"})},
        {"mixed", PrefValue(PrefList{PrefValue(1.5), PrefValue(true), PrefValue(std::string("s"))})},
        {"vast", PrefValue(1e300)},
        {"vasts", PrefValue(PrefList{PrefValue(-1e300)})}};
    // The load would reject the file without a matching signature. Since C++17 the right side of
    // an assignment is evaluated before the left, so the text is signed before the signature's own
    // entry is added to the table.
    table[std::string(PREFS_SIGNATURE_KEY)] = PrefValue(sha1Hex(asciiBytes(signatureText(table, key))));
    // Replaces the main file only. The copies still hold the empty save from above, so a rejected
    // main file would leave the table without these entries; the check of the log after the
    // restart catches that first.
    encryptToFile(savePath(), writeJson(table), key);
    restart();
    ASSERT_TRUE(logTexts().empty()) << ::testing::PrintToString(logTexts());
    EXPECT_FALSE(P::GetBool("b", false)) << "a boolean from a file is not an integer 1";
    EXPECT_EQ(P::GetInt("o", 3), 3);
    EXPECT_EQ(P::GetFloatArray("mixed", {}), std::vector<float>{});
    // The largest float is about 3.4e38. A cast of 1e300 could not give a usable value, so the
    // read returns its default, for a single number as for a list element.
    EXPECT_EQ(P::GetFloat("vast", 5), 5) << "no float is that large";
    EXPECT_EQ(P::GetFloatArray("vasts", {5}), std::vector<float>{5});
    // The lines follow the order of the reads above. For "mixed" the 1.5 passes as element 0, so
    // the error names element 1.
    EXPECT_EQ(logTexts(),
              (std::vector<std::string>{
                  "Error: b is not a bool - return defaultValue",
                  "Error: o is not an int - return defaultValue, type found: object",
                  "mop:1.5",
                  "Error: mixed is not a float[] - return defaultValue - element 1 is a bool",
                  "Error: vast is not a float - return defaultValue",
                  "mop:-1e+300",
                  "Error: vasts is not a float[] - return defaultValue - element 0 is out of the float range",
              }));
    // The dump is for reading, not for loading: booleans appear as True, which is not JSON, while
    // the raw object is passed through character by character. The entries come in key order, not
    // in the order of the table above.
    EXPECT_EQ(
        P::ToPrettyString(),
        R"({"b": True, "mixed": [1.5, True, "s"], "o": {"x":[1,2]}, "vast": 1e+300, "vasts": [-1e+300]})");
    ASSERT_TRUE(P::Save());
    // Equality covers the signature as well: unchanged values give the same signed text, so the
    // new save carries the same signature as the one made by hand.
    EXPECT_EQ(fileJson(), writeJson(table)) << "kept values are written back as they were read";
}

TEST_F(TypedValues, GetKeysAndTheDumpListEverythingButTheSignature) {
    P::SetInt("levelsLoaded", 3);
    P::SetString("name", "Ann");
    P::SetFloatArray("xy", {0.5f, 2});
    P::SetStringArray("tags", {"a", "b"});
    ASSERT_TRUE(P::Save());
    // The keys come sorted, not in the order of the writes: "xy" was set before "tags" but is
    // listed after it. The save has put the signature in the table, and it still must not appear.
    EXPECT_EQ(P::GetKeys(), (std::vector<std::string>{"levelsLoaded", "name", "tags", "xy"}));
    // Unlike the file, the dump puts a space after each colon and comma and shows the float 2
    // without its ".0".
    EXPECT_EQ(P::ToPrettyString(),
              R"({"levelsLoaded": 3, "name": "Ann", "tags": ["a", "b"], "xy": [0.5, 2]})");
    EXPECT_EQ(P::ToJson(), P::ToPrettyString());
    P::DeleteAll();
    EXPECT_EQ(P::ToPrettyString(), "{}");
}

} // namespace
} // namespace bg::test

// The level checker rejects what the game would play wrongly, one fault a case, and passes a sound level.
#include <gtest/gtest.h>

#include <string>

#include "level_check.hpp"
#include "tree_paths.hpp"

using namespace bg::levels;

namespace {

// Feeds small level documents, written inline, through the same reader and checker and looks at
// the problems that come back. problemsOf wraps a fragment in a level element and checks it
// against the sprite names of the real manifest, and joined flattens the answer into one string. A
// sound level must give an empty string, a faulty one a string that contains a given phrase. The
// static set is read once, on first use, and then shared by the tests.
const std::set<std::string>& sprites() {
    static const auto names = readSpriteNames(bg::sourceTree() + "/assets/sprites/manifest.txt");
    return names;
}

// The body is only the inside of the level element, so a case can append balls to a ready-made
// config. Broken XML takes the same road and must come back as a problem in the list.
std::vector<std::string> problemsOf(const std::string& body) {
    return checkLevel(readLevelText("<level>" + body + "</level>"), sprites());
}

// No problems give "", so comparing with "" both demands a sound level and prints each complaint
// when the test fails.
std::string joined(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v)
        out += s + "; ";
    return out;
}

// Already stocks three ball1, so cases built on it have something to shoot. Adding another ball1
// stock entry to it makes that kind listed twice.
const char* kPuzzle = R"(<config levleType="puzzle1"/><inventarBall type="ball1" ammount="3"/>)";
const char* kArcade =
    R"(<config levleType="arcade" useBalls="ball1,ball2" scoresRequired="0" shootsIntervalRowsPopup="-1"/>)";

} // namespace

TEST(LevelChecker, PassesASoundPuzzleAndASoundArcadeLevel) {
    // These are the last cells of their rows: 9 in row 1 and 8 in row 2, since even rows are one
    // cell shorter. The ball in row 2 hangs from the one above it.
    EXPECT_EQ(joined(problemsOf(std::string(kPuzzle) + R"(<ball type="ball1" xPos="9" yPos="1"/>
        <ball type="ball1" xPos="8" yPos="2"/>)")),
              "");
    // Row 7 is the first free row under the six generated ones, which hold this ball although the
    // file lists nothing above it. The next test shows row 6 refused.
    EXPECT_EQ(joined(problemsOf(std::string(kArcade) + R"(<ball type="ball2" xPos="3" yPos="7"/>)")), "");
    // Held from the top through a chain, and beside a block (a block itself never falls).
    EXPECT_EQ(joined(problemsOf(std::string(kPuzzle) + R"(<ball type="ball1" xPos="1" yPos="1"/>
        <ball type="ball2" xPos="1" yPos="2"/><ball type="ball3" xPos="2" yPos="3"/>
        <ball type="ball12" xPos="6" yPos="4"/><ball type="ball1" xPos="6" yPos="5"/>)")),
              "");
    // A stock amount may be the word "infinite" instead of a number, and a ring level needs no
    // balls on its board, only holders.
    EXPECT_EQ(joined(problemsOf(R"(<config levleType="puzzle2"/><holder type="ball2" xPos="1" yPos="2"/>
        <inventarBall type="ball2" ammount="infinite"/>)")),
              "");
}

TEST(LevelChecker, RejectsEachFaultTheGameWouldPlayWrongly) {
    // The hanging cases turn on which cells touch. A ball at (3, 2) rests against cells 3 and 4 of
    // row 1, so one at (1, 1) does not hold it. On the arcade board (1, 7) is held by the
    // generated rows, but (4, 9) has an empty row 8 above it and so hangs from nothing.
    const struct {
        const char* what;
        std::string body;
        const char* expected; // a word of the problem's sentence
    } cases[] = {
        {"an arcade ball under the generated rows",
         std::string(kArcade) + R"(<ball type="ball1" xPos="2" yPos="6"/>)", "generated rows"},
        {"two balls in one cell",
         std::string(kPuzzle) +
             R"(<ball type="ball1" xPos="2" yPos="1"/><ball type="ball1" xPos="2" yPos="1"/>)",
         "two balls in one cell"},
        {"a ninth cell in an even row", std::string(kPuzzle) + R"(<ball type="ball1" xPos="9" yPos="2"/>)",
         "outside row 2"},
        {"a cell left of the board", std::string(kPuzzle) + R"(<ball type="ball1" xPos="0" yPos="3"/>)",
         "outside row 3"},
        {"a kind listed twice in the stock",
         std::string(kPuzzle) +
             R"(<inventarBall type="ball1" ammount="2"/><ball type="ball1" xPos="1" yPos="1"/>)",
         "twice"},
        {"an empty kind dealt by shootPicks", std::string(kArcade) + R"(<shootPicks types="ball1|ball2|"/>)",
         "empty kind"},
        {"an empty kind in useBalls",
         R"(<config levleType="arcade" useBalls="ball1,,ball2" scoresRequired="0" shootsIntervalRowsPopup="-1"/>)",
         "empty kind"},
        {"a kind without a sprite", std::string(kPuzzle) + R"(<ball type="ball99" xPos="1" yPos="1"/>)",
         "sprite collection has no ball99"},
        {"a stock kind without a sprite",
         R"(<config levleType="puzzle1"/><inventarBall type="bal1" ammount="2"/>)",
         "sprite collection has no bal1"},
        {"an unreadable count", R"(<config levleType="puzzle1"/><inventarBall type="ball1" ammount="lots"/>)",
         "neither a number"},
        {"a puzzle with nothing to shoot",
         R"(<config levleType="puzzle1"/><inventarBall type="ball1" ammount="0"/>)", "no ball to shoot"},
        {"a ring level without rings",
         R"(<config levleType="puzzle2"/><inventarBall type="ball1" ammount="2"/>)", "without holders"},
        {"no level type", R"(<inventarBall type="ball1" ammount="2"/>)", "no <config>"},
        {"an empty ball kind", std::string(kPuzzle) + R"(<ball type="" xPos="1" yPos="1"/>)",
         "names an empty kind"},
        {"two holders in one cell",
         R"(<config levleType="puzzle2"/><inventarBall type="ball1" ammount="3"/><holder type="ball1" xPos="3" yPos="2"/>
            <holder type="ball2" xPos="3" yPos="2"/>)",
         "two holders in one cell"},
        {"an arcade config without its interval",
         R"(<config levleType="arcade" useBalls="ball1" scoresRequired="0"/>)",
         "attribute \"shootsIntervalRowsPopup\" is missing"},
        {"a ball under the losing line",
         std::string(kPuzzle) +
             R"(<ball type="ball1" xPos="2" yPos="11"/><ball type="ball1" xPos="2" yPos="12"/>)",
         "below row 11"},
        {"a block on an arcade board", std::string(kArcade) + R"(<ball type="ball12" xPos="2" yPos="7"/>)",
         "dealt to the launcher"},
        {"a document that is not XML", "<ball type=", "cannot be read"},
        {"a ball that nothing holds", std::string(kPuzzle) + R"(<ball type="ball1" xPos="1" yPos="1"/>
             <ball type="ball2" xPos="3" yPos="2"/>)",
         "ball2 at (3, 2) hangs from nothing"},
        {"an arcade ball below a gap", std::string(kArcade) + R"(<ball type="ball1" xPos="1" yPos="7"/>
             <ball type="ball2" xPos="4" yPos="9"/>)",
         "ball2 at (4, 9) hangs from nothing"},
    };
    for (const auto& c : cases) {
        const auto problems = problemsOf(c.body);
        // Only the named phrase has to appear, so a body may raise other problems as well without
        // failing its case. Rewording a message in the checker means changing the phrase here too.
        EXPECT_NE(joined(problems).find(c.expected), std::string::npos)
            << c.what << ": expected a problem with \"" << c.expected << "\", got: " << joined(problems);
    }
}

TEST(LevelChecker, ReadsTheSpriteNamesOfTheManifest) {
    // The checker's view of the collection is the game's: every ball kind and "empty", no comment words.
    for (int i = 1; i <= 18; ++i)
        EXPECT_TRUE(sprites().count("ball" + std::to_string(i))) << i;
    EXPECT_TRUE(sprites().count("empty"));
    EXPECT_FALSE(sprites().count("#"));
    // Together with the loop this fixes ball18 as the last kind: adding a ball19 sprite to the
    // manifest fails here until the test is changed along with it.
    EXPECT_FALSE(sprites().count("ball19"));
}

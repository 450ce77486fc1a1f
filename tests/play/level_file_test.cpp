/*
 * Checks how the XML text of a level becomes a running board: where balls and holders land, which
 * attributes set the rules, how an arcade board is dealt from random draws, and which texts are
 * refused. GameFixture starts the text, with an optional level number and a hook that can alter
 * the MainProject before the board is dealt, and the tests then read that object's lists directly.
 * A refusal is judged from the log and from the scene that is current one frame later, since the
 * return to level selection shows only then.
 */
#include <gtest/gtest.h>

#include "board/lattice.hpp"
#include "play/game_fixture.hpp"
#include "presentation/scene_numbers.hpp"
#include "presentation/special_ball_behaviour.hpp"

using namespace bg;
using namespace bg::test;

namespace {
// Balls and holders share one running number in file order, and their names are built from it, not
// from the kind: ball1, ball2, ball3, holder4, ball5, holder6. So "ball5" below is the ball of
// kind ball15, and "holder6" the holder of kind ball18.
const char* kPuzzle = R"(<level>
  <config levleType="puzzle1"/>
  <ball type="ball1" xPos="1" yPos="1"/>
  <ball type="ball2" xPos="1" yPos="2"/>
  <ball type="ball3" xPos="9" yPos="3"/>
  <holder type="ball4" xPos="2" yPos="1"/>
  <ball type="ball15" xPos="3" yPos="1"/>
  <holder type="ball18" xPos="4" yPos="1"/>
  <inventarBall type="ball1" ammount="infinite"/>
  <inventarBall type="ball7" ammount="2"/>
</level>)";

// Gives the first sprite of that name, or null when none has it, so callers assert the result
// before using it.
SpriteRef byName(const std::vector<SpriteRef>& list, const std::string& name) {
    for (auto& s : list)
        if (s->name() == name) return s;
    return nullptr;
}
} // namespace

TEST(LevelFile, PlacementOnTheFileLattice) {
    // Two stage heights show that x does not depend on the height and that y is measured down from
    // the top edge.
    for (float H : {1024.0f, 1400.0f}) {
        GameFixture g(H);
        auto* mp = g.start(kPuzzle);
        ASSERT_NE(mp, nullptr);
        // Four balls, all from the file: a puzzle start leaves no launcher ball in the list,
        // unlike the arcade start further down.
        ASSERT_EQ(mp->balls.size(), 4u);
        EXPECT_EQ(mp->balls[0]->x(), 66);
        EXPECT_EQ(mp->balls[0]->y(), H - 66);
        // Even rows are shifted by 40, so column 1 of row 2 is at 66 + 40 = 106, and each row lies
        // about 67.54 below the one before.
        EXPECT_EQ(mp->balls[1]->x(), 106);
        EXPECT_FLOAT_EQ(mp->balls[1]->y(), H - 133.54091f);
        // Columns are 79 apart: the ninth is at 66 + 8 x 79 = 698.
        EXPECT_EQ(mp->balls[2]->x(), 698);
        EXPECT_FLOAT_EQ(mp->balls[2]->y(), H - 201.08182f);
        EXPECT_EQ(mp->balls[0]->z(), 9.9f);
        ASSERT_EQ(mp->holders.size(), 2u);
        EXPECT_EQ(mp->holders[0]->x(), 145);
        EXPECT_FLOAT_EQ(mp->holders[0]->alpha(), 0.4f);
        EXPECT_EQ(mp->holders[0]->name(), "holder4");
        EXPECT_EQ(mp->balls[0]->name(), "ball1");
        EXPECT_EQ(mp->levelType, LevelType::Puzzle1);
        EXPECT_EQ(mp->inventarTypes, (std::vector<std::string>{"ball1", "ball7"}));
        // The amounts stay text, since "infinite" is no number, and pair with inventarTypes by
        // index: two of ball7.
        EXPECT_EQ(mp->inventarTypesCount, (std::vector<std::string>{"infinite", "2"}));
    }
}

TEST(LevelFile, ShakingAndFireComeOnlyWithTheFile) {
    GameFixture g;
    auto* mp = g.start(kPuzzle);
    auto shaker = byName(mp->balls, "ball5");
    ASSERT_TRUE(shaker);
    EXPECT_NE(shaker->gameObject()->getComponent<SpecialBallBehaviour>(), nullptr);
    // The plain ball has no such component, so it is attached for the kind and not to everything
    // the file places.
    EXPECT_EQ(mp->balls[0]->gameObject()->getComponent<SpecialBallBehaviour>(), nullptr);
    // A burning holder gets its flames like a burning ball, and they hide with the menus.
    auto fire = byName(mp->holders, "holder6");
    ASSERT_TRUE(fire);
    ASSERT_EQ(fire->gameObject()->children().size(), 1u);
    EXPECT_EQ(fire->gameObject()->children()[0]->localPosition.z, -11);
    // The one entry belongs to the holder's flames, as this level has no other burning kind.
    EXPECT_EQ(mp->hideOnMenu.size(), 1u);
    // A "ball15" dealt to the launcher does not shake.
    auto dealt = mp->newShootBall("ball15");
    EXPECT_EQ(dealt->gameObject()->getComponent<SpecialBallBehaviour>(), nullptr);
    EXPECT_EQ(dealt->x(), 384);
    EXPECT_EQ(dealt->y(), 91);
}

TEST(LevelFile, TextRulesAndReadingOrder) {
    // One level text and what must be stored from it. The two numbers are compared only for arcade
    // levels, so the zeros in the puzzle row are placeholders.
    struct Case {
        const char* what;
        const char* xml;
        std::vector<std::string> picks;
        int scoresRequired, interval;
    };
    // The two lists use different separators: useBalls is split at commas, shootPicks at bars. A
    // bar at the end leaves an empty last entry, which is why two kinds can give three picks.
    const std::vector<Case> cases = {
        {"two kinds each followed by a bar give three entries",
         R"(<l><config levleType="puzzle1"/><shootPicks types="ball1|ball2|"/></l>)",
         {"ball1", "ball2", ""},
         0,
         0},
        {"a zero score target is stored as none",
         R"(<l><config levleType="arcade" useBalls="ball1,ball2" scoresRequired="0" shootsIntervalRowsPopup="-1"/></l>)",
         {"ball1", "ball2"},
         -1,
         -1},
        {"shootPicks after config changes only what is dealt later",
         R"(<l><config levleType="arcade" useBalls="ball3" scoresRequired="150" shootsIntervalRowsPopup="5"/><shootPicks types="ball4"/></l>)",
         {"ball4"},
         150,
         5},
        {"shootPicks before config is replaced by useBalls",
         R"(<l><shootPicks types="ball4"/><config levleType="arcade" useBalls="ball3" scoresRequired="7" shootsIntervalRowsPopup="2"/></l>)",
         {"ball3"},
         7,
         2},
    };
    for (const auto& c : cases) {
        GameFixture g;
        auto* mp = g.start(c.xml);
        ASSERT_NE(mp, nullptr) << c.what;
        EXPECT_EQ(mp->typePicks, c.picks) << c.what;
        if (mp->levelType == LevelType::Arcade) {
            EXPECT_EQ(mp->scoresRequired, c.scoresRequired) << c.what;
            EXPECT_EQ(mp->newRawInterval, c.interval) << c.what;
            // The interval is held twice, and both copies must start from the value in the file.
            EXPECT_EQ(mp->useRawInterval, c.interval) << c.what;
        }
    }
    // The generated board is dealt from the useBalls of that same element, whatever comes after.
    GameFixture g;
    // This text gives ball3 in useBalls and ball4 in a later shootPicks. The board must be all
    // ball3, so it is dealt while config is read and before shootPicks is applied.
    auto* mp = g.start(cases[2].xml);
    for (std::size_t i = 0; i < 51; ++i)
        EXPECT_EQ(mp->balls[i]->refName(), "ball3");
}

TEST(LevelFile, ArcadeBoardIsAlwaysFiftyOneBalls) {
    const char* xml =
        R"(<l><config levleType="arcade" useBalls="ball1,ball2,ball3,ball4" scoresRequired="0" shootsIntervalRowsPopup="6"/>
                         <ball type="ball5" xPos="2" yPos="8"/></l>)";
    for (unsigned seed : {1u, 2u, 99u, 12345u}) {
        // Seeding comes before the fixture so that the whole deal follows from it. The kinds
        // change from seed to seed but the number of balls may not, even where partner balls are
        // placed.
        seedRandom(seed);
        GameFixture g;
        auto* mp = g.start(xml);
        ASSERT_NE(mp, nullptr);
        // Six rows of 9, 8, 9, 8, 9 and 8 cells make 51. Only names that begin with "ball_" count,
        // which leaves out the file's own ball, since file balls have no underscore in their
        // names.
        int generated = 0;
        for (auto& b : mp->balls)
            if (b->name().rfind("ball_", 0) == 0) ++generated;
        EXPECT_EQ(generated, 51) << "seed " << seed;
        EXPECT_EQ(mp->ballsCounter, 53) << "51 from the board, then the file's ball and the launcher ball";
        // Row by row, all on the addBall lattice.
        auto b = byName(mp->balls, "ball_2_3");
        ASSERT_TRUE(b);
        // Row 2, column 3: 106 + 2 x 79 = 264.
        EXPECT_EQ(b->x(), 264);
        // This comes to about 889.09, while a file ball in row 2 at the same height sits at
        // 890.46, so the two ways of placing are close but not equal.
        EXPECT_FLOAT_EQ(b->y(), (1024.0f - 27.0f) - 39.5f - 39.5f * 1.7318182f);
    }
}

TEST(LevelFile, FlatIndices) {
    struct Case {
        int x, y, index;
    };
    // The index runs row by row over alternating rows of nine and eight: row 3 starts at 9 + 8 =
    // 17 and row 4 at 26. The last cell, (8, 6), has index 50.
    for (Case c : {Case{1, 1, 0}, Case{9, 1, 8}, Case{1, 2, 9}, Case{8, 2, 16}, Case{1, 6, 43},
                   Case{8, 6, 50}, Case{1, 3, 17}, Case{1, 4, 26}, Case{1, 5, 34}})
        EXPECT_EQ(lattice::flatIndex(c.x, c.y), c.index) << c.x << "," << c.y;
}

// Partners with injected draws. Until the marked cell every cell draws (kind 0, e 0, f 0); the marked cell
// draws kind 1 with the case's e and f; every later draw is 0. So "ball2" shows exactly where it was dealt.
TEST(LevelFile, PartnerBallBoundaries) {
    // The marked cell, its second and third draws, and where its partner should appear. Columns
    // start at 1, so a partnerX of 0 can stand for no partner. The value e has to be above 70, and
    // an odd f then picks the cell below while an even one picks the cell to the right.
    struct Case {
        const char* what;
        int cellX, cellY, e, f;
        int partnerX, partnerY; // 0 when no partner may be placed
    };
    const std::vector<Case> cases = {
        {"odd f: the cell below", 2, 1, 71, 1, 2, 2},
        {"even f: the cell to the right", 2, 1, 99, 0, 3, 1},
        {"row 6 has no row below", 3, 6, 71, 1, 0, 0},
        {"column 9 of an odd row has nothing to its right", 9, 3, 71, 0, 0, 0},
        {"column 9 of an odd row has no cell below in an 8-cell row", 9, 1, 71, 1, 0, 0},
        {"column 8 of an even row, right edge", 8, 2, 71, 0, 0, 0},
        {"e of 70 places nothing", 2, 1, 70, 1, 0, 0},
    };
    const char* xml =
        R"(<l><config levleType="arcade" useBalls="ball1,ball2" scoresRequired="0" shootsIntervalRowsPopup="6"/></l>)";
    for (const auto& c : cases) {
        GameFixture g;
        // The hook has to run before the board is dealt, otherwise the replaced drawRange would
        // come too late to steer it.
        auto* mp = g.start(xml, 7, [&](MainProject& m) {
            auto script =
                std::make_shared<std::vector<int>>(std::size_t(3 * lattice::flatIndex(c.cellX, c.cellY)), 0);
            // Three draws per cell make the script line up: for cell (3, 6), index 45, 135 zeros
            // come first and the marked cell reads the next three values. If a cell took a
            // different number of draws, the marked values would land elsewhere.
            script->insert(script->end(), {1, c.e, c.f});
            // Script and position are shared pointers because the lambda lives on in the project
            // after the hook returns, and copies of it must go on from one common position.
            auto next = std::make_shared<std::size_t>(0);
            m.drawRange = [script, next](int, int) {
                return *next < script->size() ? (*script)[(*next)++] : 0;
            };
        });
        ASSERT_NE(mp, nullptr) << c.what;
        std::vector<std::string> second;
        // The launcher ball is left out because it is in the same list but not on the board.
        for (auto& b : mp->balls)
            if (b->refName() == "ball2" && b != mp->ballShoot) second.push_back(b->name());
        const std::string dealt = "ball_" + std::to_string(c.cellY) + "_" + std::to_string(c.cellX);
        if (c.partnerX) {
            const std::string partner =
                "ball_" + std::to_string(c.partnerY) + "_" + std::to_string(c.partnerX);
            EXPECT_EQ(second, (std::vector<std::string>{dealt, partner})) << c.what;
        } else {
            EXPECT_EQ(second, (std::vector<std::string>{dealt})) << c.what;
        }
        // A partner takes up a board cell instead of adding a ball, so the total is the same with
        // and without one.
        EXPECT_EQ(mp->balls.size(), 52u) << c.what << ": 51 cells and the launcher ball";
    }
}

TEST(LevelFile, AddBallNamesRowFirst) {
    GameFixture g;
    auto* mp = g.start(kPuzzle);
    // The arguments are kind, column, row, while the name puts the row first.
    auto b = mp->addBall("ball4", 3, 2);
    EXPECT_EQ(b->name(), "ball_2_3");
    EXPECT_EQ(b->x(), 264);
    EXPECT_EQ(mp->balls.back(), b);
}

// A bad file never leaves half a level: the log names the level, the element and the attribute, and the
// game goes back to level selection.
namespace {
// The log's lines that hold `part`, and how many of them are errors.
struct Logged {
    int lines = 0, errors = 0;
};
Logged loggedWith(const std::string& part) {
    Logged n;
    // A line counts once however often it holds the text, and errors is the part of those lines
    // that were logged as errors.
    for (const LogLine& l : logLines())
        if (l.text.find(part) != std::string::npos) {
            ++n.lines;
            n.errors += l.error ? 1 : 0;
        }
    return n;
}
} // namespace

TEST(LevelFile, BadFilesAreRefusedWhole) {
    struct Case {
        const char* xml;
        const char* expect;
    };
    // Element numbers in the messages count the root as 1, so config is usually element 2 and the
    // first ball element 3. Most rows break one thing in an otherwise loadable text, which ties
    // the message to that fault.
    const std::vector<Case> cases = {
        {R"(<l><config levleType="puzzle1"/><ball type="ball1" xPos="1" yPos="1"/><ball type="ball1" xPos="a" yPos="1"/></l>)",
         "attribute \"xPos\" is not an integer"},
        {R"(<l><config levleType="puzzle1"/><ball type="ball1" xPos="1"/></l>)",
         "attribute \"yPos\" is missing"},
        {R"(<l><config levleType="puzzle1"/><holder xPos="1" yPos="1"/></l>)", "<holder>"},
        {R"(<l><config levleType="puzzle1"/><ball type="ball1" xPos="9" yPos="2"/></l>)", "outside row 2"},
        {R"(<l><config levleType="puzzle1"/><ball type="ball1" xPos="1" yPos="0"/></l>)",
         "outside the board"},
        {R"(<l><config levleType="arcade" useBalls="ball1" scoresRequired="0"/></l>)",
         "attribute \"shootsIntervalRowsPopup\" is missing"},
        {R"(<l><config levleType="arcade" useBalls="ball1" scoresRequired="x1" shootsIntervalRowsPopup="3"/></l>)",
         "attribute \"scoresRequired\" is not an integer"},
        {R"(<l><config levleType="puzzle1"/><ball type="ball1" xPos="99999999999" yPos="1"/></l>)",
         "is not an integer"},
        {R"(<l><ball type="ball1" xPos="1" yPos="1"/></l>)", "no <config>"},
        {R"(<l><config levleType="puzzle1"/><ball type="ball1")", "not a readable level file"},
        // What the game has no sprite or no ball for: an unknown kind has no height, so a row-1 ball of it is
        // not in the top row; an empty entry of the deal is dealt as a ball of nothing; two balls in a cell.
        {R"(<l><config levleType="puzzle1"/><ball type="ball99" xPos="1" yPos="1"/></l>)",
         "element <ball> (element 3), attribute \"type\": the sprite collection has no ball99"},
        {R"(<l><config levleType="puzzle1"/><ball type="" xPos="1" yPos="1"/></l>)",
         "element <ball> (element 3), attribute \"type\" names an empty kind"},
        {R"(<l><config levleType="puzzle2"/><holder type="empty" xPos="1" yPos="1"/></l>)",
         "element <holder> (element 3), attribute \"type\": the sprite collection has no empty"},
        {R"(<l><config levleType="puzzle1"/><inventarBall type="blue" ammount="3"/></l>)",
         "element <inventarBall> (element 3), attribute \"type\": the sprite collection has no blue"},
        {R"(<l><config levleType="arcade" useBalls="ball1,,ball2" scoresRequired="0" shootsIntervalRowsPopup="5"/></l>)",
         "element <config> (element 2), attribute \"useBalls\" deals an empty kind"},
        {R"(<l><config levleType="arcade" useBalls="ball1,ball7x" scoresRequired="0" shootsIntervalRowsPopup="5"/></l>)",
         "attribute \"useBalls\": the sprite collection has no ball7x"},
        {R"(<l><config levleType="arcade" useBalls="ball1" scoresRequired="0" shootsIntervalRowsPopup="5"/><shootPicks types="ball1||ball2"/></l>)",
         "element <shootPicks> (element 3), attribute \"types\" deals an empty kind"},
        {R"(<l><config levleType="puzzle1"/><ball type="ball1" xPos="2" yPos="1"/><ball type="ball3" xPos="2" yPos="1"/></l>)",
         "element <ball> (element 4), attribute \"xPos\": two balls in one cell (2, 1), with element 3"},
    };
    for (const auto& c : cases) {
        GameFixture g;
        g.start(c.xml, 12);
        EXPECT_TRUE(g.logHas("level 12")) << c.xml;
        EXPECT_TRUE(g.logHas(c.expect)) << c.xml << "\nexpected: " << c.expect;
        // The refusal is one error line, written once.
        const Logged refusal = loggedWith(c.expect);
        EXPECT_EQ(refusal.lines, 1) << c.xml;
        EXPECT_EQ(refusal.errors, 1) << c.xml;
        g.frames(1);
        EXPECT_EQ(g.engine.scene().buildIndex(), scenes::LevelSelection) << c.xml;
        // No project object may remain in the new scene, which would be the half-built level.
        EXPECT_EQ(MainProject::find(g.engine.scene()), nullptr);
    }
}

TEST(LevelFile, MissingFileAndLevelsOutOfRange) {
    {
        GameFixture g;
        // The path lies in the fixture's directory but nothing is written there. It has to be set
        // before startLevel, which is when the file is looked for.
        MainProject::setLevelFileOverride((g.dir / "nothing.xml").string());
        g.startLevel(5);
        EXPECT_TRUE(g.logHas("level 5: the level file is missing"));
        EXPECT_EQ(loggedWith("level 5: the level file is missing").lines, 1);
        EXPECT_EQ(loggedWith("level 5: the level file is missing").errors, 1);
        g.frames(1);
        EXPECT_EQ(g.engine.scene().buildIndex(), scenes::LevelSelection);
    }
    // The text is the puzzle that loads elsewhere in these tests, so only the number can be the
    // reason for the refusal.
    for (int level : {0, 55, -3}) {
        GameFixture g;
        g.start(kPuzzle, level);
        EXPECT_TRUE(g.logHas("level " + std::to_string(level) + " does not exist")) << level;
        EXPECT_EQ(loggedWith("level " + std::to_string(level) + " does not exist").lines, 1) << level;
        EXPECT_EQ(loggedWith("level " + std::to_string(level) + " does not exist").errors, 1) << level;
        g.frames(1);
        EXPECT_EQ(g.engine.scene().buildIndex(), scenes::LevelSelection);
    }
}

// level_reader_test.cpp -- the level reader on the files that once crashed it or could.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "board/lattice.hpp"
#include "play/game_fixture.hpp"
#include "play/level_document.hpp"
#include "presentation/scene_numbers.hpp"
#include "tree_paths.hpp"

using namespace bg;
using bg::test::GameFixture;

namespace {

std::string fixture(const std::string& name) {
    std::ifstream in(bg::testDataFolder() + "/robustness/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A level whose one ball sits `depth` elements deep: the reader walked the elements by recursion, one call a
// level, and such a file ran it out of stack (a crash at 200 000 in a release build).
std::string nestedLevel(int depth) {
    std::string xml = R"(<level><config levleType="puzzle1"/>)";
    xml.reserve(std::size_t(depth) * 7 + 200);
    for (int i = 0; i < depth; ++i)
        xml += "<a>";
    xml += R"(<ball type="ball2" xPos="5" yPos="1"/>)";
    for (int i = 0; i < depth; ++i)
        xml += "</a>";
    return xml + "</level>";
}

} // namespace

TEST(LevelReader, AFileNestedFarDeeperThanTheStackIsRead) {
    // As deep as a level file may be: the largest file read holds some 150 000 levels of "<a></a>".
    const int depth = int((level_xml::kMaxLevelFileBytes - 200) / 7);
    ASSERT_GT(depth, 140000);
    GameFixture g;
    MainProject* mp = g.start(nestedLevel(depth), 7, {}, true);
    ASSERT_TRUE(mp);
    EXPECT_TRUE(mp->levelReadOk);
    ASSERT_EQ(mp->balls.size(), 1u);
    EXPECT_EQ(mp->balls[0]->refName(), "ball2");
    EXPECT_EQ(mp->balls[0]->x(), lattice::fileX(5, 1));
}

TEST(LevelReader, ElementsAreReadInDocumentOrderAtAnyDepth) {
    GameFixture g;
    MainProject* mp = g.start(fixture("nested_order.xml"), 7, {}, true);
    ASSERT_TRUE(mp && mp->levelReadOk);
    EXPECT_EQ(mp->levelType, LevelType::Puzzle1);
    std::vector<std::string> kinds;
    for (const auto& b : mp->balls)
        kinds.push_back(b->refName());
    EXPECT_EQ(kinds, (std::vector<std::string>{"ball1", "ball2", "ball3", "ball4"}));
    ASSERT_EQ(mp->holders.size(), 1u);
    EXPECT_EQ(mp->holders[0]->refName(), "ball5");
    EXPECT_EQ(mp->inventarTypes, (std::vector<std::string>{"ball1"}));
}

TEST(LevelReader, RefusesWhatIsNoLevelFileBeforeReadingIt) {
    // A level file was read whole with no limit: /dev/zero ate memory until the machine gave out. Anything
    // that is not a regular file, and any file over the limit, is refused with a message and the game goes
    // back to level selection; a file of exactly the limit is still read.
    const std::string level = R"(<level><config levleType="puzzle1"/><ball type="ball2" xPos="5" yPos="1"/>)";
    auto padded = [&](std::size_t total) {
        const std::string close = "--></level>";
        std::string xml = level + "<!--";
        xml.append(total - xml.size() - close.size(), 'x');
        return xml + close;
    };
    struct Case {
        const char* what;
        std::function<std::string(GameFixture&)> path;
        const char* expect; // "" when the level is read
    };
    auto write = [](GameFixture& g, const std::string& text) {
        const auto file = g.dir / "big.xml";
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    };
    const Case cases[] = {
        {"a device that never ends", [](GameFixture&) { return std::string("/dev/zero"); },
         "not a regular file"},
        {"a folder", [](GameFixture& g) { return g.dir.string(); }, "not a regular file"},
        {"a byte over the limit",
         [&](GameFixture& g) { return write(g, padded(level_xml::kMaxLevelFileBytes + 1)); },
         "larger than 1024 KiB"},
        {"exactly the limit", [&](GameFixture& g) { return write(g, padded(level_xml::kMaxLevelFileBytes)); },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFixture g;
        MainProject::setLevelFileOverride(c.path(g));
        MainProject* mp = g.startLevel(9);
        if (*c.expect == 0) {
            ASSERT_TRUE(mp && mp->levelReadOk);
            EXPECT_EQ(mp->balls.size(), 1u);
            continue;
        }
        EXPECT_TRUE(g.logHas(std::string("level 9: the level file is ") + c.expect));
        g.frames(1);
        EXPECT_EQ(g.engine.scene().buildIndex(), scenes::LevelSelection) << "back to level selection";
    }
}

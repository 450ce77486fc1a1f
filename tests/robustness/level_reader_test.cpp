// level_reader_test.cpp -- the level reader on the files that once crashed it or could.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "play/game_fixture.hpp"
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
    for (int i = 0; i < depth; ++i) xml += "<a>";
    xml += R"(<ball type="ball2" xPos="5" yPos="1"/>)";
    for (int i = 0; i < depth; ++i) xml += "</a>";
    return xml + "</level>";
}

} // namespace

TEST(LevelReader, AFileNestedFarDeeperThanTheStackIsRead) {
    GameFixture g;
    MainProject* mp = g.start(nestedLevel(400000), 7, {}, true);
    ASSERT_TRUE(mp);
    EXPECT_TRUE(mp->levelReadOk);
    ASSERT_EQ(mp->balls.size(), 1u);
    EXPECT_EQ(mp->balls[0]->refName(), "ball2");
    EXPECT_EQ(mp->balls[0]->x(), MainProject::fileX(5, 1));
}

TEST(LevelReader, ElementsAreReadInDocumentOrderAtAnyDepth) {
    GameFixture g;
    MainProject* mp = g.start(fixture("nested_order.xml"), 7, {}, true);
    ASSERT_TRUE(mp && mp->levelReadOk);
    EXPECT_EQ(mp->levelType, "puzzle1");
    std::vector<std::string> kinds;
    for (const auto& b : mp->balls) kinds.push_back(b->refName());
    EXPECT_EQ(kinds, (std::vector<std::string>{"ball1", "ball2", "ball3", "ball4"}));
    ASSERT_EQ(mp->holders.size(), 1u);
    EXPECT_EQ(mp->holders[0]->refName(), "ball5");
    EXPECT_EQ(mp->inventarTypes, (std::vector<std::string>{"ball1"}));
}

// A draft to and from the level file: every shipped level read into a draft and written again is the same
// document, byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "editor/draft_xml.hpp"
#include "play/level_count.hpp"
#include "tree_paths.hpp"

using namespace bg::editor;

namespace {

std::string shippedLevel(int level) {
    std::ifstream in(bg::sourceTree() + "/data/levels/level" + std::to_string(level) + ".xml",
                     std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(DraftXml, EveryShippedLevelRoundTripsToTheSameDocument) {
    for (int level = 1; level <= bg::LEVEL_COUNT; ++level) {
        const std::string xml = shippedLevel(level);
        ASSERT_FALSE(xml.empty()) << "level " << level;
        const XmlRead r = fromXml(xml);
        ASSERT_TRUE(r.ok) << "level " << level << ": " << (r.problems.empty() ? "" : r.problems.front());
        EXPECT_EQ(toXml(r.draft), xml) << "level " << level;
    }
}

// scenario_reader_test.cpp -- the scenario reader on texts that once crashed it.
#include <gtest/gtest.h>

#include "app/scenario.hpp"

using namespace bg;

namespace {

// An action with a value nested `depth` arrays deep under a key the reader does not know. Keeping the
// actions copied the value, one call per level: at a million levels the copy ran out of stack.
std::string nestedScenario(int depth) {
    return R"({"level": 7, "actions": [{"wait": 0, "note": )" + std::string(std::size_t(depth), '[') +
           std::string(std::size_t(depth), ']') + "}]}";
}

} // namespace

TEST(ScenarioReader, ATextNestedFarTooDeepIsRefusedWithAReason) {
    for (int depth : {33, 1000, 1000000}) {
        std::string error;
        EXPECT_FALSE(parseScenario(nestedScenario(depth), ".", error)) << depth;
        EXPECT_EQ(error, "the scenario nests deeper than 32 levels") << depth;
    }
}

TEST(ScenarioReader, NestingAsDeepAsAScenarioNeedsIsRead) {
    // The action list (2), an action (3), a point (4), and a note of ours nested to the limit.
    std::string error;
    auto s = parseScenario(nestedScenario(30), ".", error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->actions.size(), 1u);
    EXPECT_EQ(s->actions[0]["wait"], 0);
    s = parseScenario(R"({"level": 3, "actions": [{"shoot": [384, 700]}, {"call": "onPause"}]})", ".", error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->actions.size(), 2u);
}

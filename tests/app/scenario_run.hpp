// scenario_run.hpp -- runs a scenario text through the real runner, with a test data folder (the test
// scenarios' by default) for its level files, and fails the calling test on a parse or run error.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/scenario.hpp"
#include "tree_paths.hpp"

namespace bg::tests {

inline const std::string kScenarioDir = bg::testDataFolder() + "/scenarios";

inline nlohmann::json runScenarioText(const std::string& text, const std::string& folder = kScenarioDir) {
    std::string error;
    auto s = parseScenario(text, folder, error);
    EXPECT_TRUE(s) << error;
    if (!s) return {};
    auto r = runScenario(*s, error);
    EXPECT_EQ(error, "") << text;
    return r;
}

} // namespace bg::tests

/*
 * Checks the command-line parser from argument list to outcome. A table pairs argument lists with
 * acceptance or a fragment of the refusal message, and one loop parses every row; two direct calls
 * then read back the parsed values, which the table leaves unchecked.
 */
#include <gtest/gtest.h>

#include "app/command_line.hpp"

using namespace bg;

TEST(CommandLine, Table) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
        // Looked for only in refused rows, as a substring, so the wording around it may change;
        // accepted rows leave it empty.
        const char* errorPart;
    };
    const std::vector<Case> cases = {
        {{"--level", "4"}, true, ""},
        {{"--level", "54", "--seed", "7", "--data-dir", "/tmp/x"}, true, ""},
        {{"--level", "0"}, false, "1 to 54"},
        {{"--level", "55"}, false, "1 to 54"},
        {{"--level", "4x"}, false, "1 to 54"},
        {{"--level"}, false, "needs"},
        {{"--seed", "-1"}, false, "whole number"},
        {{"--headless"}, false, "--scenario"},
        {{"--scenario", "a.json"}, false, "--headless"},
        {{"--headless", "--scenario", "a.json"}, true, ""},
        {{"--frobnicate"}, false, "unknown option"},
        {{"--renderer", "software"}, true, ""},
        {{"--renderer", "gpu", "--level", "3"}, true, ""},
        {{"--renderer", "opengl"}, false, "gpu or software"},
        {{"--renderer"}, false, "needs"},
        // An option where a value belongs is a value forgotten, not a folder or a file named "--level".
        {{"--data-dir", "--level", "3"}, false, "--data-dir needs a folder"},
        {{"--headless", "--scenario", "--seed", "1"}, false, "--scenario needs a file"},
        {{"--play", "--level", "3"}, false, "--play needs"},
        {{"--frames", "3", "--screenshot", "--level", "2"}, false, "--screenshot needs a file"},
        {{"--data-dir", "./--level"}, true, ""},
        {{"--data-dir", ""}, false, "--data-dir needs a folder"},
    };
    for (const auto& c : cases) {
        // The program name takes slot 0, as in main, so {"--level", "4"} is parsed with a count of
        // 3.
        std::vector<const char*> argv{"bubblegrove"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // Fresh for each row, so an earlier row's message cannot satisfy this one.
        std::string error;
        auto cl = parseCommandLine(int(argv.size()), argv.data(), error);
        // front() needs a non-empty list, so a row must hold at least one argument.
        EXPECT_EQ(cl.has_value(), c.ok) << c.args.front();
        if (!c.ok) EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
    std::string error;
    const char* argv[] = {"bubblegrove", "--level", "12", "--seed", "99"};
    auto cl = parseCommandLine(5, argv, error);
    // Stops the test here, since the lines below dereference the result.
    ASSERT_TRUE(cl);
    EXPECT_EQ(*cl->level, 12);
    EXPECT_EQ(*cl->seed, 99u);
    // With no --renderer given the field stays empty, rather than holding a default.
    EXPECT_FALSE(cl->renderer);
    const char* drawn[] = {"bubblegrove", "--renderer", "software"};
    cl = parseCommandLine(3, drawn, error);
    ASSERT_TRUE(cl);
    EXPECT_EQ(*cl->renderer, "software");
}

// command_line.hpp -- the game's options; tests and tools rely on them.
#pragma once
#include <optional>
#include <string>

namespace bg {

struct CommandLine {
    std::optional<int> level;
    std::optional<std::string> dataDir;
    std::optional<unsigned> seed;
    bool headless = false;
    std::optional<std::string> scenario;
    bool help = false, version = false;
    // For tests and evidence: run this many frames in the window, save a screenshot, then quit.
    std::optional<int> frames;
    std::optional<std::string> screenshot;
};

// Parses argv; on a bad command line returns nullopt and sets `error`.
std::optional<CommandLine> parseCommandLine(int argc, const char* const* argv, std::string& error);
const char* usageText();

} // namespace bg

// command_line.hpp -- the game's options; tests and tools rely on them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace bg {

struct CommandLine {
    std::optional<int> level;
    std::optional<std::string> dataDir;
    // A level's share code (a link's ?play=): the level opens in the game, and the Create screen keeps it.
    std::optional<std::string> play;
    std::optional<unsigned> seed;
    bool headless = false;
    std::optional<std::string> scenario;
    bool help = false, version = false;
    // For tests and evidence: run this many frames in the window, save a screenshot, then quit.
    std::optional<int> frames;
    std::optional<std::string> screenshot;
    // How the window draws: "gpu" or "software" (unset: the game decides, or BG_RENDERER).
    std::optional<std::string> renderer;
};

// Parses argv; on a bad command line returns nullopt and sets `error`.
std::optional<CommandLine> parseCommandLine(int argc, const char* const* argv, std::string& error);
const char* usageText();

// Seeds the random streams for a game in the window or the page: with the given seed, or one of the
// machine's own so that every launch deals new boards. The seed in use goes to the log ("seed N"), so that
// a game can be played again with --seed N. Returns it.
std::uint32_t seedLaunch(const std::optional<unsigned>& given);

} // namespace bg

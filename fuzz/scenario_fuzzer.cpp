// scenario_fuzzer.cpp -- the scenario reader on fuzzed text, and the runner on what it accepts: every action
// of a short enough scenario is played on the real game, headless, with the saves kept in memory.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/scenario.hpp"
#include "base/log.hpp"
#include "memory_file_system.hpp"
#include "prefs/secured_player_prefs.hpp"
#include "tree_paths.hpp"

using namespace bg;

namespace {

// A scenario asks for frames by waits, frame counts and timeouts; only short ones are run, so that one input
// stays a fraction of a second. The rest are read and checked only.
constexpr double kMaxFrames = 400;

double framesAsked(const Scenario& s) {
    double frames = 1;
    for (const auto& a : s.actions) {
        frames += 2;
        if (a.contains("wait")) frames += a["wait"].get<double>() * 30;
        if (a.contains("frames")) frames += a["frames"].get<double>();
        if (a.contains("until") || a.contains("shoot")) frames += a.value("timeout", 30.0) * 30;
    }
    return frames;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // BG_FUZZ_LOG=1 shows the game's log, to see what one input does.
    setLogEcho(std::getenv("BG_FUZZ_LOG") != nullptr);
    // The game's data folder of this tree, unless one is named.
    setenv("BG_ASSET_DIR", bg::treeDataFolder().c_str(), 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 65536) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto s = parseScenario(text, bg::sourceTree() + "/tests/data/scenarios", error);
    if (!s) {
        if (error.empty()) __builtin_trap(); // a refusal always says why
        return 0;
    }
    // A level file is read from the scenarios' own folder only: the reader is not a way into the machine.
    if (s->levelFile && s->levelFile->find("/tests/data/scenarios/") == std::string::npos) return 0;
    if (s->levelFile && s->levelFile->find("..") != std::string::npos) return 0;
    if (framesAsked(*s) > kMaxFrames) return 0;
    fuzz::MemoryFileSystem fs;
    SecuredPlayerPrefs::setFileSystem(&fs);
    s->dataDir = "/save";
    runScenario(*s, error);
    SecuredPlayerPrefs::setFileSystem(nullptr);
    SecuredPlayerPrefs::resetInstance();
    clearLog();
    return 0;
}

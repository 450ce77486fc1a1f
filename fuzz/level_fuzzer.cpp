// level_fuzzer.cpp -- a fuzzed level file read and set up by the real game scene on the headless platform:
// the board, the holders and the arcade configuration, then a few frames, a shot and a replay of the level.
#include <cstdint>
#include <string>

#include <pugixml.hpp>

#include "level_game.hpp"
#include "play/level_count.hpp"

using namespace bg;

namespace {

// One input on a fresh engine: the level read and set up, a few frames, one shot and its landing, a replay.
// Returns as soon as the game has left its scene.
void play(const std::uint32_t h) {
    fuzz::LevelGame g(h >> 4);
    // Half the inputs are set up as a replay is: no title, no hints.
    if (MainProject* mp = g.controller(); mp && (h & 1)) mp->firstTimeStarting = false;
    g.frame();
    if (!g.controller()) return;
    g.startPuzzle();
    g.shootOnce(h);
    // The level once more from the set-up, then the scene goes.
    MainProject* mp = g.controller();
    if (!mp) return;
    mp->callHandler("onReplay", "");
    g.frame();
    g.frame();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initialiseLevelFile("level");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Level files are a few kilobytes; far larger inputs only slow the search.
    if (size > 65536) return 0;
    fuzz::writeLevelFile(std::string(reinterpret_cast<const char*>(data), size));
    const std::uint32_t h = fuzz::hashOf(data, size);
    // Most mutated files are no longer XML, and the game refuses every such file the same way, before it has
    // read anything of it: one in 32 of them is still played, to keep that path in the search, and the time
    // of the others goes to files the reader takes further.
    if ((h & 31u) != 0 && !pugi::xml_document().load_buffer(data, size)) return 0;
    fuzz::playInput(1 + int(h % LEVEL_COUNT), h, [h] { play(h); });
    return 0;
}

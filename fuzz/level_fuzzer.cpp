// level_fuzzer.cpp -- a fuzzed level file read and set up by the real game scene on the headless platform:
// the board, the holders and the arcade configuration, then a few frames, a shot and a replay of the level.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <pugixml.hpp>

#include "base/log.hpp"
#include "engine/random.hpp"
#include "fuzz/memory_file_system.hpp"
#include "platform/headless/headless_driver.hpp"
#include "play/level_count.hpp"
#include "play/main_project.hpp"
#include "prefs/secured_player_prefs.hpp"
#include "scenes/scene_table.hpp"
#include "tree_paths.hpp"

using namespace bg;

namespace {

std::string levelPath;

// FNV-1a: the level number, the seed and the aim follow from the file, so that every input replays exactly.
std::uint32_t hashOf(const std::uint8_t* data, std::size_t size) {
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 16777619u;
    return h;
}

struct Game : HeadlessDriver {
    explicit Game(float H) : HeadlessDriver(H) {}
    MainProject* controller() { return MainProject::find(engine.scene()); }
};

// One input on a fresh engine: the level read and set up, a few frames, one shot and its landing, a replay.
// Returns as soon as the game has left its scene.
void play(const std::uint32_t h) {
    // A 3:4 screen or a taller phone's: the board hangs from the top edge, wherever that is.
    static const float kHeights[] = {1024, 1365, 1708};
    Game g(kHeights[(h >> 4) % 3]);
    registerScenes(g.engine);
    // The level reader and the set-up are what is under test: once the game leaves its scene (a refused file
    // goes to the level selection, an ended level on) nothing more of the file is read, and building those
    // screens would take most of the time of an input.
    for (int other : {scenes::Boot, scenes::LevelSelection, scenes::LevelComplete, scenes::HighScores,
                      scenes::End, scenes::Help, scenes::MainMenu})
        g.engine.setSceneBuilder(other, [](Scene&) {});
    g.engine.loadScene(scenes::Game);
    g.engine.applyPendingLoad();
    // Half the inputs are set up as a replay is: no title, no hints.
    if (MainProject* mp = g.controller(); mp && (h & 1)) mp->firstTimeStarting = false;
    g.frame();
    MainProject* mp = g.controller();
    if (!mp) return;
    if (isPuzzle(mp->levelType)) {
        const std::vector<std::string> stock = mp->inventarTypes;
        for (std::size_t i = 0; i < stock.size() && i < 3; ++i)
            mp->callHandler("inventarBallSelectEx", stock[i]);
        mp->callHandler("startGame", "");
    }
    g.frames(3);
    // One shot, aimed by the file's hash, and its landing.
    g.tap(40.0f + float((h >> 8) % 690), 500.0f + float((h >> 20) % 500));
    g.runUntil(
        [&g] {
            MainProject* now = g.controller();
            return !now || now->readyToAim() || now->levelEnded();
        },
        60);
    // The level once more from the set-up, then the scene goes.
    mp = g.controller();
    if (!mp) return;
    mp->callHandler("onReplay", "");
    g.frame();
    g.frame();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The game's data folder of this tree (the sprite manifest), unless one is named.
    setenv("BG_ASSET_DIR", bg::treeDataFolder().c_str(), 0);
    // In memory where the machine has it: the file is rewritten for every input.
    std::filesystem::path dir = std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                    : std::filesystem::temp_directory_path();
    dir /= "bg-fuzz-level-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    levelPath = (dir / "level.xml").string();
    // The folder goes with the process (a fork-mode run starts many).
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(levelPath).parent_path(), ignored);
    });
    // BG_FUZZ_LOG=1 shows the game's log, to see what one input does.
    setLogEcho(std::getenv("BG_FUZZ_LOG") != nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Level files are a few kilobytes; far larger inputs only slow the search.
    if (size > 65536) return 0;
    std::ofstream(levelPath, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    const std::uint32_t h = hashOf(data, size);
    // Most mutated files are no longer XML, and the game refuses every such file the same way, before it has
    // read anything of it: one in 32 of them is still played, to keep that path in the search, and the time
    // of the others goes to files the reader takes further.
    if ((h & 31u) != 0 && !pugi::xml_document().load_buffer(data, size)) return 0;
    clearLog();
    seedRandom(h);
    SelectLevelStatics::levelSelected = 1 + int(h % LEVEL_COUNT);
    LevelCompleteStatics::gotScores = 0;
    MainProject::setLevelFileOverride(levelPath);
    // The store keyed and loaded as the game does at start, its save kept in memory.
    fuzz::MemoryFileSystem files;
    SecuredPlayerPrefs::resetInstance();
    SecuredPlayerPrefs::setFileSystem(&files);
    SecuredPlayerPrefs::setDataFolder("/save");
    SecuredPlayerPrefs::SetSecretKey(SecuredPlayerPrefs::gameKeyPhrase());
    play(h);
    SecuredPlayerPrefs::resetInstance();
    SecuredPlayerPrefs::setFileSystem(nullptr);
    MainProject::setLevelFileOverride("");
    clearLog();
    return 0;
}

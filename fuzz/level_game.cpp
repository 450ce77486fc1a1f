// level_game.cpp -- the level file, the store and the game scene of the fuzz targets that play a level.
#include "level_game.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/log.hpp"
#include "engine/random.hpp"
#include "memory_file_system.hpp"
#include "prefs/secured_player_prefs.hpp"
#include "scenes/scene_table.hpp"
#include "tree_paths.hpp"

namespace bg::fuzz {

namespace {
// Set once by initialiseLevelFile; writeLevelFile and playInput depend on it, so that call comes
// first.
std::string levelPath;
} // namespace

std::uint32_t hashOf(const std::uint8_t* data, std::size_t size) {
    // An empty input returns this starting value unchanged; the product below wraps modulo 2^32,
    // as unsigned arithmetic does.
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 16777619u;
    return h;
}

void initialiseLevelFile(const std::string& name) {
    // The game's data folder of this tree (the sprite manifest), unless one is named.
    setenv("BG_ASSET_DIR", bg::treeDataFolder().c_str(), 0);
    // In memory where the machine has it: the file is rewritten for every input.
    std::filesystem::path dir = std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                    : std::filesystem::temp_directory_path();
    dir /= "bg-fuzz-" + name + "-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    levelPath = (dir / "level.xml").string();
    // atexit takes a plain function, so the lambda captures nothing and finds the folder through
    // levelPath. The error_code overload reports a failed removal without throwing during exit.
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(levelPath).parent_path(), ignored);
    });
    // BG_FUZZ_LOG=1 shows the game's log, to see what one input does.
    setLogEcho(std::getenv("BG_FUZZ_LOG") != nullptr);
}

void writeLevelFile(const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the game opens the file; trunc drops the tail of a longer previous input.
    std::ofstream(levelPath, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
}

void playInput(int level, std::uint32_t seed, const std::function<void()>& play) {
    clearLog();
    seedRandom(seed);
    SelectLevelStatics::levelSelected = level;
    LevelCompleteStatics::gotScores = 0;
    MainProject::setLevelFileOverride(levelPath);
    // The store is handed the address of this local, so it has to be detached again before the
    // function returns.
    MemoryFileSystem files;
    SecuredPlayerPrefs::resetInstance();
    SecuredPlayerPrefs::setFileSystem(&files);
    SecuredPlayerPrefs::setDataFolder("/save");
    SecuredPlayerPrefs::SetSecretKey(SecuredPlayerPrefs::gameKeyPhrase());
    play();
    SecuredPlayerPrefs::resetInstance();
    SecuredPlayerPrefs::setFileSystem(nullptr);
    MainProject::setLevelFileOverride("");
    clearLog();
}

LevelGame::LevelGame(std::uint32_t pick)
    : HeadlessDriver([pick] {
          // The height is worked out here because the base class is constructed before the body
          // runs: pick 5 gives 5 % 3 = 2, so 1708.
          static const float kHeights[] = {1024, 1365, 1708};
          return kHeights[pick % 3];
      }()) {
    registerScenes(engine);
    for (int other : {scenes::Boot, scenes::LevelSelection, scenes::LevelComplete, scenes::HighScores,
                      scenes::End, scenes::Help, scenes::MainMenu})
        engine.setSceneBuilder(other, [](Scene&) {});
    engine.loadScene(scenes::Game);
    engine.applyPendingLoad();
}

void LevelGame::startPuzzle() {
    MainProject* mp = controller();
    if (!mp || !isPuzzle(mp->levelType)) return;
    // A copy, so the loop doesn't depend on what the handler does to the controller's own list. A
    // stock of fewer than three queues what there is.
    const std::vector<std::string> stock = mp->inventarTypes;
    for (std::size_t i = 0; i < stock.size() && i < 3; ++i)
        mp->callHandler("inventarBallSelectEx", stock[i]);
    mp->callHandler("startGame", "");
}

void LevelGame::shootOnce(std::uint32_t h) {
    frames(3);
    // x falls in 40..729 and y in 500..999: h = 0x00100000 gives 4096 % 690 = 646 and 1, a tap at
    // (686, 501).
    tap(40.0f + float((h >> 8) % 690), 500.0f + float((h >> 20) % 500));
    runUntil(
        [this] {
            // Looked up afresh on each check, since the scene and its controller may go while the
            // shot runs.
            MainProject* now = controller();
            return !now || now->readyToAim() || now->levelEnded();
        },
        60);
}

} // namespace bg::fuzz

// level_game.hpp -- what the fuzz targets that play a level share: the level file rewritten for every input,
// the game scene on the headless platform with the other screens left empty, the queue filled and one shot
// aimed by the input's hash, and around each input the store keyed in memory and the statics the game reads.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/headless/headless_driver.hpp"
#include "play/main_project.hpp"

namespace bg::fuzz {

// FNV-1a: what follows from an input (the level number, the seed, the screen, the aim) follows from its
// bytes, so that every input replays exactly.
std::uint32_t hashOf(const std::uint8_t* data, std::size_t size);

// For LLVMFuzzerInitialize: the game's data folder of this tree unless one is named, the log echoed with
// BG_FUZZ_LOG=1, and a level file of this process's own (in memory where the machine has it) named `name`,
// removed when the process ends (a fork-mode run starts many).
void initialiseLevelFile(const std::string& name);
// Rewrites the level file with an input's bytes.
void writeLevelFile(const std::string& bytes);

// One input: the level file read as level `level`'s, the rules' stream seeded with `seed`, the store keyed as
// the game does at start with its save kept in memory; `play` runs in between, and all of it is undone after.
void playInput(int level, std::uint32_t seed, const std::function<void()>& play);

// The game scene on a fresh engine, loaded and set up, before its first frame. Once the game leaves its
// scene (a refused file goes to the level selection, an ended level on) nothing more of the file is read,
// and building those screens would take most of the time of an input: they are empty scenes here.
struct LevelGame : HeadlessDriver {
    // A 3:4 screen or a taller phone's (`pick` chooses): the board hangs from the top edge, wherever that is.
    explicit LevelGame(std::uint32_t pick);
    MainProject* controller() { return MainProject::find(engine.scene()); }
    // In a puzzle level the stock's first three kinds into the queue, and the start.
    void startPuzzle();
    // A few frames, then one shot aimed by `h` and its landing; until the game is ready again, the level has
    // ended or the scene is gone.
    void shootOnce(std::uint32_t h);
};

} // namespace bg::fuzz

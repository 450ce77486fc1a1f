// web_main.hpp -- the game in a browser page (the emscripten build's window loop).
#pragma once
#include "app/command_line.hpp"

namespace bg {

// Opens the page's canvas, loads the save from the page's data folder (--data-dir, "/save" by default) and
// hands the frame loop to the browser's animation frames; returns at once, the game running on.
int runWeb(const CommandLine& cl);

} // namespace bg

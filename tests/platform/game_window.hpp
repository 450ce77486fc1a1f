// game_window.hpp -- what the tests that play the real game in the real window share: the frame loop that
// polls the window, runs the engine, draws and reads the last frame back, and a shell command's output.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "platform/sdl/sdl_platform.hpp"

namespace bg::test {

// A pointer the test holds in window pixels (y up, as the platform reports it), laid over the window's own.
struct HeldPointer {
    bool down = false;
    float x = 0, y = 0;
};

// Runs `n` frames of the game in the window (at the game's rate when `paced`), then reads the last one.
inline void playFrames(SdlPlatform& platform, Engine& engine, int n, std::vector<std::uint8_t>& rgba, int& w,
                       int& h, const HeldPointer* pointer = nullptr, bool paced = false) {
    for (int i = 0; i < n; ++i) {
        if (paced) platform.waitFrame(30);
        InputFrame in;
        platform.pollInput(in);
        if (pointer) {
            in.mouseDown = pointer->down;
            in.mouseX = pointer->x;
            in.mouseY = pointer->y;
        }
        engine.frame(1.0 / 30.0, in);
        platform.render(engine.drawList());
    }
    platform.readFrame(rgba, w, h);
}

// The output of a shell command (xdotool's answers), without its trailing line break.
inline std::string runCommand(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

} // namespace bg::test

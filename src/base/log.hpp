// log.hpp -- the game's debug and error log, with a sink that tests and the headless runner read.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace bg {

void debugLog(std::string_view line);
void errorLog(std::string_view line);

struct LogLine {
    bool error = false;
    std::string text;
};

// Every line written since the last clear, in order. Process-wide; any thread may write a line, the main
// thread reads them while no other thread is writing (a proof in progress is cancelled or done first).
const std::vector<LogLine>& logLines();
void clearLog();
// Whether lines are also echoed to stderr (on in the window build, off headless).
void setLogEcho(bool echo);

} // namespace bg

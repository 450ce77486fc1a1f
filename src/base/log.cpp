#include "base/log.hpp"

#include <cstdio>
#include <mutex>

#include "base/utf8.hpp"

namespace bg {
namespace {
std::vector<LogLine>& sink() {
    static std::vector<LogLine> lines;
    return lines;
}
// The writers are serialised: the editor's proof runs the rules on a thread of its own, and a rule may log.
std::mutex& guard() {
    static std::mutex m;
    return m;
}
bool& echo() {
    static bool on = false;
    return on;
}
void write(bool error, std::string_view line) {
    // A runaway loop must not eat the memory; keep the first lines, they explain the rest.
    constexpr std::size_t kMaxLines = 200000;
    // A line may quote a damaged file or a level's raw attribute: it is kept as text, bad bytes replaced,
    // so that the window's echo and the headless runner's report say the same.
    std::string text = validUtf8(line);
    const std::lock_guard<std::mutex> lock(guard());
    if (echo()) std::fprintf(stderr, "%s%.*s\n", error ? "error: " : "", int(text.size()), text.data());
    if (sink().size() < kMaxLines) sink().push_back({error, std::move(text)});
}
} // namespace

void debugLog(std::string_view line) {
    write(false, line);
}
void errorLog(std::string_view line) {
    write(true, line);
}
const std::vector<LogLine>& logLines() {
    return sink();
}
void clearLog() {
    const std::lock_guard<std::mutex> lock(guard());
    sink().clear();
}
void setLogEcho(bool on) {
    echo() = on;
}

} // namespace bg

/*
 * Turns argv into a CommandLine in one pass from left to right, then checks the rules that tie two
 * options together. An option with a value takes the next argument through one shared helper, and
 * numbers must parse to their last character before they are stored. The first mistake ends the
 * parse with a message in `error`, so a caller gets either a complete set of options or nothing.
 * The same code supplies the help text and seeds the random streams for a launch, from the parsed
 * seed or the machine's own.
 */
#include "app/command_line.hpp"

#include "base/log.hpp"
#include "engine/random.hpp"
#include "play/level_count.hpp"

#include <charconv>
#include <cstring>
#include <string>

namespace bg {

const char* usageText() {
    // Static, because the function hands out a pointer into this string: it is built on the first
    // call and stays valid until the program ends.
    static const std::string text =
        "Usage: bubblegrove [options]\n"
        "  --level N                start in level N (1-" +
        std::to_string(LEVEL_COUNT) +
        "), as if chosen on the level-selection screen\n"
        "  --play CODE              play the level of a share code (made on the Create screen)\n"
        "  --data-dir DIR           where the save file lives\n"
        "  --seed N                 seed of the random generator (default: a new one each launch)\n"
        "  --headless --scenario F  run a scripted game and print its result as JSON\n"
        "  --frames N --screenshot FILE   run N frames in the window, save a PNG of the last one, quit\n"
        "  --renderer gpu|software  draw through the GPU, or in software (default: software only without "
        "a GPU)\n"
        "  --help | --version\n";
    return text.c_str();
}

namespace {
// True only when the whole text is one number that T holds: "12x" stops before the end, and "+5",
// " 5" or an overflow fails too. A failed call may already have written to `out` ("12x" leaves
// 12), so callers parse into a local and copy it after the test.
template <class T> bool number(const char* text, T& out) {
    const char* end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && p == end && p != text;
}
} // namespace

std::optional<CommandLine> parseCommandLine(int argc, const char* const* argv, std::string& error) {
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves `i` onto the value it returns, so the loop's own ++i then steps past it. Call it
        // once per option; a null return means `error` is already set.
        auto value = [&](const char* what) -> const char* {
            // An empty value or an option in its place is a value forgotten ("--data-dir --level 3" must
            // not keep the save in a folder named "--level"); a name that starts so can be given as ./--x.
            if (i + 1 >= argc || argv[i + 1][0] == '\0' || std::strncmp(argv[i + 1], "--", 2) == 0) {
                error = a + " needs " + what;
                return nullptr;
            }
            return argv[++i];
        };
        // The loop goes on after this, so a bad option later on the line still fails the parse.
        if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--version") {
            cl.version = true;
        } else if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--level") {
            const char* v = value("a level number");
            int n = 0;
            if (!v) return std::nullopt;
            if (!number(v, n) || n < 1 || n > LEVEL_COUNT) {
                error = "--level takes a level from 1 to " + std::to_string(LEVEL_COUNT) + ", not " + v;
                return std::nullopt;
            }
            cl.level = n;
        } else if (a == "--seed") {
            const char* v = value("a number");
            unsigned n = 0;
            if (!v) return std::nullopt;
            // For an unsigned target from_chars takes no minus sign, so "-1" is refused instead of
            // wrapping round to a huge seed.
            if (!number(v, n)) {
                error = std::string("--seed takes a whole number, not ") + v;
                return std::nullopt;
            }
            cl.seed = n;
        } else if (a == "--play") {
            const char* v = value("a level's share code");
            if (!v) return std::nullopt;
            cl.play = v;
        } else if (a == "--data-dir") {
            const char* v = value("a folder");
            if (!v) return std::nullopt;
            cl.dataDir = v;
        } else if (a == "--scenario") {
            const char* v = value("a file");
            if (!v) return std::nullopt;
            cl.scenario = v;
        } else if (a == "--frames") {
            const char* v = value("a number");
            int n = 0;
            if (!v) return std::nullopt;
            if (!number(v, n) || n < 1) {
                error = std::string("--frames takes a positive number, not ") + v;
                return std::nullopt;
            }
            cl.frames = n;
        } else if (a == "--renderer") {
            const char* v = value("gpu or software");
            if (!v) return std::nullopt;
            if (std::strcmp(v, "gpu") != 0 && std::strcmp(v, "software") != 0) {
                error = std::string("--renderer takes gpu or software, not ") + v;
                return std::nullopt;
            }
            cl.renderer = v;
        } else if (a == "--screenshot") {
            const char* v = value("a file");
            if (!v) return std::nullopt;
            cl.screenshot = v;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    // Tested after the loop, so the two options may come in either order.
    if (cl.scenario && !cl.headless) {
        error = "--scenario runs headless: add --headless";
        return std::nullopt;
    }
    if (cl.headless && !cl.scenario) {
        error = "--headless needs --scenario FILE";
        return std::nullopt;
    }
    return cl;
}

std::uint32_t seedLaunch(const std::optional<unsigned>& given) {
    // The optional is tested, not the number, so --seed 0 counts as a given seed.
    const std::uint32_t seed = given ? std::uint32_t(*given) : systemSeed();
    seedRandom(seed);
    debugLog("seed " + std::to_string(seed) + (given ? " (--seed)" : ""));
    return seed;
}

} // namespace bg

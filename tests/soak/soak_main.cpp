// soak_main.cpp -- bg_soak: the bot soak from the command line.
//   bg_soak [--shots N] [--shots-per-run N] [--seed S] [--levels DIR] [--level N [--run-seed S [--dump]]]
//   [--max-frames F] [--runs R] [--first-run R] [--jobs J] [--verbose] [--log]
// Exit status 0 when every invariant held and every run ended by itself, 1 otherwise, 2 for a bad option.
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "base/log.hpp"
#include "soak/soak.hpp"
#include "tree_paths.hpp"

using namespace bg::soak;

namespace {

bool number(const char* text, long long& out) {
    const char* end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && p == end && out >= 0;
}

int usage(const std::string& why) {
    std::cerr
        << "bg_soak: " << why << "\n"
        << "usage: bg_soak [--shots N] [--shots-per-run N] [--seed S] [--levels DIR] [--level N [--run-seed "
           "S [--dump]]] [--max-frames F] [--runs R] [--first-run R] [--jobs J] [--verbose] [--log]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // The game's data folder of this tree (the sprite manifest), unless one is named.
    setenv("BG_ASSET_DIR", bg::treeDataFolder().c_str(), 0);
    SoakOptions options;
    std::string folder = bg::sourceTree() + "/data/levels";
    long long only = -1, runSeed = -1;
    bool echo = false, dump = false;
    int jobs = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        long long v = 0;
        auto value = [&](long long& out) {
            if (i + 1 >= argc || !number(argv[i + 1], v)) return false;
            out = v;
            ++i;
            return true;
        };
        long long n = 0;
        if (a == "--shots" && value(n))
            options.shots = n;
        else if (a == "--seed" && value(n))
            options.seed = std::uint32_t(n);
        else if (a == "--shots-per-run" && value(n))
            options.shotsPerRun = n;
        else if (a == "--max-frames" && value(n))
            options.maxFramesPerRun = n;
        else if (a == "--runs" && value(n))
            options.maxRuns = int(n);
        else if (a == "--first-run" && value(n) && n < 1000000000)
            options.firstRun = int(n);
        else if (a == "--jobs" && value(n) && n >= 1 && n <= 256)
            jobs = int(n);
        else if (a == "--level" && value(n))
            only = n;
        else if (a == "--run-seed" && value(n))
            runSeed = n;
        else if (a == "--levels" && i + 1 < argc)
            folder = argv[++i];
        else if (a == "--verbose")
            options.verbose = true;
        else if (a == "--log")
            echo = true;
        else if (a == "--dump")
            dump = true;
        else
            return usage("bad option " + a);
    }
    bg::setLogEcho(echo); // --log: the game's log on stderr as it is written
    options.levels = levelFilesIn(folder);
    if (only >= 0)
        options.levels.erase(std::remove_if(options.levels.begin(), options.levels.end(),
                                            [&](const LevelFile& f) { return f.level != only; }),
                             options.levels.end());
    if (options.levels.empty()) return usage("no level files in " + folder);
    if (runSeed >= 0) {
        // One run again, as a soak reported it ("level N seed S").
        if (options.levels.size() != 1) return usage("--run-seed needs --level");
        const PrefsSandbox prefs;
        SoakSummary one;
        one.runs.push_back(playRun(options.levels.front(), std::uint32_t(runSeed), options.maxFramesPerRun,
                                   options.shotsPerRun, dump));
        for (const Violation& v : one.runs.back().violations)
            std::cout << invariantName(v.what) << ": " << v.detail << "\n";
        one.shots = one.runs.back().shots;
        one.frames = one.runs.back().frames;
        one.counts = one.runs.back().counts;
        std::cout << "run ended " << one.runs.back().end << " " << one.runs.back().state << "\n";
        printSummary(one, std::cout);
        return one.clean() ? 0 : 1;
    }
    const SoakSummary summary = runSoakInJobs(options, jobs, std::cout);
    printSummary(summary, std::cout);
    return summary.clean() ? 0 : 1;
}

// prove_levels.cpp -- every built-in level proven through the editor's own path: the level file read into a
// draft, the draft checked, and the prover run on it in slices as the Create screen runs it. Prints one line
// a level: its type, the answer, the shots of the line, the share of first aims that still win, and the time.
//
//   bg_prove_levels [first [last]]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "editor/draft_xml.hpp"
#include "editor/prover.hpp"
#include "play/level_count.hpp"
#include "tree_paths.hpp"

using namespace bg::editor;

int main(int argc, char** argv) {
    const int first = argc > 1 ? std::atoi(argv[1]) : 1;
    const int last = argc > 2 ? std::atoi(argv[2]) : bg::LEVEL_COUNT;
    std::printf("| Level | Type | Answer | Shots | First aims that win | Slices | Seconds |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    double total = 0;
    for (int level = first; level <= last; ++level) {
        std::ifstream in(bg::sourceTree() + "/data/levels/level" + std::to_string(level) + ".xml",
                         std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const XmlRead read = fromXml(text.str());
        if (!read.ok) {
            std::printf("| %d | | not read: %s | | | | |\n", level, read.problems.front().c_str());
            continue;
        }
        const auto t0 = std::chrono::steady_clock::now();
        auto run = startProof(read.draft);
        long slices = 0;
        while (!run->step(8))
            ++slices;
        ++slices;
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        total += s;
        const ProofAnswer a = run->answer();
        const char* answer = a.status == ProofAnswer::Status::Winnable      ? "winnable"
                             : a.status == ProofAnswer::Status::NotWinnable ? "not winnable"
                             : a.status == ProofAnswer::Status::Refused     ? "refused"
                                                                            : "cancelled";
        std::printf("| %d | %s | %s | %zu | %d of %d (%d %%) | %ld | %.2f |\n", level,
                    levelTypeName(read.draft.type), answer, a.shots.size(), a.firstAimWins, a.firstAimTotal,
                    a.winShare, slices, s);
        std::fflush(stdout);
    }
    std::printf("\nTotal: %.1f s\n", total);
    return 0;
}

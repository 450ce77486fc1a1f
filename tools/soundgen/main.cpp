// main.cpp -- bg_soundgen: writes the named sounds as 16-bit 44.1 kHz WAV files into a folder.
//   bg_soundgen --out DIR [--all-effects] [--report] NAME...
// --all-effects fails unless the names given are every effect there is, so the build's list and the
// tool's catalogue cannot drift apart unnoticed.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "soundgen/catalogue.hpp"
#include "soundgen/dsp.hpp"
#include "soundgen/wav_file.hpp"

namespace {

int usage() {
    std::fprintf(stderr, "usage: bg_soundgen --out DIR [--all-effects] [--report] NAME...\n"
                         "       bg_soundgen --list\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    using namespace bg::sound;
    std::string out;
    bool allEffects = false, report = false;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (a == "--all-effects")
            allEffects = true;
        else if (a == "--report")
            report = true;
        else if (a == "--list") {
            for (const std::string& n : effectNames())
                std::printf("%s wav\n", n.c_str());
            for (const std::string& n : musicNames())
                std::printf("%s ogg\n", n.c_str());
            return 0;
        } else if (!a.empty() && a[0] == '-')
            return usage();
        else
            names.push_back(a);
    }
    if (out.empty() || names.empty()) return usage();

    if (allEffects) {
        const std::vector<std::string> known = effectNames();
        const std::set<std::string> given(names.begin(), names.end()), all(known.begin(), known.end());
        bool ok = true;
        for (const std::string& n : all)
            if (!given.count(n)) {
                std::fprintf(stderr, "bg_soundgen: effect '%s' is not in the build's list\n", n.c_str());
                ok = false;
            }
        if (!ok) return 1;
    }

    try {
        for (const std::string& name : names) {
            std::optional<RenderedSound> s = renderSound(name);
            if (!s) {
                std::fprintf(stderr, "bg_soundgen: no sound called '%s'\n", name.c_str());
                return 1;
            }
            const std::string path = out + "/" + name + ".wav";
            if (!writeWav(path, s->samples, s->channels, kRate)) {
                std::fprintf(stderr, "bg_soundgen: cannot write %s\n", path.c_str());
                return 1;
            }
            if (report)
                std::printf("%-14s %6.2f s  peak %6.1f dBFS  loudness %6.1f dB\n", name.c_str(), s->seconds(),
                            gainToDb(peak(s->samples)),
                            s->music ? integratedLoudnessDb(s->samples, s->channels)
                                     : shortTermLoudnessDb(s->samples, s->channels));
        }
    } catch (const std::exception& e) {
        // A composition that does not add up (a miscounted bar, an unknown chord) stops the build here.
        std::fprintf(stderr, "bg_soundgen: %s\n", e.what());
        return 1;
    }
    return 0;
}

// catalogue.cpp -- ties the effect recipes and the songs to their file names and levels them.
#include "soundgen/catalogue.hpp"

#include "soundgen/dsp.hpp"
#include "soundgen/effects.hpp"
#include "soundgen/songs.hpp"

namespace bg::sound {

std::vector<std::string> effectNames() {
    std::vector<std::string> out;
    for (const EffectRecipe& r : effectRecipes())
        out.push_back(r.name);
    return out;
}

std::vector<std::string> musicNames() {
    return songNames();
}

std::optional<RenderedSound> renderSound(const std::string& name) {
    for (const EffectRecipe& r : effectRecipes())
        if (r.name == name) {
            // An effect is mono and levelled by its loudest moment. The recipe's trim shifts the
            // target, so score_tick with -6 aims at -16 - 6 = -22 dB, while the peak limit stays
            // the same.
            RenderedSound s{name, false, 1, renderEffect(name)};
            normalise(s.samples, 1, kEffectLoudnessDb + r.trimDb, kEffectPeakDb, false);
            return s;
        }
    for (const std::string& song : songNames())
        if (song == name) {
            // Songs come out as stereo and take no trim; the last argument levels them over their
            // whole length.
            RenderedSound s{name, true, 2, renderSong(composeSong(name))};
            normalise(s.samples, 2, kMusicLoudnessDb, kMusicPeakDb, true);
            return s;
        }
    // Reached only when neither list holds the name.
    return std::nullopt;
}

} // namespace bg::sound

// catalogue.hpp -- every sound the game loads, by name, rendered and levelled ready to be written.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace bg::sound {

// Levels in dBFS. Effects are matched on their loudest moment, music on its level over the whole loop,
// and the music sits under the effects so they read clearly over it.
constexpr double kEffectLoudnessDb = -16.0;
constexpr double kEffectPeakDb = -1.5;
constexpr double kMusicLoudnessDb = -22.0;
constexpr double kMusicPeakDb = -3.0;

struct RenderedSound {
    std::string name;
    bool music = false; // a looping Ogg Vorbis track rather than a WAV effect
    int channels = 1;
    std::vector<float> samples; // interleaved, -1..1
    double seconds() const { return double(samples.size()) / channels / 44100.0; }
};

std::vector<std::string> effectNames();
std::vector<std::string> musicNames();
// The finished sound, or nothing for an unknown name.
std::optional<RenderedSound> renderSound(const std::string& name);

} // namespace bg::sound

// wav_file.hpp -- 16-bit PCM WAV files: the effects ship in this form, the music passes through it to oggenc.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace bg::sound {

struct WavData {
    int channels = 1;
    int sampleRate = 44100;
    int bitsPerSample = 16;
    std::vector<std::int16_t> samples; // interleaved
};

// Converts -1..1 floats to 16-bit samples; anything beyond full scale is clamped, never wrapped.
std::vector<std::int16_t> toPcm16(std::span<const float> samples);
// Writes interleaved samples; false (with nothing half-written left behind) when the file cannot be made.
bool writeWav(const std::string& path, std::span<const float> samples, int channels, int sampleRate);
// Reads a PCM WAV back: RIFF/WAVE with a fmt chunk before its data chunk, unknown chunks skipped.
std::optional<WavData> readWav(const std::string& path);

} // namespace bg::sound

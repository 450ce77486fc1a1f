// wav_file.cpp -- little-endian RIFF writing and reading, independent of the host's byte order.
#include "soundgen/wav_file.hpp"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace bg::sound {

namespace {

// Low byte first by shifting, so the host's byte order never matters; bits above the low 16 are
// dropped. 0x1234 is stored as 34 12.
void put16(std::vector<unsigned char>& out, std::uint32_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xff));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}

void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

void putTag(std::vector<unsigned char>& out, const char* tag) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(tag[i]));
}

// No bounds check here or in get32 and tagIs: readWav proves the bytes exist before each call.
std::uint32_t get16(const std::vector<unsigned char>& in, std::size_t at) {
    return std::uint32_t(in[at]) | (std::uint32_t(in[at + 1]) << 8);
}

std::uint32_t get32(const std::vector<unsigned char>& in, std::size_t at) {
    return get16(in, at) | (get16(in, at + 2) << 16);
}

bool tagIs(const std::vector<unsigned char>& in, std::size_t at, const char* tag) {
    for (int i = 0; i < 4; ++i)
        if (in[at + i] != static_cast<unsigned char>(tag[i])) return false;
    return true;
}

} // namespace

std::vector<std::int16_t> toPcm16(std::span<const float> samples) {
    std::vector<std::int16_t> out;
    out.reserve(samples.size());
    for (float f : samples) {
        // NaN and infinities become silence, since the clamps below let NaN through and lround has
        // no usable result for it.
        double v = std::isfinite(f) ? double(f) : 0.0;
        if (v > 1.0) v = 1.0;
        if (v < -1.0) v = -1.0;
        // Scaling by 32767 keeps both ends in range: 1.0 gives 32767, -1.0 gives -32767, and 0.5
        // (16383.5) rounds away from zero to 16384.
        out.push_back(static_cast<std::int16_t>(std::lround(v * 32767.0)));
    }
    return out;
}

bool writeWav(const std::string& path, std::span<const float> samples, int channels, int sampleRate) {
    // The channel test comes first because the remainder would otherwise divide by zero. A sample
    // count that leaves a partial frame is refused before any file is touched.
    if (channels < 1 || sampleRate < 1 || samples.size() % std::size_t(channels) != 0) return false;
    const std::vector<std::int16_t> pcm = toPcm16(samples);
    const std::uint32_t dataBytes = std::uint32_t(pcm.size() * 2);
    std::vector<unsigned char> bytes;
    bytes.reserve(44 + dataBytes);
    putTag(bytes, "RIFF");
    // The RIFF size leaves out its own tag and size field, so it is the 44 header bytes less 8,
    // plus the data. 100 stereo frames make 400 data bytes, 436 here and a 444-byte file.
    put32(bytes, 36 + dataBytes);
    putTag(bytes, "WAVE");
    putTag(bytes, "fmt ");
    put32(bytes, 16);
    put16(bytes, 1); // PCM
    put16(bytes, std::uint32_t(channels));
    put32(bytes, std::uint32_t(sampleRate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    put32(bytes, std::uint32_t(sampleRate * channels * 2));
    put16(bytes, std::uint32_t(channels * 2));
    put16(bytes, 16);
    putTag(bytes, "data");
    put32(bytes, dataBytes);
    for (std::int16_t s : pcm)
        put16(bytes, static_cast<std::uint16_t>(s));

    // Written beside the target and renamed, so an interrupted build never leaves a truncated sound.
    const std::string temp = path + ".part";
    {
        // The inner scope closes the stream, flushing its buffer, before the rename below.
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        if (!f) return false;
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!f) {
            f.close();
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

std::optional<WavData> readWav(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return std::nullopt;
    std::vector<unsigned char> in((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (in.size() < 12 || !tagIs(in, 0, "RIFF") || !tagIs(in, 8, "WAVE")) return std::nullopt;
    WavData out;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= in.size()) {
        const std::uint32_t size = get32(in, at + 4);
        const std::size_t body = at + 8;
        // Compared by subtraction, which cannot go below zero because the loop condition
        // guarantees body <= in.size().
        if (size > in.size() - body) return std::nullopt;
        if (tagIs(in, at, "fmt ")) {
            // The 16-byte minimum covers the furthest field read below, at body + 14.
            if (size < 16 || get16(in, body) != 1) return std::nullopt; // PCM only
            out.channels = int(get16(in, body + 2));
            out.sampleRate = int(get32(in, body + 4));
            out.bitsPerSample = int(get16(in, body + 14));
            if (out.channels < 1 || out.bitsPerSample != 16) return std::nullopt;
            haveFormat = true;
        } else if (tagIs(in, at, "data")) {
            // The format must come first, as the channel count sets the frame size: stereo data
            // must be a multiple of 4 bytes, so 6 is refused. Zero bytes pass and give no samples.
            if (!haveFormat || size % std::uint32_t(2 * out.channels) != 0) return std::nullopt;
            out.samples.resize(size / 2);
            for (std::size_t i = 0; i < out.samples.size(); ++i)
                out.samples[i] =
                    static_cast<std::int16_t>(static_cast<std::uint16_t>(get16(in, body + 2 * i)));
            return out;
        }
        // A 5-byte chunk with its body at 20 puts the next header at 26, not 25.
        at = body + size + (size & 1); // chunks are padded to even sizes
    }
    // Reached when the chunks run out before any data chunk.
    return std::nullopt;
}

} // namespace bg::sound

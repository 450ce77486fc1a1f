// dsp.hpp -- the synthesiser's building blocks: seeded noise, oscillators, filters, envelopes, level tools.
#pragma once
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace bg::sound {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Mono = std::vector<float>;

inline int samplesFor(double seconds) {
    return seconds <= 0 ? 0 : int(std::lround(seconds * kRate));
}
inline double midiFreq(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}
inline double dbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}
inline double gainToDb(double g) {
    return g > 0 ? 20.0 * std::log10(g) : -200.0;
}

// A small, fast generator with a fixed sequence per seed, so every build writes the same files.
class Noise {
  public:
    explicit Noise(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    std::uint64_t bits() {
        // splitmix64
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double unit() { return double(bits() >> 11) * (1.0 / 9007199254740992.0); } // [0, 1)
    double white() { return unit() * 2.0 - 1.0; }                               // [-1, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
    int below(int n) { return int(unit() * n); }

  private:
    std::uint64_t state_;
};

// Sine oscillator with a running phase, so its frequency may glide without clicks.
struct Osc {
    double phase = 0; // cycles
    double sine(double freq) {
        double v = std::sin(2.0 * kPi * phase);
        advance(freq);
        return v;
    }
    // Band-limited sawtooth (polyBLEP), for pads and buzzy sweeps without aliasing hiss.
    double saw(double freq);
    // Band-limited square with the same correction.
    double square(double freq);
    void advance(double freq) {
        phase += freq / kRate;
        phase -= std::floor(phase);
    }
};

// Topology-preserving state-variable filter: cheap enough to retune every sample for sweeps.
struct Svf {
    double ic1 = 0, ic2 = 0;
    double lp = 0, bp = 0, hp = 0;
    void process(double x, double cutoff, double q);

  private:
    double cutoff_ = -1, q_ = -1, k_ = 0, a1_ = 0, a2_ = 0, a3_ = 0; // coefficients kept while unchanged
};

// Fixed biquad (RBJ cookbook), for the measurement weighting and static tone shaping.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;
    static Biquad highpass(double f, double q);
    static Biquad highShelf(double f, double gainDb);
    double process(double x) {
        double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

struct OnePole {
    double z = 0;
    double lowpass(double x, double cutoff) {
        double a = 1.0 - std::exp(-2.0 * kPi * cutoff / kRate);
        z += a * (x - z);
        return z;
    }
};

// Attack-decay-sustain-release amplitude at time t of a note held for `hold` seconds.
double adsr(double t, double attack, double decay, double sustain, double release, double hold);
// A percussive envelope: a short linear attack, then exponential decay with time constant tau.
inline double percEnv(double t, double attack, double tau) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

// Adds src into dst at offset (growing dst when needed).
void mixInto(Mono& dst, const Mono& src, int offset, double gain = 1.0);
// Fades the first and last few milliseconds so a clip starts and ends at silence.
void fadeEdges(Mono& m, double inSeconds, double outSeconds);

// Levels, on samples in -1..1.
double peak(std::span<const float> s);
// Loudness in dBFS: the loudest RMS over `window` seconds, measured through a rough ear weighting
// (low end cut, presence lifted), so a low boom and a high chime of equal figure sound about as loud.
double shortTermLoudnessDb(std::span<const float> s, int channels, double window = 0.1);
// The same weighting, RMS over the whole clip: the level of music heard over time.
double integratedLoudnessDb(std::span<const float> s, int channels);
// Scales the clip so its loudness (short-term for effects, integrated for music) reaches targetDb,
// but never lets the peak pass peakDb.
void normalise(std::vector<float>& s, int channels, double targetDb, double peakDb, bool integrated);

} // namespace bg::sound

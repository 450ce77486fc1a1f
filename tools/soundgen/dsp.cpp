// dsp.cpp -- oscillators, filters, envelopes and level measurement for the synthesiser.
#include "soundgen/dsp.hpp"

#include <algorithm>

namespace bg::sound {

namespace {

// The polyBLEP residual that rounds off a jump at phase 0 over one sample either side.
double polyBlep(double t, double dt) {
    // Just after the jump: t / dt runs from 0 to 1 and the result from -1 up to 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    // Just before the wrap the mirrored curve climbs from 0 to 1, so the correction itself jumps
    // by 2 at phase 0, as large as the jump it cancels.
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

} // namespace

double Osc::saw(double freq) {
    // The cap at half a cycle keeps the two corrected zones of polyBlep from overlapping at very
    // high frequencies.
    const double dt = std::min(freq / kRate, 0.5);
    // At phase 0 the bare ramp gives -1 and the residual -1, so the output is 0, the middle of the
    // jump.
    double v = 2.0 * phase - 1.0 - polyBlep(phase, dt);
    advance(freq);
    return v;
}

double Osc::square(double freq) {
    const double dt = std::min(freq / kRate, 0.5);
    double v = phase < 0.5 ? 1.0 : -1.0;
    v += polyBlep(phase, dt);
    // The square jumps up at phase 0 and down at 0.5. Shifting the phase by half a cycle brings
    // the falling edge to 0, where the same residual is subtracted instead of added.
    double shifted = phase + 0.5;
    shifted -= std::floor(shifted);
    v -= polyBlep(shifted, dt);
    advance(freq);
    return v;
}

void Svf::process(double x, double cutoff, double q) {
    // The tangent is worked out again only when a setting changes. The stored values start at -1,
    // so the first real cutoff fills the coefficients.
    if (cutoff != cutoff_ || q != q_) {
        cutoff_ = cutoff;
        q_ = q;
        // The clamp keeps the argument of the tangent at 0.45 pi or less, short of pi / 2 where it
        // blows up.
        const double g = std::tan(kPi * std::clamp(cutoff, 10.0, kRate * 0.45) / kRate);
        k_ = 1.0 / std::max(q, 0.05);
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    const double v3 = x - ic2;
    const double v1 = a1_ * ic1 + a2_ * v3;
    const double v2 = ic2 + a2_ * ic1 + a3_ * v3;
    // The integrator states are stepped after both outputs are known; v1 and v2 need the old
    // values.
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    lp = v2;
    bp = v1;
    hp = x - k_ * v1 - v2;
}

namespace {

// Divides everything by a0, because Biquad::process assumes that coefficient is 1.
Biquad normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
    Biquad q;
    q.b0 = b0 / a0;
    q.b1 = b1 / a0;
    q.b2 = b2 / a0;
    q.a1 = a1 / a0;
    q.a2 = a2 / a0;
    return q;
}

} // namespace

Biquad Biquad::highpass(double f, double q) {
    const double w = 2.0 * kPi * f / kRate, c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    return normalised((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::highShelf(double f, double gainDb) {
    // A is the square root of the shelf's linear gain: 4 dB gives A of about 1.26 and a lift of
    // about 1.58 at the top, while the lowest frequencies pass unchanged.
    const double A = std::pow(10.0, gainDb / 40.0);
    const double w = 2.0 * kPi * f / kRate, c = std::cos(w);
    const double alpha = std::sin(w) / 2.0 * std::sqrt(2.0);
    const double sa = 2.0 * std::sqrt(A) * alpha;
    return normalised(A * ((A + 1) + (A - 1) * c + sa), -2 * A * ((A - 1) + (A + 1) * c),
                      A * ((A + 1) + (A - 1) * c - sa), (A + 1) - (A - 1) * c + sa,
                      2 * ((A - 1) - (A + 1) * c), (A + 1) - (A - 1) * c - sa);
}

double adsr(double t, double attack, double decay, double sustain, double release, double hold) {
    auto held = [&](double u) {
        if (u < 0) return 0.0;
        if (u < attack) return u / attack;
        if (u < attack + decay) return 1.0 - (1.0 - sustain) * (u - attack) / decay;
        return sustain;
    };
    if (t < hold) return held(t);
    if (release <= 0) return 0.0;
    // The release multiplies the level reached at `hold` by a squared falling line, so a note let
    // go during its attack fades from where it was without a jump. Sustain 0.7 halfway through the
    // release gives 0.7 * 0.25 = 0.175.
    const double r = 1.0 - (t - hold) / release;
    return r <= 0 ? 0.0 : held(hold) * r * r;
}

void mixInto(Mono& dst, const Mono& src, int offset, double gain) {
    if (offset < 0) offset = 0;
    // Growth is filled with silence, so recipes can start from an empty buffer and add notes at
    // later offsets.
    if (dst.size() < std::size_t(offset) + src.size()) dst.resize(std::size_t(offset) + src.size(), 0.0f);
    for (std::size_t i = 0; i < src.size(); ++i)
        dst[offset + i] += float(src[i] * gain);
}

void fadeEdges(Mono& m, double inSeconds, double outSeconds) {
    const int n = int(m.size());
    // Fades longer than the clip are cut to its length, and a zero fade leaves its loop unentered,
    // so nothing divides by zero.
    const int fin = std::min(n, samplesFor(inSeconds));
    const int fout = std::min(n, samplesFor(outSeconds));
    for (int i = 0; i < fin; ++i)
        m[i] *= float(double(i) / fin);
    for (int i = 0; i < fout; ++i)
        m[n - 1 - i] *= float(double(i) / fout);
}

double peak(std::span<const float> s) {
    double p = 0;
    for (float v : s)
        p = std::max(p, double(std::fabs(v)));
    return p;
}

namespace {

// Per-sample squared level through the ear weighting, averaged over the channels so a mono clip and
// the same clip on both stereo channels measure alike.
std::vector<double> weightedPower(std::span<const float> s, int channels) {
    const std::size_t frames = s.size() / std::size_t(channels);
    std::vector<double> power(frames, 0.0);
    for (int c = 0; c < channels; ++c) {
        // Each channel gets its own filters, since a biquad carries history from sample to sample.
        Biquad low = Biquad::highpass(80.0, 0.7071);
        Biquad presence = Biquad::highShelf(1500.0, 4.0);
        for (std::size_t i = 0; i < frames; ++i) {
            double v = presence.process(low.process(s[i * channels + c]));
            power[i] += v * v / channels;
        }
    }
    return power;
}

} // namespace

double shortTermLoudnessDb(std::span<const float> s, int channels, double window) {
    std::vector<double> power = weightedPower(s, channels);
    if (power.empty()) return -200.0;
    // A clip shorter than the window is averaged over its own length, so silence that is not there
    // does not lower its figure.
    const std::size_t w = std::min(power.size(), std::size_t(std::max(1, samplesFor(window))));
    double sum = 0;
    for (std::size_t i = 0; i < w; ++i)
        sum += power[i];
    double best = sum;
    for (std::size_t i = w; i < power.size(); ++i) {
        // Slides the window one frame: the new frame enters the sum and the oldest leaves.
        sum += power[i] - power[i - w];
        best = std::max(best, sum);
    }
    // The floor of 1e-20 turns silence into -200 dB, the same figure as an empty clip.
    return 10.0 * std::log10(std::max(best / double(w), 1e-20));
}

double integratedLoudnessDb(std::span<const float> s, int channels) {
    std::vector<double> power = weightedPower(s, channels);
    if (power.empty()) return -200.0;
    double sum = 0;
    for (double p : power)
        sum += p;
    return 10.0 * std::log10(std::max(sum / double(power.size()), 1e-20));
}

void normalise(std::vector<float>& s, int channels, double targetDb, double peakDb, bool integrated) {
    const double level = integrated ? integratedLoudnessDb(s, channels) : shortTermLoudnessDb(s, channels);
    const double p = peak(s);
    // A silent or empty clip has no peak to divide by and is left as it is.
    if (p <= 0) return;
    double gain = dbToGain(targetDb - level);
    // The smaller gain wins, so a spiky clip may end below its target. With a peak of 0.5 and a
    // limit of -1.5 dB (0.841) the gain stops at about 1.68.
    gain = std::min(gain, dbToGain(peakDb) / p);
    for (float& v : s)
        v = float(v * gain);
}

} // namespace bg::sound

// instruments.cpp -- note synthesis for each voice; every voice ends at silence so notes never click off.
#include "soundgen/instruments.hpp"

#include <algorithm>
#include <vector>

namespace bg::sound {

// Renders single notes into mono buffers, sample by sample. renderNote picks a voice and hands it
// to one of a few generators: summed decaying partials, a plucked-string delay loop, harmonic
// winds, filtered saws, a saturated sine bass, or drum and noise hits. Oscillator, filter and
// delay state is local to each call, so the caller's Noise is the one thing that carries over
// between notes. Buffers outlast `hold` wherever a voice has a release or tail.
Mono additiveTone(double freq, double seconds, std::initializer_list<Partial> partials, double attack) {
    const int n = samplesFor(seconds);
    Mono out(std::size_t(n), 0.0f);
    for (const Partial& p : partials) {
        const double f = freq * p.ratio;
        if (f >= kRate * 0.45) continue; // above what a 44.1 kHz file can hold
        // A rotating phasor and a running decay factor: the same tone as sin() and exp() per sample,
        // at a fraction of the cost (bells ring for seconds, and there are many of them).
        const double w = 2.0 * kPi * f / kRate;
        const double c = std::cos(w), sn = std::sin(w);
        const double fall = std::exp(-1.0 / (p.decay * kRate));
        const int attackSamples = std::max(1, samplesFor(attack));
        // im is the sine output and starts at 0, so the partial begins without a step. env stays
        // at 1 through the linear attack and starts to fall only after it.
        double re = 1.0, im = 0.0, env = 1.0;
        for (int i = 0; i < n; ++i) {
            const double level = i < attackSamples ? double(i) / attackSamples : (env *= fall);
            out[i] += float(p.amp * level * im);
            const double r = re * c - im * sn;
            im = re * sn + im * c;
            re = r;
        }
    }
    // An exponential never quite reaches zero, so without this fade a long partial would be cut
    // off mid-ring.
    fadeEdges(out, 0.0, 0.02);
    return out;
}

Mono pluckString(double freq, double hold, double velocity, double brightnessHz, double decaySeconds,
                 double tailSeconds, Noise& noise) {
    const double period = double(kRate) / freq;
    // Reading delay plus the averaging filter must add up to one period or the string is out of
    // tune. At 441 Hz the period is 100 samples, so the delay is 99.5. freq must be above zero.
    const double delay = std::max(2.0, period - 0.5); // the two-point average adds half a sample
    const int n = samplesFor(hold + tailSeconds);
    std::vector<double> line(std::size_t(period) + 8, 0.0);
    const std::size_t size = line.size();

    // The excitation: one period of softened noise, without DC so the string does not thump.
    const int exciteLen = std::max(2, int(period));
    std::vector<double> excite(static_cast<std::size_t>(exciteLen), 0.0);
    OnePole soften;
    double mean = 0;
    for (double& e : excite) {
        e = soften.lowpass(noise.white(), brightnessHz);
        mean += e;
    }
    mean /= exciteLen;
    // The tiny floor keeps the division by maxAbs defined even if the excitation is all zeros.
    double maxAbs = 1e-9;
    for (double& e : excite) {
        e -= mean;
        maxAbs = std::max(maxAbs, std::fabs(e));
    }

    // Gain per trip round the loop. After freq * decaySeconds trips the level is 10^-3, or -60 dB:
    // 440 Hz over 2.2 s is 968 trips at about 0.9929 each. The averaging filter makes high
    // partials fade sooner than this.
    const double ringGain = std::pow(10.0, -3.0 / (freq * decaySeconds));
    const double dampGain = std::pow(10.0, -3.0 / (freq * 0.09)); // a finger on the string
    Mono out(std::size_t(n), 0.0f);
    std::size_t w = 0;
    double last = 0;
    const int holdSamples = samplesFor(hold);
    for (int i = 0; i < n; ++i) {
        // Adding size keeps the position non-negative before the wrap. The line is over seven
        // samples longer than the delay, and the delay is at least 2, so both interpolated slots
        // hold past values, not the one about to be written.
        double read = double(w) + double(size) - delay;
        const std::size_t r0 = std::size_t(read) % size;
        const double frac = read - std::floor(read);
        const double delayed = line[r0] * (1.0 - frac) + line[(r0 + 1) % size] * frac;
        const double filtered = 0.5 * (delayed + last);
        // Keeps the unfiltered sample. Storing `filtered` would make the average recursive and
        // break the half-sample tuning allowance.
        last = delayed;
        const double g = i < holdSamples ? ringGain : dampGain;
        double y = filtered * g;
        // The noise goes in during the first period only; from then on the loop recirculates it.
        // Its peak is scaled to velocity, so loudness does not depend on the random draw.
        if (i < exciteLen) y += excite[std::size_t(i)] / maxAbs * velocity;
        line[w] = y;
        w = (w + 1) % size;
        out[std::size_t(i)] = float(y * 0.5);
    }
    fadeEdges(out, 0.0, 0.01);
    return out;
}

namespace {

// renderNote fills this by position, and the fields after harmonics are all doubles, so reordering
// them still compiles but changes the sound. harmonics[0] is the fundamental's level, and
// vibratoDepth is a fraction of the pitch: 0.004 at 440 Hz sways by 1.76 Hz.
struct WindVoice {
    std::vector<double> harmonics;
    double breath, vibratoDepth, vibratoRate, attack, release, lowpassHz;
    double detuneCents = 0; // a second, slightly detuned copy for warmth
};

// The sum of amp[h-1] * sin(h * theta): one sin and cos, then the Chebyshev recurrence for the rest.
double harmonicSum(const std::vector<double>& amps, double phase, double freq) {
    const double theta = 2.0 * kPi * phase;
    const double c = std::cos(theta);
    // prev and cur start as sin(0) and sin(theta); each step uses sin((h+1)x) = 2 cos(x) sin(hx) -
    // sin((h-1)x).
    double prev = 0.0, cur = std::sin(theta), sum = 0.0;
    int h = 1;
    for (double amp : amps) {
        // Stopping is enough because later harmonics are higher still. At 3000 Hz and a 44.1 kHz
        // rate the seventh, 21000 Hz, passes the 19845 Hz limit and is dropped.
        if (freq * h >= kRate * 0.45) break;
        sum += amp * cur;
        const double next = 2.0 * c * cur - prev;
        prev = cur;
        cur = next;
        ++h;
    }
    return sum;
}

Mono wind(const WindVoice& v, double freq, double hold, double velocity, Noise& noise) {
    const int n = samplesFor(hold + v.release + 0.01);
    Mono out(std::size_t(n), 0.0f);
    const double vibPhase = noise.unit(); // each note's vibrato starts somewhere else
    Osc a, b;
    Svf breath, tone;
    const double detune = std::pow(2.0, v.detuneCents / 1200.0);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        // Vibrato is absent until 0.22 s and reaches full depth at 0.57 s, so short notes stay
        // steady.
        const double vibOn = std::clamp((t - 0.22) / 0.35, 0.0, 1.0);
        const double vib =
            1.0 + v.vibratoDepth * vibOn * std::sin(2.0 * kPi * (v.vibratoRate * t + vibPhase));
        double s = harmonicSum(v.harmonics, a.phase, freq);
        if (v.detuneCents != 0) s = 0.5 * (s + harmonicSum(v.harmonics, b.phase, freq));
        // Vibrato alters the phase step, not the phase itself, so the waveform bends without
        // jumps.
        a.advance(freq * vib);
        b.advance(freq * vib * detune);
        // The breath band sits an octave above the note and follows it. It is added before the
        // low-pass and envelope, so both shape it along with the tone.
        breath.process(noise.white(), freq * 2.0, 1.5);
        s += breath.bp * v.breath;
        tone.process(s, v.lowpassHz, 0.7071);
        const double env = adsr(t, v.attack, 0.12, 0.82, v.release, hold);
        out[std::size_t(i)] = float(tone.lp * env * velocity);
    }
    return out;
}

Mono pad(double freq, double hold, double velocity) {
    const double release = 1.3;
    const int n = samplesFor(hold + release + 0.01);
    Mono out(std::size_t(n), 0.0f);
    Osc o[3];
    // Detuned by -9, 0 and +7 cents: at 440 Hz about 437.7, 440 and 441.8 Hz, which beat slowly
    // against each other. The unequal start phases keep the saws from lining up at the onset.
    const double detune[3] = {std::pow(2.0, -9.0 / 1200.0), 1.0, std::pow(2.0, 7.0 / 1200.0)};
    o[0].phase = 0.13;
    o[2].phase = 0.61;
    Svf lp;
    // The cutoff follows pitch up to about 571 Hz, then stays at 2000 Hz.
    const double cutoff = std::min(freq * 3.5, 2000.0);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        double s = 0;
        for (int k = 0; k < 3; ++k)
            s += o[k].saw(freq * detune[k]);
        // The filter opens a little as the note swells, like a bowed string.
        const double env = adsr(t, 0.7, 0.8, 0.8, release, hold);
        lp.process(s / 3.0, cutoff * (0.6 + 0.4 * env), 0.6);
        out[std::size_t(i)] = float(lp.lp * env * velocity);
    }
    return out;
}

Mono bass(double freq, double hold, double velocity) {
    const double release = 0.09;
    const int n = samplesFor(hold + release + 0.01);
    Mono out(std::size_t(n), 0.0f);
    Osc o;
    const double norm = std::tanh(1.4);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        // The phase is saved before advancing so that all three harmonics use the same instant.
        const double p = o.phase;
        o.advance(freq);
        double s = std::sin(2 * kPi * p) + 0.22 * std::sin(4 * kPi * p) + 0.07 * std::sin(6 * kPi * p);
        // The three levels add up to 1.29, so s / 1.3 stays within 1, and dividing by tanh(1.4)
        // keeps the saturated result within 1 too.
        s = std::tanh(1.4 * s / 1.3) / norm;
        const double env = adsr(t, 0.008, 0.4, 0.55, release, hold);
        out[std::size_t(i)] = float(s * env * velocity);
    }
    return out;
}

// A pitch that falls from `from` to `to` with time constant tau, as a struck membrane does.
Mono drum(double from, double to, double tau, double decay, double seconds, double velocity) {
    const int n = samplesFor(seconds);
    Mono out(std::size_t(n), 0.0f);
    Osc o;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        // For the kick, 125 to 48 Hz with tau 0.03, the pitch is about 76 Hz after 30 ms and 52 Hz
        // after 90 ms.
        const double f = to + (from - to) * std::exp(-t / tau);
        out[std::size_t(i)] = float(o.sine(f) * percEnv(t, 0.002, decay) * velocity);
    }
    fadeEdges(out, 0.0, 0.02);
    return out;
}

enum class Band { Low, High, Pass };

Mono noiseHit(Noise& noise, Band band, double cutoff, double q, double attack, double tau, double seconds,
              double velocity) {
    const int n = samplesFor(seconds);
    Mono out(std::size_t(n), 0.0f);
    Svf f;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        f.process(noise.white(), cutoff, q);
        // One filter step yields all three bands, so the choice of band does not change how much
        // noise is drawn.
        const double v = band == Band::Low ? f.lp : band == Band::High ? f.hp : f.bp;
        out[std::size_t(i)] = float(v * percEnv(t, attack, tau) * velocity);
    }
    fadeEdges(out, 0.0, 0.01);
    return out;
}

} // namespace

// The percussion voices from Kick to Clap ignore freq and hold; Drip uses freq but not hold.
Mono renderNote(Voice voice, double freq, double hold, double velocity, Noise& noise) {
    switch (voice) {
    case Voice::MusicBox: {
        Mono m =
            additiveTone(freq, hold + 1.4, {{1.0, 1.0, 0.75}, {3.0, 0.16, 0.2}, {5.93, 0.07, 0.06}}, 0.0015);
        // additiveTone takes no velocity, so it is applied afterwards.
        for (float& s : m)
            s = float(s * velocity);
        return m;
    }
    case Voice::Bell: {
        // The first two partials nearly coincide, so the bell shimmers: at 440 Hz they differ by
        // 0.84 Hz, one beat in about 1.2 s.
        Mono m = additiveTone(freq, hold + 2.4,
                              {{1.0, 0.7, 1.6},
                               {1.0019, 0.35, 1.6},
                               {2.0, 0.22, 0.9},
                               {2.76, 0.3, 0.7},
                               {5.4, 0.14, 0.3},
                               {8.93, 0.06, 0.14}},
                              0.002);
        for (float& s : m)
            s = float(s * velocity);
        return m;
    }
    case Voice::Harp:
        return pluckString(freq, hold, velocity, 4500, 2.2, 1.0, noise);
    case Voice::Guitar:
        return pluckString(freq, hold, velocity, 2600, 1.2, 0.25, noise);
    case Voice::Flute:
        return wind({{1.0, 0.22, 0.08}, 0.05, 0.004, 5.2, 0.07, 0.14, 5000}, freq, hold, velocity, noise);
    case Voice::Ocarina:
        return wind({{1.0, 0.07, 0.05}, 0.07, 0.003, 4.6, 0.05, 0.11, 3000}, freq, hold, velocity, noise);
    case Voice::Reed:
        // The last value, 5 cents, turns on the second oscillator; the flute and ocarina leave it
        // at 0.
        return wind({{1.0, 0.06, 0.36, 0.04, 0.17, 0.02, 0.07}, 0.02, 0.0025, 4.8, 0.045, 0.1, 2600, 5.0},
                    freq, hold, velocity, noise);
    case Voice::Pad:
        return pad(freq, hold, velocity);
    case Voice::Bass:
        return bass(freq, hold, velocity);
    case Voice::PluckBass:
        return pluckString(freq, hold, velocity, 1200, 1.6, 0.15, noise);
    case Voice::Kick: {
        Mono m = drum(125, 48, 0.03, 0.13, 0.4, velocity);
        mixInto(m, noiseHit(noise, Band::Low, 3000, 0.7, 0.0005, 0.003, 0.02, 0.25 * velocity), 0);
        return m;
    }
    case Voice::Shaker:
        return noiseHit(noise, Band::High, 6500, 0.8, 0.008, 0.022, 0.1, velocity * 0.8);
    case Voice::Hat:
        return noiseHit(noise, Band::High, 8500, 0.9, 0.001, 0.012, 0.06, velocity * 0.7);
    case Voice::Rim: {
        Mono m = additiveTone(1750, 0.08, {{1.0, 0.6, 0.018}, {1.66, 0.3, 0.01}}, 0.0005);
        for (float& s : m)
            s = float(s * velocity);
        mixInto(m, noiseHit(noise, Band::Pass, 2500, 2.0, 0.0003, 0.002, 0.01, 0.5 * velocity), 0);
        return m;
    }
    case Voice::Brush:
        return noiseHit(noise, Band::Pass, 2600, 0.6, 0.012, 0.06, 0.25, velocity);
    case Voice::FrameDrum: {
        Mono m = drum(96, 72, 0.05, 0.2, 0.6, velocity);
        mixInto(m, noiseHit(noise, Band::Low, 700, 0.7, 0.001, 0.025, 0.1, 0.35 * velocity), 0);
        return m;
    }
    case Voice::Clap: {
        Mono m;
        // Three short bursts at 0, 9 and 18 ms, then a longer, quieter one from 20 ms as the tail.
        for (int k = 0; k < 3; ++k)
            mixInto(m, noiseHit(noise, Band::Pass, 1300, 1.1, 0.0005, 0.005, 0.03, velocity),
                    samplesFor(0.009 * k));
        mixInto(m, noiseHit(noise, Band::Pass, 1300, 1.1, 0.001, 0.05, 0.2, 0.6 * velocity),
                samplesFor(0.02));
        return m;
    }
    case Voice::Drip: {
        const int n = samplesFor(0.14);
        Mono m(std::size_t(n), 0.0f);
        Osc o;
        for (int i = 0; i < n; ++i) {
            const double t = double(i) / kRate;
            // The pitch rises from freq towards 2.3 times freq: a 1000 Hz drip is near 1822 Hz
            // after 20 ms.
            const double f = freq * (1.0 + 1.3 * (1.0 - std::exp(-t / 0.02)));
            m[std::size_t(i)] = float(o.sine(f) * percEnv(t, 0.001, 0.03) * velocity);
        }
        fadeEdges(m, 0.0, 0.02);
        return m;
    }
    }
    // Reached only for a value outside the enum; gives an empty buffer.
    return {};
}

} // namespace bg::sound

// effects.cpp -- recipes for every sound effect: soft, rounded, storybook sounds rather than realistic ones.
#include "soundgen/effects.hpp"

#include <algorithm>
#include <stdexcept>

#include "soundgen/instruments.hpp"
#include "soundgen/score.hpp"

namespace bg::sound {

namespace {

// Calls f(t) for every sample of `seconds`.
template <class F> Mono synth(double seconds, F&& f) {
    // Samples are made strictly in order, one call each, which lets the recipes' lambdas keep
    // oscillator phases and filter states in captured variables.
    Mono out(std::size_t(samplesFor(seconds)), 0.0f);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = float(f(double(i) / kRate));
    return out;
}

double note(const char* name) {
    return midiFreq(parsePitch(name));
}

Mono scaled(Mono m, double gain) {
    for (float& s : m)
        s = float(s * gain);
    return m;
}

// Exponential glide from `from` to `to` with time constant tau.
double glide(double t, double from, double to, double tau) {
    // One tau covers about 63% of the way: from 520 to 1400 with tau 0.015, the value at 15 ms is
    // about 1076.
    return to + (from - to) * std::exp(-t / tau);
}

// Tiny bursts of bright noise at random moments: the crackle of a flame or of a fuse.
Mono crackles(Noise& noise, double seconds, int count, double from, double to, double level) {
    Mono out(std::size_t(samplesFor(seconds)), 0.0f);
    for (int k = 0; k < count; ++k) {
        const double at = noise.range(from, to);
        const double len = noise.range(0.0006, 0.0025);
        const double amp = level * noise.range(0.3, 1.0);
        // A new filter for each burst, so no ringing carries over from the one before.
        Svf hp;
        const double cutoff = noise.range(1800, 5000);
        // The extra 4 ms let the decay die away: for the longest burst, 2.5 ms with a time
        // constant of 1.25 ms, the level is below 1% at the end.
        Mono burst = synth(len + 0.004, [&](double t) {
            hp.process(noise.white(), cutoff, 0.9);
            return hp.hp * amp * percEnv(t, 0.0002, len * 0.5);
        });
        mixInto(out, burst, samplesFor(at));
    }
    // A burst that starts near the end makes mixInto lengthen the buffer, so it is cut back to the
    // length asked for.
    out.resize(std::size_t(samplesFor(seconds)));
    return out;
}

// A soft bell strike used by the chimes and sparkles.
Mono chime(double freq, double seconds, double velocity) {
    // The last figure of each row is a fraction of `seconds`, so chimes of different lengths keep
    // the same proportions; for 0.5 s the first row gets 0.175 s.
    return scaled(additiveTone(freq, seconds,
                               {{1.0, 1.0, seconds * 0.35},
                                {2.0, 0.3, seconds * 0.2},
                                {3.01, 0.18, seconds * 0.12},
                                {4.2, 0.08, seconds * 0.06}}),
                  velocity);
}

Mono bubbleBurst(Noise& noise) {
    Osc pop, sparkle;
    Svf air;
    return synth(0.18, [&](double t) {
        // The pitch shoots up while the level falls, which makes the pop. The noise added below
        // dies within a few milliseconds and only sharpens the start.
        const double body = pop.sine(glide(t, 520, 1400, 0.015)) * percEnv(t, 0.001, 0.035);
        const double ring = sparkle.sine(2600) * percEnv(t, 0.001, 0.02) * 0.22;
        air.process(noise.white(), 3200, 1.4);
        return body + ring + air.bp * percEnv(t, 0.0004, 0.006) * 0.6;
    });
}

Mono bubbleLand(Noise& noise) {
    Osc thud;
    Svf knock;
    Mono m = synth(0.14, [&](double t) {
        knock.process(noise.white(), 900, 0.7);
        // The opposite of the burst: the pitch drops from 240 towards 150 Hz, with a short
        // low-passed knock on top.
        return thud.sine(glide(t, 240, 150, 0.02)) * percEnv(t, 0.002, 0.028) +
               knock.lp * percEnv(t, 0.0005, 0.01) * 0.3;
    });
    mixInto(m, scaled(additiveTone(1200, 0.06, {{1.0, 1.0, 0.012}, {2.4, 0.4, 0.006}}, 0.0005), 0.3), 0);
    return m;
}

Mono shoot(Noise& noise) {
    Svf whoosh;
    Mono m = synth(0.34, [&](double t) {
        // The band climbs from 700 to 3000 Hz during the first 0.25 s and then stays there.
        whoosh.process(noise.white(), 700 + 2300 * std::min(t / 0.25, 1.0), 1.2);
        // Both branches give 1 at 0.04 s, so the swell turns into the decay without a step.
        const double env = t < 0.04 ? t / 0.04 : std::exp(-(t - 0.04) / 0.08);
        return whoosh.bp * env * 0.9;
    });
    mixInto(m, pluckString(392, 0.05, 0.6, 3000, 0.3, 0.2, noise), 0, 0.7);
    return m;
}

Mono wallBounce(Noise& noise) {
    Mono m = additiveTone(1320, 0.12, {{1.0, 1.0, 0.025}, {2.3, 0.4, 0.012}, {3.9, 0.15, 0.006}}, 0.0005);
    Svf click;
    // A 10 ms high-passed click laid over the start gives the tone its hard contact.
    mixInto(m,
            synth(0.01,
                  [&](double t) {
                      click.process(noise.white(), 4000, 0.8);
                      return click.hp * percEnv(t, 0.0002, 0.0015) * 0.4;
                  }),
            0);
    return m;
}

Mono throwSwish(Noise& noise) {
    Svf swish;
    Mono m = synth(0.62, [&](double t) {
        // Rises from 1200 to 5500 Hz over 0.35 s, higher and for longer than the band in shoot.
        swish.process(noise.white(), 1200 + 4300 * std::min(t / 0.35, 1.0), 1.0);
        const double env = t < 0.08 ? t / 0.08 : std::exp(-(t - 0.08) / 0.1);
        return swish.bp * env * 0.55;
    });
    // A run of fairy sparkles up a pentatonic scale.
    const char* run[] = {"C6", "D6", "E6", "G6", "A6", "C7"};
    // The notes start 35 ms apart and grow louder, from 0.22 to 0.47, with the last one starting
    // at 0.175 s.
    for (int k = 0; k < 6; ++k)
        mixInto(m, chime(note(run[k]), 0.35, 0.22 + 0.05 * k), samplesFor(0.035 * k));
    return m;
}

Mono collect(Noise&) {
    Mono m;
    const double notes[] = {1318.5, 1975.5, 2637.0}; // E6 B6 E7
    // Each note starts 60 ms after the one before and is louder: 0.6, 0.75, 0.9.
    for (int k = 0; k < 3; ++k)
        mixInto(m, chime(notes[k], 0.5, 0.6 + 0.15 * k), samplesFor(0.06 * k));
    // Fixes the length at 0.62 s, the last note's start at 0.12 s plus its 0.5 s.
    m.resize(std::size_t(samplesFor(0.62)), 0.0f);
    return m;
}

Mono bomb(Noise& noise) {
    Osc boom;
    Svf dust;
    return synth(1.1, [&](double t) {
        // Most of a cartoon boom is its crunchy burst and a pitch small speakers can play; the deep
        // part only rounds it out.
        const double low = boom.sine(glide(t, 190, 55, 0.1)) * percEnv(t, 0.003, 0.22);
        // The low-pass closes from 3500 towards 250 Hz, so the burst begins crisp and ends as a
        // dull rumble.
        dust.process(noise.white(), glide(t, 3500, 250, 0.12), 0.8);
        const double burst = dust.lp * percEnv(t, 0.001, 0.16) * 2.6;
        // Soft clipping squashes the sum, which goes well past 1. Dividing by tanh(1.8) maps an
        // input of 1 back to 1 and keeps the output under about 1.06.
        return std::tanh(1.8 * (low + burst)) / std::tanh(1.8);
    });
}

Mono sweep(Noise&) {
    Osc buzz;
    Svf tone;
    return synth(0.36, [&](double t) {
        // Rises by equal ratios rather than equal steps, so the ear hears a steady climb: halfway,
        // at 0.14 s, it is at about 742 Hz. From 0.28 s it holds 2200 Hz.
        const double f = 250.0 * std::pow(2200.0 / 250.0, std::min(t / 0.28, 1.0));
        // The cutoff follows at four times the pitch, so the tone keeps the same few harmonics all
        // the way up.
        tone.process(buzz.saw(f), f * 4.0, 0.8);
        // Swings the level between 0.4 and 1.0, 45 times a second.
        const double flutter = 0.7 + 0.3 * std::sin(2.0 * kPi * 45.0 * t);
        return tone.lp * adsr(t, 0.01, 0.1, 0.7, 0.07, 0.27) * flutter;
    });
}

Mono laser(Noise&) {
    Osc zap, sub, wobble;
    Svf tone;
    return synth(0.4, [&](double t) {
        // A 30 Hz wobble of 5% either way, applied to the falling pitch below.
        const double vib = 1.0 + 0.05 * wobble.sine(30);
        const double f = glide(t, 1800, 260, 0.09) * vib;
        // The sine runs at 1.5 times the square's frequency, a fifth above it, and follows the
        // same glide and wobble.
        tone.process(zap.square(f) * 0.6 + sub.sine(f * 1.5) * 0.4, 6000, 0.7);
        return tone.lp * percEnv(t, 0.002, 0.13);
    });
}

Mono water(Noise& noise) {
    Svf body, spray;
    Mono m = synth(0.85, [&](double t) {
        // The splash is a low-pass closing quickly from 5000 towards 800 Hz; the spray draws its
        // own noise, so the two layers do not move together.
        body.process(noise.white(), glide(t, 5000, 800, 0.12), 0.7);
        spray.process(noise.white(), 5000, 0.7);
        return body.lp * percEnv(t, 0.005, 0.12) * 0.8 + spray.hp * percEnv(t, 0.01, 0.25) * 0.18;
    });
    // Nine drips at random pitches, strengths and moments, the latest starting before 0.55 s.
    for (int k = 0; k < 9; ++k)
        mixInto(m, renderNote(Voice::Drip, noise.range(500, 1600), 0.1, noise.range(0.25, 0.6), noise),
                samplesFor(noise.range(0.02, 0.55)));
    // Takes off whatever the drips may have added past the end.
    m.resize(std::size_t(samplesFor(0.85)));
    return m;
}

Mono fire(Noise& noise) {
    Svf roar, rumble;
    Mono m = synth(1.0, [&](double t) {
        // Climbs to 1 at 0.3 s and falls back to 0 at 1 s. It moves the roar's band from 400 up to
        // 1500 Hz and back, while the loudness has its own envelope.
        const double swell = t < 0.3 ? t / 0.3 : 1.0 - (t - 0.3) / 0.7;
        roar.process(noise.white(), 400 + 1100 * swell, 0.8);
        rumble.process(noise.white(), 300, 0.7);
        // Attack and decay together last exactly the 0.45 s hold, so the release begins as the
        // level reaches 0.5 and ends at 0.9 s, inside the clip.
        const double env = adsr(t, 0.15, 0.3, 0.5, 0.45, 0.45);
        return (roar.bp * 0.8 + rumble.lp * 0.4) * env;
    });
    mixInto(m, crackles(noise, 1.0, 40, 0.02, 0.85, 0.45), 0);
    return m;
}

Mono burn(Noise& noise) {
    Svf hiss, sizzle;
    OnePole drift;
    Mono m = synth(0.85, [&](double t) {
        hiss.process(noise.white(), 3000 + 3000 * std::min(t / 0.6, 1.0), 0.7);
        sizzle.process(noise.white(), 1500, 2.0);
        // A 20 Hz low-pass leaves only a few hundredths of the white noise, hence the factor of 8.
        // The clamp keeps the flicker positive, so the sizzle is never inverted or muted.
        const double flicker = std::clamp(0.7 + 8.0 * drift.lowpass(noise.white(), 20), 0.2, 1.3);
        return (hiss.hp * 0.6 + sizzle.bp * 0.3 * flicker) * adsr(t, 0.03, 0.2, 0.6, 0.5, 0.32);
    });
    mixInto(m, crackles(noise, 0.85, 8, 0.05, 0.6, 0.5), 0);
    return m;
}

Mono sink(Noise& noise) {
    Osc swirl, wob, gulp;
    Svf water;
    Mono m = synth(0.8, [&](double t) {
        // Starts around 840 Hz and sinks towards 140, wavering by 12% nine times a second; at 0.35
        // s the centre is near 398 Hz.
        const double f = (700.0 * std::exp(-t / 0.35) + 140.0) * (1.0 + 0.12 * wob.sine(9));
        // The noise band sits an octave above the swirl and sinks with it.
        water.process(noise.white(), f * 2.0, 2.0);
        return (swirl.sine(f) * 0.8 + water.bp * 0.35) * adsr(t, 0.03, 0.2, 0.7, 0.15, 0.5);
    });
    // The gulp has its own clock starting at 0. It enters at 0.55 s, while the swirl is being
    // released, and is over at 0.75 s, before the clip ends.
    mixInto(
        m,
        synth(0.2, [&](double t) { return gulp.sine(glide(t, 380, 120, 0.03)) * percEnv(t, 0.002, 0.05); }),
        samplesFor(0.55));
    m.resize(std::size_t(samplesFor(0.8)));
    return m;
}

Mono rowScroll(Noise& noise) {
    Svf grain;
    Osc hum, wobble;
    return synth(0.7, [&](double t) {
        grain.process(noise.white(), glide(t, 420, 300, 0.3), 1.3);
        const double rough = 0.8 + 0.2 * wobble.sine(18);
        const double env = adsr(t, 0.08, 0.1, 0.8, 0.25, 0.42);
        const double f = glide(t, 130, 105, 0.3);
        // The phase is counted in cycles, so 4 pi times it gives a partial an octave above the hum
        // that stays locked to it without an oscillator of its own.
        return (grain.bp * 2.2 * rough + (hum.sine(f) * 0.25 + std::sin(4.0 * kPi * hum.phase) * 0.12)) * env;
    });
}

Mono pageTurn(Noise& noise) {
    Svf paper, flap;
    OnePole crinkle;
    double held = 0;
    int hold = 0;
    return synth(0.45, [&](double t) {
        // Paper crinkles in little steps: hold a random level for a few milliseconds at a time.
        if (--hold <= 0) {
            // The counter starts at 0, so the first sample already draws a level. Each one then
            // lasts 88 to 264 samples.
            held = noise.range(0.2, 1.0);
            hold = int(noise.range(0.002, 0.006) * kRate);
        }
        // Smooths the steps between held levels, which would otherwise click.
        const double texture = crinkle.lowpass(held, 400);
        paper.process(noise.white(), 2000 + 3000 * std::min(t / 0.25, 1.0), 0.9);
        flap.process(noise.white(), 1500, 0.7);
        // The rustle reaches zero at 0.3 s; the max keeps it from going negative and growing again
        // afterwards.
        const double rustle = t < 0.12 ? t / 0.12 : std::max(0.0, 1.0 - (t - 0.12) / 0.18);
        // percEnv gives 0 for negative times, so the flap stays silent until 0.28 s and overlaps
        // the last 20 ms of the rustle.
        return paper.bp * texture * rustle * 0.9 + flap.lp * percEnv(t - 0.28, 0.003, 0.03) * 0.7;
    });
}

Mono button(Noise& noise) {
    Mono m = additiveTone(900, 0.09, {{1.0, 1.0, 0.02}, {2.6, 0.5, 0.008}, {4.1, 0.2, 0.004}}, 0.0004);
    Svf click;
    // The click is over after 8 ms, leaving the tone's tail alone.
    mixInto(m,
            synth(0.008,
                  [&](double t) {
                      click.process(noise.white(), 3000, 0.8);
                      return click.hp * percEnv(t, 0.0002, 0.001) * 0.5;
                  }),
            0);
    return m;
}

Mono levelPassed(Noise& noise) {
    Mono m;
    // A quick climb up the chord, then the chord itself with the top note held.
    const char* climb[] = {"C5", "E5", "G5"};
    for (int k = 0; k < 3; ++k) {
        mixInto(m, renderNote(Voice::Reed, note(climb[k]), 0.1, 0.7, noise), samplesFor(0.12 * k));
        // Doubling the frequency puts the music box an octave above the reed.
        mixInto(m, renderNote(Voice::MusicBox, note(climb[k]) * 2.0, 0.1, 0.3, noise), samplesFor(0.12 * k));
    }
    // The chord falls on the beat after the climb, 3 * 0.12 s, so changing the spacing above means
    // changing this too.
    const int at = samplesFor(0.36);
    for (const char* n : {"C5", "E5", "G5"})
        mixInto(m, renderNote(Voice::Reed, note(n), 0.75, 0.45, noise), at);
    mixInto(m, renderNote(Voice::Reed, note("C6"), 0.8, 0.8, noise), at);
    mixInto(m, renderNote(Voice::MusicBox, note("C7"), 0.4, 0.4, noise), at);
    mixInto(m, renderNote(Voice::Bass, note("C3"), 0.7, 0.6, noise), at);
    mixInto(m, chime(note("G7"), 0.6, 0.15), samplesFor(0.5));
    // Sets the length before fading, because fadeEdges works back from the last sample: the fade
    // covers 1.35 to 1.7 s.
    m.resize(std::size_t(samplesFor(1.7)), 0.0f);
    fadeEdges(m, 0.0, 0.35);
    return m;
}

Mono levelLost(Noise& noise) {
    Mono m;
    // G minor, stepping down to the fifth: a little sigh rather than a failure buzzer.
    const char* fall[] = {"G5", "F5", "Eb5"};
    for (int k = 0; k < 3; ++k)
        mixInto(m, renderNote(Voice::Flute, note(fall[k]), 0.26, 0.7, noise), samplesFor(0.3 * k));
    // Keeps the 0.3 s step of the fall, but this last note is held more than three times as long.
    mixInto(m, renderNote(Voice::Flute, note("D5"), 0.85, 0.65, noise), samplesFor(0.9));
    // The pad chord starts with the first note and lies under the whole phrase.
    for (const char* n : {"G3", "Bb3", "D4"})
        mixInto(m, renderNote(Voice::Pad, note(n), 1.4, 0.35, noise), 0);
    m.resize(std::size_t(samplesFor(2.0)), 0.0f);
    fadeEdges(m, 0.0, 0.4);
    return m;
}

Mono star(Noise&) {
    Mono m = chime(note("E6"), 1.0, 1.0);
    // The quieter second chime comes 30 ms late, so it is heard as a shimmer on the first rather
    // than as a note of its own.
    mixInto(m, chime(note("B6"), 0.7, 0.25), samplesFor(0.03));
    m.resize(std::size_t(samplesFor(1.0)), 0.0f);
    return m;
}

Mono scoreTick(Noise& noise) {
    Mono m = additiveTone(3200, 0.04, {{1.0, 1.0, 0.006}, {1.5, 0.3, 0.004}}, 0.0003);
    Svf click;
    // Five milliseconds of noise above 6000 Hz mark the start of the tick.
    mixInto(m,
            synth(0.005,
                  [&](double t) {
                      click.process(noise.white(), 6000, 0.8);
                      return click.hp * percEnv(t, 0.0001, 0.0008) * 0.3;
                  }),
            0);
    return m;
}

Mono bottleTick(Noise&) {
    return additiveTone(
        2100, 0.18, {{1.0, 1.0, 0.05}, {2.32, 0.6, 0.035}, {4.25, 0.35, 0.02}, {6.1, 0.2, 0.012}}, 0.0003);
}

Mono blip(double first, double second) {
    auto tone = [](double f) { return additiveTone(f, 0.14, {{1.0, 1.0, 0.05}, {2.0, 0.18, 0.025}}, 0.004); };
    Mono m = tone(first);
    // The second tone enters at 80 ms, while the 0.14 s first one is still fading, so the two run
    // together.
    mixInto(m, tone(second), samplesFor(0.08));
    return m;
}

// Pause steps down and resume steps up over the same two notes, so they are heard as a pair.
Mono pauseBlip(Noise&) {
    return blip(note("A5"), note("E5"));
}
Mono resumeBlip(Noise&) {
    return blip(note("E5"), note("A5"));
}

Mono tutorialBell(Noise&) {
    auto bell = [](double f) {
        return additiveTone(
            f, 0.95, {{1.0, 1.0, 0.45}, {2.0, 0.3, 0.28}, {2.76, 0.2, 0.18}, {5.4, 0.08, 0.07}}, 0.002);
    };
    Mono m = bell(note("G5"));
    // The second bell is higher and enters at 0.16 s, while the first still rings; mixInto extends
    // the clip for its tail.
    mixInto(m, bell(note("C6")), samplesFor(0.16));
    return m;
}

// A locked level's tile: a soft, low wooden knock, twice, the second lower: "not yet".
Mono lockedKnock(Noise& noise) {
    // The noise is captured by reference and runs on, so the second knock gets a different thud
    // from the first.
    auto knock = [&](double f) {
        Mono m = additiveTone(f, 0.14, {{1.0, 1.0, 0.045}, {2.3, 0.35, 0.02}, {3.9, 0.12, 0.01}}, 0.0015);
        Svf thud;
        mixInto(m,
                synth(0.03,
                      [&](double t) {
                          thud.process(noise.white(), 500, 0.7);
                          return thud.lp * percEnv(t, 0.0005, 0.012) * 0.4;
                      }),
                0);
        return m;
    };
    Mono m = knock(note("D4"));
    mixInto(m, knock(note("A3")), samplesFor(0.11));
    return m;
}

// A big group: a quick bright run up the major chord with a sparkle on top.
Mono cheer(Noise& noise) {
    Mono m;
    const char* run[] = {"C6", "E6", "G6", "C7"};
    for (int k = 0; k < 4; ++k)
        mixInto(m, renderNote(Voice::MusicBox, note(run[k]), 0.18, 0.55, noise), samplesFor(0.06 * k));
    // The sparkle takes the next place in the run, 4 * 0.06 s.
    mixInto(m, chime(note("E7"), 0.5, 0.3), samplesFor(0.24));
    m.resize(std::size_t(samplesFor(0.8)), 0.0f);
    fadeEdges(m, 0.0, 0.2);
    return m;
}

std::uint64_t seedOf(std::string_view name) {
    std::uint64_t h =
        1469598103934665603ull; // FNV-1a: each effect keeps its own noise whatever the others do
    // The cast to unsigned char gives the same hash whether plain char is signed or not. Renaming
    // an effect changes its seed and so its noise.
    for (char c : name)
        h = (h ^ std::uint64_t(static_cast<unsigned char>(c))) * 1099511628211ull;
    return h;
}

} // namespace

const std::vector<EffectRecipe>& effectRecipes() {
    // Built once on the first call and kept, so the returned reference stays valid. The number is
    // the trim in dB that renderSound adds to the loudness target.
    static const std::vector<EffectRecipe> recipes = {
        {"bubble_burst", 0, bubbleBurst},
        {"bubble_land", -2, bubbleLand},
        {"shoot", -1, shoot},
        {"wall_bounce", -3, wallBounce},
        {"throw", -1, throwSwish},
        {"collect", 0, collect},
        {"bomb", 1, bomb},
        {"sweep", -1, sweep},
        {"laser", -1, laser},
        {"water", 0, water},
        {"fire", 0, fire},
        {"burn", -2, burn},
        {"sink", 0, sink},
        {"row_scroll", -2, rowScroll},
        {"page_turn", -2, pageTurn},
        {"button", -3, button},
        {"level_passed", 1, levelPassed},
        {"level_lost", 0, levelLost},
        {"star", 0, star},
        {"score_tick", -6, scoreTick},
        {"bottle_tick", -4, bottleTick},
        {"pause", -3, pauseBlip},
        {"resume", -3, resumeBlip},
        {"tutorial", 0, tutorialBell},
        {"locked", -4, lockedKnock},
        {"cheer", -2, cheer},
    };
    return recipes;
}

Mono renderEffect(std::string_view name) {
    for (const EffectRecipe& r : effectRecipes())
        if (r.name == name) {
            // A new generator for every call, so rendering an effect again, or in another order,
            // starts from the same seed.
            Noise noise(seedOf(name));
            Mono m = r.make(noise);
            // About 22 samples in and 265 out, enough to stop clicks where a recipe cuts its tail
            // off or starts at full level.
            fadeEdges(m, 0.0005, 0.006);
            return m;
        }
    // renderSound only calls this with a name it has just found in the list, so the exception is
    // for other callers.
    throw std::invalid_argument("no effect called '" + std::string(name) + "'");
}

} // namespace bg::sound

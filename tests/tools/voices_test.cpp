// voices_test.cpp -- instruments play in tune and fall silent; the sequencer's loops join without a seam.
#include <gtest/gtest.h>

#include <cmath>

#include "soundgen/dsp.hpp"
#include "soundgen/instruments.hpp"
#include "soundgen/sequencer.hpp"

using namespace bg::sound;

namespace {

// The frequency, within 60 cents of `expected`, where the spectrum of a stretch taken after the attack
// peaks: the fundamental of a harmonic voice and the strike tone of a bell alike.
double measuredPitch(const Mono& m, double expected) {
    const std::size_t start = std::size_t(samplesFor(0.06)), length = 8192;
    double bestLevel = -1, bestFreq = 0;
    for (double c = -60; c <= 60; c += 0.5) {
        const double f = expected * std::pow(2.0, c / 1200.0);
        const double w = 2.0 * kPi * f / kRate;
        double re = 0, im = 0;
        for (std::size_t i = 0; i < length; ++i) {
            const double hann = 0.5 - 0.5 * std::cos(2.0 * kPi * double(i) / double(length - 1));
            const double x = m[start + i] * hann;
            re += x * std::cos(w * double(i));
            im -= x * std::sin(w * double(i));
        }
        const double level = re * re + im * im;
        if (level > bestLevel) {
            bestLevel = level;
            bestFreq = f;
        }
    }
    return bestFreq;
}

double cents(double f, double ref) {
    return 1200.0 * std::log2(f / ref);
}

} // namespace

TEST(Voices, PlayAtTheirNotesPitch) {
    struct Case {
        Voice voice;
        const char* name;
        std::vector<int> notes;
    };
    const Case cases[] = {
        {Voice::MusicBox, "music box", {57, 69, 81}},
        {Voice::Harp, "harp", {51, 63, 75}},
        {Voice::Guitar, "guitar", {52, 59, 67}},
        {Voice::Flute, "flute", {69, 74, 86}},
        {Voice::Ocarina, "ocarina", {64, 76}},
        {Voice::Reed, "reed", {65, 72, 79}},
        {Voice::Pad, "pad", {53, 60, 64}},
        {Voice::Bass, "bass", {36, 43, 48}},
        {Voice::PluckBass, "plucked bass", {38, 45}},
        {Voice::Bell, "bell", {74, 81}},
    };
    for (const Case& c : cases)
        for (int note : c.notes) {
            Noise noise(5);
            const double f = midiFreq(note);
            const Mono m = renderNote(c.voice, f, 0.6, 0.8, noise);
            EXPECT_NEAR(cents(measuredPitch(m, f), f), 0.0, 6.0) << c.name << " at midi " << note;
        }
}

TEST(Voices, EveryNoteEndsInSilenceWithoutAClick) {
    for (int v = int(Voice::MusicBox); v <= int(Voice::Drip); ++v) {
        Noise noise(9);
        const Mono m = renderNote(Voice(v), 440.0, 0.3, 1.0, noise);
        ASSERT_GT(m.size(), std::size_t(samplesFor(0.02))) << v;
        EXPECT_GT(peak(m), 0.05) << "voice " << v << " is silent";
        EXPECT_LT(peak(m), 2.0) << v;
        EXPECT_LT(std::fabs(m.back()), 1e-3) << "voice " << v << " stops short";
        // The last 5 ms are already quiet: nothing is cut off mid-sound.
        const std::span<const float> tail(m.data() + m.size() - std::size_t(samplesFor(0.005)),
                                          std::size_t(samplesFor(0.005)));
        EXPECT_LT(peak(tail), 0.05 * peak(m)) << v;
    }
}

namespace {

Song oneBar(double bpm) {
    Song s;
    s.name = "test";
    s.bpm = bpm;
    s.beatsPerBar = 4;
    s.bars = 1;
    return s;
}

Part single(Voice v, double beat, double beats, double midi, double reverb) {
    Part p;
    p.role = Role::Melody;
    p.voice = v;
    p.reverb = reverb;
    p.notes = {{beat, beats, midi, 1.0}};
    return p;
}

double rms(std::span<const float> s) {
    double sum = 0;
    for (float v : s)
        sum += double(v) * v;
    return std::sqrt(sum / double(s.size()));
}

} // namespace

TEST(Sequencer, ANoteRingingPastTheEndCarriesOnAtTheStart) {
    Song s = oneBar(120); // 2 s
    s.roomLevel = 0;
    s.parts = {single(Voice::Bell, 3.5, 0.5, 69, 0.0)}; // struck 0.25 s before the end, rings for seconds
    const std::vector<float> out = renderSong(s);
    ASSERT_EQ(out.size(), std::size_t(2 * 88200));
    const std::span<const float> all(out);
    // The ring continues across the loop point at its level there, and does not jump.
    const double before = rms(all.subspan(out.size() - 1000, 1000)), after = rms(all.subspan(0, 1000));
    EXPECT_GT(after, 0.01);
    EXPECT_NEAR(after / before, 1.0, 0.25);
    EXPECT_LT(std::fabs(out[out.size() - 2] - out[0]), 0.1 * peak(all));
}

TEST(Sequencer, TheRoomIsInItsSteadyStateAtTheLoopPoint) {
    Song s = oneBar(120);
    s.roomSize = 0.9;
    s.roomLevel = 1.0;
    s.parts = {single(Voice::Rim, 2.0, 0.1, 60, 1.0)}; // a click half way, heard through the room
    const std::vector<float> out = renderSong(s);
    const std::span<const float> all(out);
    // 0.3 s in, 1.3 s after the click, only its reverb tail can be sounding: it must be, having wrapped.
    const double tailAtStart = rms(all.subspan(std::size_t(2 * samplesFor(0.3)), 2000));
    EXPECT_GT(tailAtStart, 1e-4);
    // And the tail decays smoothly from the end into the start.
    const double end = rms(all.subspan(out.size() - 2000, 2000)), start = rms(all.subspan(0, 2000));
    EXPECT_NEAR(start / end, 1.0, 0.5);
}

TEST(Sequencer, TheLoopLengthIsWholeBarsAtTheTempo) {
    const std::pair<double, int> cases[] = {{120, 88200}, {92, 115043}, {66, 160364}};
    for (const auto& [bpm, frames] : cases) {
        Song s = oneBar(bpm);
        s.bars = 1;
        EXPECT_EQ(loopFrames(s), frames) << bpm;
    }
}

// sounds_test.cpp -- every finished sound: the names the game plays, lengths, levels, loop seams, and the
// files the build wrote from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "soundgen/catalogue.hpp"
#include "soundgen/dsp.hpp"
#include "soundgen/effects.hpp"
#include "soundgen/songs.hpp"
#include "soundgen/wav_file.hpp"

using namespace bg::sound;

namespace {

struct EffectSpec {
    const char* name;
    // Both bounds are inclusive and apply to the whole rendered length, including any quiet tail.
    double minSeconds, maxSeconds;
};

// What each effect is for bounds how long it may be: a tick repeats quickly, a fanfare takes its time.
const EffectSpec kEffects[] = {
    {"bubble_burst", 0.08, 0.4}, {"bubble_land", 0.05, 0.3}, {"shoot", 0.1, 0.5},
    {"wall_bounce", 0.04, 0.25}, {"throw", 0.2, 1.0},        {"collect", 0.2, 1.0},
    {"bomb", 0.5, 1.6},          {"sweep", 0.15, 0.6},       {"laser", 0.15, 0.6},
    {"water", 0.3, 1.2},         {"fire", 0.4, 1.5},         {"burn", 0.3, 1.2},
    {"sink", 0.3, 1.2},          {"row_scroll", 0.3, 1.0},   {"page_turn", 0.2, 0.7},
    {"button", 0.03, 0.15},      {"level_passed", 1.0, 3.0}, {"level_lost", 1.0, 3.0},
    {"star", 0.4, 1.5},          {"score_tick", 0.01, 0.08}, {"bottle_tick", 0.05, 0.3},
    {"pause", 0.1, 0.4},         {"resume", 0.1, 0.4},       {"tutorial", 0.4, 1.5},
    {"locked", 0.1, 0.5},        {"cheer", 0.3, 1.2},
};
const char* const kMusic[] = {"music_menu",   "music_world1", "music_world2", "music_world3",
                              "music_world4", "music_world5", "music_world6"};

double trimOf(const std::string& name) {
    for (const EffectRecipe& r : effectRecipes())
        if (r.name == name) return r.trimDb;
    // ADD_FAILURE marks the test failed but does not leave the function, so a value must still be
    // returned; 0 means no trim.
    ADD_FAILURE() << "no recipe " << name;
    return 0;
}

// RMS of the sample-to-sample steps of one channel over `frames` frames either side of the loop point,
// not counting the step across it.
double stepScaleAtSeam(const std::vector<float>& s, int channels, int channel, std::size_t frames) {
    // Samples are interleaved, so the frame count is the size divided by the channels. The loop
    // below needs frames to be at least 2 and no more than n: with fewer no step is counted and
    // the mean is undefined, with more the indices leave the buffer.
    const std::size_t n = s.size() / std::size_t(channels);
    double sum = 0;
    std::size_t count = 0;
    auto at = [&](std::size_t frame) {
        return double(s[frame * std::size_t(channels) + std::size_t(channel)]);
    };
    // One pass walks inwards from both ends: a is a step after the start, b its counterpart before
    // the end. For 2000 frames that is 1999 steps on each side, 3998 in all.
    for (std::size_t i = 0; i + 1 < frames; ++i) {
        const double a = at(i + 1) - at(i), b = at(n - 1 - i) - at(n - 2 - i);
        sum += a * a + b * b;
        count += 2;
    }
    return std::sqrt(sum / double(count));
}

} // namespace

TEST(SoundCatalogue, HoldsExactlyTheSoundsTheGamePlays) {
    std::set<std::string> effects, music;
    for (const EffectSpec& e : kEffects)
        effects.insert(e.name);
    for (const char* m : kMusic)
        music.insert(m);
    const auto haveEffects = effectNames(), haveMusic = musicNames();
    EXPECT_EQ(std::set<std::string>(haveEffects.begin(), haveEffects.end()), effects);
    EXPECT_EQ(std::set<std::string>(haveMusic.begin(), haveMusic.end()), music);
    // The sets drop duplicates, so the comparisons above would pass with a name listed twice; only
    // the length of the list shows it.
    EXPECT_EQ(haveEffects.size(), effects.size()) << "an effect is listed twice";
    EXPECT_FALSE(renderSound("music_world7").has_value());
    EXPECT_FALSE(renderSound("").has_value());
}

TEST(SoundEffects, AreMonoOfFittingLengthAndLevelledAlike) {
    // The starting values lie at opposite extremes, so the first effect measured replaces both.
    double quietest = 0, loudest = -200;
    for (const EffectSpec& e : kEffects) {
        SCOPED_TRACE(e.name);
        const auto s = renderSound(e.name);
        ASSERT_TRUE(s.has_value());
        EXPECT_FALSE(s->music);
        EXPECT_EQ(s->channels, 1);
        EXPECT_GE(s->seconds(), e.minSeconds);
        EXPECT_LE(s->seconds(), e.maxSeconds);

        const double peakDb = gainToDb(peak(s->samples));
        EXPECT_LE(peakDb, kEffectPeakDb + 1e-6);
        EXPECT_LT(peakDb, -1.0); // headroom: never near clipping
        EXPECT_GT(peakDb, -20.0);
        // At its level unless the peak limit held it back, and then only under it.
        const double loudness = shortTermLoudnessDb(s->samples, 1),
                     target = kEffectLoudnessDb + trimOf(e.name);
        // A peak more than 0.05 dB below the ceiling means the limit did not act, so the loudness
        // must meet its target. A peak at the ceiling means the gain was cut short, and the effect
        // must then be quieter than its target.
        if (peakDb < kEffectPeakDb - 0.05) {
            EXPECT_NEAR(loudness, target, 0.05);
        } else {
            EXPECT_LT(loudness, target);
        }
        quietest = std::min(quietest, loudness);
        loudest = std::max(loudest, loudness);

        // Starts and ends at silence, so it never clicks on or off.
        EXPECT_LT(std::fabs(s->samples.front()), 1e-4);
        // The end may be ten times louder than the start, about -60 dB against -80 dB, which
        // leaves room for a decaying tail.
        EXPECT_LT(std::fabs(s->samples.back()), 1e-3);
    }
    EXPECT_LT(loudest - quietest, 8.0);
}

TEST(SoundEffects, AreTheSameOnEveryRunAndNoTwoAlike) {
    std::map<std::string, std::vector<float>> seen;
    for (const EffectSpec& e : kEffects) {
        const auto a = renderSound(e.name), b = renderSound(e.name);
        ASSERT_TRUE(a && b);
        // The comparison is exact, sample by sample. The check of the built files relies on this,
        // since it renders each effect again and expects equal data.
        EXPECT_EQ(a->samples, b->samples) << e.name << " differs between runs";
        for (const auto& [other, samples] : seen)
            EXPECT_NE(samples, a->samples) << e.name << " is " << other;
        // Stored only after the comparison, or the effect would be found equal to itself. Each
        // pair is thus compared once.
        seen[e.name] = a->samples;
    }
}

class MusicTrack : public ::testing::TestWithParam<const char*> {};

TEST_P(MusicTrack, IsAStereoLoopOfWholeBarsLastingFortyToSixtySeconds) {
    const Song song = composeSong(GetParam());
    const auto s = renderSound(GetParam());
    ASSERT_TRUE(s.has_value());
    EXPECT_TRUE(s->music);
    ASSERT_EQ(s->channels, 2);
    // The size counts both channels, hence twice the frames. It must match exactly, so notes still
    // ringing at the end cannot lengthen the track.
    EXPECT_EQ(s->samples.size(), std::size_t(2 * loopFrames(song)));
    EXPECT_GE(s->seconds(), 40.0);
    EXPECT_LE(s->seconds(), 60.0);

    const double peakDb = gainToDb(peak(s->samples));
    EXPECT_LE(peakDb, kMusicPeakDb + 1e-6);
    const double loudness = integratedLoudnessDb(s->samples, 2);
    // When the peak limit held the track back, no exact loudness is expected and only the upper
    // bound below applies.
    if (peakDb < kMusicPeakDb - 0.05) {
        EXPECT_NEAR(loudness, kMusicLoudnessDb, 0.05);
    }
    EXPECT_LE(loudness, kEffectLoudnessDb - 4.0); // under the effects

    // The loop point: the step from the last frame to the first is an ordinary step there.
    const std::size_t n = s->samples.size() / 2;
    for (int c = 0; c < 2; ++c) {
        const double jump = std::fabs(double(s->samples[c]) - s->samples[(n - 1) * 2 + std::size_t(c)]);
        // The limit scales with the music near the seam, because bright or loud passages have
        // larger steps of their own. A fixed limit would miss a click in a quiet track or reject a
        // loud one.
        EXPECT_LE(jump, 4.0 * stepScaleAtSeam(s->samples, 2, c, 2000)) << "channel " << c;
    }
    // Really two channels, not one copied.
    double differ = 0;
    // Every seventh frame is enough for a mean difference, and dividing by n / 7 matches that
    // stride.
    for (std::size_t i = 0; i < n; i += 7)
        differ += std::fabs(s->samples[2 * i] - s->samples[2 * i + 1]);
    EXPECT_GT(differ / double(n / 7), 1e-3);
}

TEST_P(MusicTrack, HasAMelodyOverChordsWithBassAndPercussionInsideTheLoop) {
    const Song song = composeSong(GetParam());
    std::set<Role> roles;
    const double loopBeats = double(song.bars * song.beatsPerBar);
    for (const Part& p : song.parts) {
        if (!p.notes.empty()) roles.insert(p.role);
        for (const NoteEvent& n : p.notes) {
            // Only the start of a note must lie inside the loop; its length may carry it past the
            // end.
            EXPECT_GE(n.beat, 0.0);
            EXPECT_LT(n.beat, loopBeats);
            EXPECT_GT(n.beats, 0.0);
        }
    }
    for (Role r : {Role::Melody, Role::Harmony, Role::Bass, Role::Percussion})
        EXPECT_TRUE(roles.count(r)) << int(r);
}

INSTANTIATE_TEST_SUITE_P(All, MusicTrack, ::testing::ValuesIn(kMusic));

TEST(Music, EveryTrackHasItsOwnTune) {
    std::map<std::string, std::vector<double>> tunes;
    for (const char* name : kMusic) {
        std::vector<double> pitches;
        // Takes the first melody part that has notes: the emptiness test is made before a part is
        // read, so that part is copied whole and later ones are passed over. Rhythm is not
        // compared, so two tracks with the same pitches in different timing count as the same
        // tune.
        for (const Part& p : composeSong(name).parts)
            if (p.role == Role::Melody && pitches.empty())
                for (const NoteEvent& n : p.notes)
                    pitches.push_back(n.midi);
        for (const auto& [other, t] : tunes)
            EXPECT_NE(t, pitches) << name << " plays the tune of " << other;
        tunes[name] = pitches;
    }
}

namespace {

std::vector<unsigned char> fileBytes(const std::filesystem::path& p) {
    // A file that cannot be opened gives an empty vector, not an error; the caller's size check
    // catches it.
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::filesystem::path builtSounds() {
    const char* dir = std::getenv("BG_ASSET_DIR");
    return dir ? std::filesystem::path(dir) / "sounds" : std::filesystem::path();
}

} // namespace

TEST(BuiltSounds, EffectFilesHoldExactlyWhatTheToolRenders) {
    const auto dir = builtSounds();
    // One file stands for the whole set: without it the test is skipped, but once it exists any
    // other missing effect is a failure.
    if (dir.empty() || !std::filesystem::exists(dir / "shoot.wav"))
        GTEST_SKIP() << "the sounds are not built";
    for (const EffectSpec& e : kEffects) {
        SCOPED_TRACE(e.name);
        const auto wav = readWav((dir / (std::string(e.name) + ".wav")).string());
        ASSERT_TRUE(wav.has_value());
        EXPECT_EQ(wav->channels, 1);
        EXPECT_EQ(wav->sampleRate, 44100);
        // The fresh render goes through the same 16-bit conversion before comparing, since the
        // file cannot hold the original float values.
        EXPECT_EQ(wav->samples, toPcm16(renderSound(e.name)->samples)) << "stale or damaged file";
    }
}

TEST(BuiltSounds, MusicFilesAreOggVorbisOfTheLoopsExactLength) {
    const auto dir = builtSounds();
    if (dir.empty() || !std::filesystem::exists(dir / "music_menu.ogg"))
        GTEST_SKIP() << "the sounds are not built";
    for (const char* name : kMusic) {
        SCOPED_TRACE(name);
        const auto b = fileBytes(dir / (std::string(name) + ".ogg"));
        ASSERT_GT(b.size(), 10000u);
        ASSERT_EQ(std::string(b.begin(), b.begin() + 4), "OggS");
        // The identification header: "\x01vorbis", version, channels, sample rate.
        const std::string id = "\x01vorbis";
        auto at = std::search(b.begin(), b.end(), id.begin(), id.end());
        ASSERT_NE(at, b.end());
        // h is the first byte after the signature. The version takes four bytes, which puts the
        // channel count at h + 4 and the little-endian sample rate from h + 5.
        const std::size_t h = std::size_t(at - b.begin()) + id.size();
        EXPECT_EQ(b[h + 4], 2);
        EXPECT_EQ(std::uint32_t(b[h + 5]) | std::uint32_t(b[h + 6]) << 8 | std::uint32_t(b[h + 7]) << 16,
                  44100u);
        // The last page's granule position is the stream's length in frames: the loop must keep its length
        // exactly, or it would drift against its bars.
        const std::string page = "OggS";
        auto last = std::find_end(b.begin(), b.end(), page.begin(), page.end());
        ASSERT_NE(last, b.end());
        const std::size_t p = std::size_t(last - b.begin());
        // In an Ogg page header, byte 5 holds the flags, where bit 4 marks the end of the stream,
        // and the granule position fills bytes 6 to 13.
        ASSERT_TRUE(b[p + 5] & 4) << "the last page does not end the stream";
        std::uint64_t granule = 0;
        // The position is little-endian, so reading starts at its highest byte and shifts down:
        // bytes 44 AC followed by zeros give 0xAC44, which is 44100 frames or one second.
        for (int i = 7; i >= 0; --i)
            granule = (granule << 8) | b[p + 6 + std::size_t(i)];
        EXPECT_EQ(granule, std::uint64_t(loopFrames(composeSong(name))));
    }
}

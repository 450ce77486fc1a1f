// score_test.cpp -- the music notation: pitches, chords, bar counting and the pattern expanders.
#include <gtest/gtest.h>

#include <stdexcept>

#include "soundgen/score.hpp"

using namespace bg::sound;

TEST(Score, PitchNamesAreMidiNumbers) {
    // Numbers follow 12 * (octave + 1) + semitone, so A4 is 12 * 5 + 9 = 69. The octave belongs to
    // the letter and the accidental comes after it: B#3 is 59 + 1 = 60, the same key as C4, and
    // Cb4 is 60 - 1 = 59.
    const std::pair<const char*, int> cases[] = {{"C4", 60},  {"A4", 69},  {"F#5", 78},
                                                 {"Bb3", 58}, {"C0", 12},  {"B#3", 60},
                                                 {"Cb4", 59}, {"G8", 115}, {"Eb6", 87}};
    for (const auto& [name, midi] : cases)
        EXPECT_EQ(parsePitch(name), midi) << name;
    for (const char* bad : {"", "H4", "c4", "C", "C#", "C9", "C-1", "C44", "Cx4", "r"})
        EXPECT_THROW(parsePitch(bad), std::invalid_argument) << bad;
}

TEST(Score, ChordSymbolsGiveRootAndIntervals) {
    struct Case {
        const char* symbol;
        int root;
        std::vector<int> intervals;
    };
    // Roots count semitones above C and intervals count semitones above the root. The ninth of
    // Dmadd9 stays 14 rather than folding down to 2, so it keeps its place above the octave.
    const Case cases[] = {
        {"G", 7, {0, 4, 7}},          {"Em", 4, {0, 3, 7}},          {"D7", 2, {0, 4, 7, 10}},
        {"F#m7", 6, {0, 3, 7, 10}},   {"Bbmaj7", 10, {0, 4, 7, 11}}, {"Asus4", 9, {0, 5, 7}},
        {"Dmadd9", 2, {0, 3, 7, 14}}, {"Gm6", 7, {0, 3, 7, 9}},      {"Bdim", 11, {0, 3, 6}},
    };
    for (const Case& c : cases) {
        const Chord chord = parseChordSymbol(c.symbol);
        EXPECT_EQ(chord.root, c.root) << c.symbol;
        EXPECT_EQ(chord.intervals, c.intervals) << c.symbol;
    }
    for (const char* bad : {"", "H", "Cmin", "C9", "m"})
        EXPECT_THROW(parseChordSymbol(bad), std::invalid_argument) << bad;
}

TEST(Score, MelodyPlacesNotesAndRestsInTime) {
    // A rest gives no event but still moves time on: C5 fills beat 0 to 1, the rest runs to 1.5,
    // and E5 starts there. The optional third field is the velocity, 1.0 when left out.
    const auto notes = parseMelody("C5:1 r:0.5 E5:0.5:0.6 G5:2 | A4:4", 4, 2);
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0].beat, 0.0);
    EXPECT_EQ(notes[1].beat, 1.5);
    EXPECT_EQ(notes[1].midi, 76);
    EXPECT_EQ(notes[1].velocity, 0.6);
    EXPECT_EQ(notes[2].beat, 2.0);
    EXPECT_EQ(notes[2].beats, 2.0);
    EXPECT_EQ(notes[3].beat, 4.0);
    EXPECT_EQ(notes[3].velocity, 1.0);
}

TEST(Score, AMiscountedMelodyIsRejectedWithItsBar) {
    struct Case {
        const char* text;
        int bars;
        const char* mentions;
    };
    const Case cases[] = {
        {"C5:4 | D5:3", 2, "bar 2"},        // a bar one beat short
        {"C5:4 | D5:2 E5:2.5", 2, "bar 2"}, // a bar too long
        {"C5:4 | D5:4", 3, "2 bars"},       // too few bars
        {"C5:4 | D5:4 |", 2, "3 bars"},     // a stray bar line
        {"C5:0 C5:4", 1, "non-positive"},   {"C5-4", 1, "bad melody token"}, {"C5:x", 1, "bad number"},
    };
    for (const Case& c : cases) {
        // The message is checked as well as the type, which EXPECT_THROW alone would not do.
        // ADD_FAILURE is reached only when parseMelody returns normally.
        try {
            parseMelody(c.text, 4, c.bars);
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos)
                << c.text << ": " << e.what();
        }
    }
}

TEST(Score, ChordsShareABarEvenlyAndAreFoundByBeat) {
    const auto chords = parseChords("C | F G | Am", 4, 3);
    ASSERT_EQ(chords.size(), 4u);
    EXPECT_EQ(chords[1].beat, 4.0);
    EXPECT_EQ(chords[1].beats, 2.0);
    EXPECT_EQ(chords[2].beat, 6.0);
    // A chord holds from its own beat up to, not including, the next one's, so 6.0 is already G.
    // Past the end at beat 12 the last chord stays in force; the beat does not wrap round.
    EXPECT_EQ(chordAt(chords, 5.9).root, 5);
    EXPECT_EQ(chordAt(chords, 6.0).root, 7);
    EXPECT_EQ(chordAt(chords, 11.99).root, 9);
    EXPECT_EQ(chordAt(chords, 40.0).root, 9);
    EXPECT_THROW(parseChords("C | | G", 4, 3), std::invalid_argument);
    EXPECT_THROW(parseChords("C | G", 4, 3), std::invalid_argument);
}

TEST(Score, ChordTonesClimbFromTheLowestRoot) {
    const Chord g = parseChordSymbol("G");
    // Lowest G at or above E3 (52) is G3 (55).
    const std::pair<int, int> cases[] = {{0, 55}, {1, 59}, {2, 62}, {3, 67}, {4, 71}, {-1, 50}, {-3, 43}};
    // Index 0 is the root, and each three steps move a triad by an octave: 3 is 55 + 12 = 67.
    // Negative indices go below the lowest note: -1 is the fifth an octave down, 62 - 12 = 50, so
    // the octave must round down, not towards zero.
    for (const auto& [index, midi] : cases)
        EXPECT_EQ(chordTone(g, index, 52), midi) << index;
    EXPECT_EQ(chordTone(g, 0, 55), 55); // a root on the lowest note itself
}

TEST(Score, BassFollowsTheChordOfTheMoment) {
    const auto chords = parseChords("C | G", 4, 2);
    // R, 5 and 8 are 0, 7 and 12 semitones above the chord's root, placed at or above 36: C gives
    // 36, 43, 48 and G gives 43, 50, 55. The pattern lasts one bar and repeats in the second.
    const auto bass = bassLine(chords, "R:2 5:1 r:0.5 8:0.5", 36, 0.9);
    ASSERT_EQ(bass.size(), 6u);
    const double expected[][2] = {{0, 36}, {2, 43}, {3.5, 48}, {4, 43}, {6, 50}, {7.5, 55}};
    for (std::size_t i = 0; i < bass.size(); ++i) {
        EXPECT_EQ(bass[i].beat, expected[i][0]) << i;
        EXPECT_EQ(bass[i].midi, expected[i][1]) << i;
        EXPECT_EQ(bass[i].velocity, 0.9);
    }
    EXPECT_THROW(bassLine(chords, "R:2 9:2", 36, 1), std::invalid_argument);
}

TEST(Score, ArpeggioStepsThroughChordTonesAndRests) {
    const auto chords = parseChords("C F", 4, 1);
    const auto arp = arpeggio(chords, "0 - 2 1", 0.5, 48, 1.0, 2.0);
    // Steps at 0, 1, 1.5 in C; the pattern starts over at 2 in F.
    ASSERT_EQ(arp.size(), 6u);
    // Each chord lasts two beats, four steps of 0.5. The lowest F at or above 48 is 53, so tones
    // 0, 2 and 1 become 53, 60 and 57.
    const double expected[][2] = {{0, 48}, {1, 55}, {1.5, 52}, {2, 53}, {3, 60}, {3.5, 57}};
    for (std::size_t i = 0; i < arp.size(); ++i) {
        EXPECT_EQ(arp[i].beat, expected[i][0]) << i;
        EXPECT_EQ(arp[i].midi, expected[i][1]) << i;
        EXPECT_EQ(arp[i].beats, 1.0);
    }
    EXPECT_LT(arp[2].velocity, arp[1].velocity); // off the beat, a touch softer
}

TEST(Score, HeldChordsAreCloseVoicedAboveTheLowestNote) {
    const auto held = heldChords(parseChords("Am7", 4, 1), 55, 0.7);
    ASSERT_EQ(held.size(), 4u);
    std::vector<double> pitches;
    for (const auto& n : held) {
        pitches.push_back(n.midi);
        EXPECT_EQ(n.beats, 4.0);
    }
    // Each tone takes its first pitch at or above 55, and the result keeps the chord's order, not
    // pitch order: A 57, C 60, E 64, then G, which fits lowest at 55.
    EXPECT_EQ(pitches, (std::vector<double>{57, 60, 64, 55}));
}

TEST(Score, DrumPartsRepeatPerBarWithFills) {
    // The space is ignored, leaving eight steps of half a beat in a four-beat bar: hits at 0, 1
    // and 2. With a fill every second bar the total is 3 + 8 + 3 + 8 = 22.
    const auto hits = drumPart("X-x- o---", 4, 4, 1.0, "xxxx xxxx", 2);
    // Bars 1 and 3: three hits; bars 2 and 4 are fills of eight.
    ASSERT_EQ(hits.size(), 22u);
    EXPECT_EQ(hits[0].velocity, 1.0);
    EXPECT_EQ(hits[1].beat, 1.0);
    EXPECT_EQ(hits[2].beat, 2.0);
    EXPECT_EQ(hits[2].velocity, 0.4);
    EXPECT_EQ(hits[3].beat, 4.0);
    EXPECT_EQ(hits[4].beat, 4.5);
    EXPECT_EQ(hits[11].beat, 8.0);
    EXPECT_THROW(drumPart("   ", 4, 1, 1.0), std::invalid_argument);
}

// score.hpp -- the notation the music is written in: note lists, chord symbols and the patterns that turn
// chords into bass lines, arpeggios, held chords and drum parts. Times are in beats from the loop start.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace bg::sound {

struct NoteEvent {
    double beat = 0;     // start
    double beats = 1;    // held length
    double midi = 60;    // pitch; drums ignore it
    double velocity = 1; // 0..1
};

struct Chord {
    double beat = 0, beats = 0;
    int root = 0;               // pitch class, C = 0
    std::vector<int> intervals; // semitones above the root, ascending
};

// "C4" is 60, "A4" 69, "F#5" 78, "Bb3" 58. Throws std::invalid_argument on anything else.
int parsePitch(std::string_view name);
// "G", "Em", "D7", "Am7", "Cmaj7", "Dsus4", "Csus2", "Cadd9", "Dmadd9", "Gm6", "Bdim".
Chord parseChordSymbol(std::string_view symbol);

// A melody: `pitch:beats` tokens (or `r:beats` for a rest), an optional `:velocity` third field, bars
// separated by `|`. Every bar must fill exactly beatsPerBar and there must be `bars` of them, so a
// miscounted bar is caught when the tool runs rather than heard as a drifting loop.
std::vector<NoteEvent> parseMelody(std::string_view text, double beatsPerBar, int bars);
// A chord per bar, or several sharing a bar evenly: "G | Em | C D | G".
std::vector<Chord> parseChords(std::string_view text, double beatsPerBar, int bars);

// The chord sounding at `beat` (the last chord for anything past the end).
const Chord& chordAt(const std::vector<Chord>& chords, double beat);
// Tone `index` of the chord counted upward from its lowest root at or above `lowest`; indices past the
// chord's size climb into the next octaves.
int chordTone(const Chord& chord, int index, int lowest);

// Tokens `degree:beats` per bar, repeated every bar with the chord of the moment: R root, 3 third, 5 fifth,
// 7 seventh (or the flat seventh above a triad), 8 octave, -5 the fifth below, r rest.
std::vector<NoteEvent> bassLine(const std::vector<Chord>& chords, std::string_view barPattern, int lowest,
                                double velocity);
// Chord-tone indices (or `-` to rest), one per step, cycling through each bar.
std::vector<NoteEvent> arpeggio(const std::vector<Chord>& chords, std::string_view pattern, double stepBeats,
                                int lowest, double velocity, double holdSteps = 1.0);
// Each chord's tones, closely voiced upward from `lowest`, held for the chord's length.
std::vector<NoteEvent> heldChords(const std::vector<Chord>& chords, int lowest, double velocity);
// One bar of steps: X accent, x hit, o ghost, anything else (-, .) rest; spaces are ignored. A fill
// pattern, when given, replaces every `fillEvery`-th bar.
std::vector<NoteEvent> drumPart(std::string_view barPattern, double beatsPerBar, int bars, double velocity,
                                std::string_view fillPattern = {}, int fillEvery = 0);

} // namespace bg::sound

// songs.cpp -- the compositions, written as note lists and chord charts.
// Menu: G major, friendly. Meadow: D major, bright morning. Orchard: F major waltz. Lake: Eb major,
// flowing harp. Autumn Hills: E minor 6/8 folk tune. Crystal Cave: D minor, glassy bells. Night Sky:
// Bb major, slow music box under twinkling stars.
#include "soundgen/songs.hpp"

#include <stdexcept>

namespace bg::sound {

namespace {

// Puts a part's mix settings on one line in the songs below, in the order gain, pan, room send,
// echo send. Of the roles, renderSong singles out Percussion, whose notes get at most 4 ms of
// random lateness against 12 ms for the rest.
Part part(Role role, Voice voice, double gain, double pan, double reverb, double echo,
          std::vector<NoteEvent> notes) {
    Part p;
    p.role = role;
    p.voice = voice;
    p.gain = gain;
    p.pan = pan;
    p.reverb = reverb;
    p.echo = echo;
    p.notes = std::move(notes);
    return p;
}

// Works on its own copy, so a tune can be doubled at another octave while the original stays
// intact. Starts and lengths are unchanged, so the two lines run together.
std::vector<NoteEvent> transposed(std::vector<NoteEvent> notes, int semitones, double velocityScale = 1.0) {
    for (NoteEvent& n : notes) {
        n.midi += semitones;
        n.velocity *= velocityScale;
    }
    return notes;
}

// Appends without sorting, so the result is not in time order. renderSong places each note by its
// own beat and does not need it sorted.
std::vector<NoteEvent> joined(std::vector<NoteEvent> a, const std::vector<NoteEvent>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Scattered high notes from a scale -- drops in the lake and cave, stars in the night sky.
std::vector<NoteEvent> sprinkle(std::uint64_t seed, int bars, double beatsPerBar, double stepBeats,
                                int perBar, std::initializer_list<const char*> pitches, double velocity) {
    // The scatter has its own seed, apart from Song::seed, which renderSong uses for timing and
    // touch.
    Noise noise(seed);
    std::vector<int> scale;
    for (const char* p : pitches)
        scale.push_back(parsePitch(p));
    // Start times fall on a grid: 4 beats in steps of 0.25 give 16 slots per bar.
    const int steps = int(beatsPerBar / stepBeats);
    std::vector<NoteEvent> out;
    for (int b = 0; b < bars; ++b)
        for (int k = 0; k < perBar; ++k) {
            NoteEvent e;
            // Slots are drawn independently, so two notes of a bar can coincide or come out in
            // reverse order. Start, pitch and velocity are drawn in that sequence from one source;
            // reordering the draws changes the whole scatter.
            e.beat = b * beatsPerBar + noise.below(steps) * stepBeats;
            e.beats = stepBeats;
            e.midi = scale[std::size_t(noise.below(int(scale.size())))];
            e.velocity = velocity * noise.range(0.5, 1.0);
            out.push_back(e);
        }
    return out;
}

// The literals 4 and 16 passed to the parsers and drumPart must agree with beatsPerBar and bars.
// The charts are checked against the literals, while loopFrames takes the loop length from the
// fields: 64 beats at 92 bpm, about 41.7 seconds. The same holds for the songs below with their
// own numbers.
Song menu() {
    Song s;
    s.name = "music_menu";
    s.bpm = 92;
    s.beatsPerBar = 4;
    s.bars = 16;
    s.seed = 11;
    // "C D" and "Am7 D" split their bars into 2 beats per chord.
    const auto chords =
        parseChords("G | Em | C | D | G | Em | C D | G | C | D | Bm | Em | C | D | Am7 D | G", 4, 16);
    // The D5 closing the last bar leads back into the B4 of the first when the loop repeats.
    const auto tune = parseMelody(
        "B4:1 D5:1 G5:1.5 F#5:0.5 | E5:1 D5:1 B4:2 | C5:1 E5:1 G5:1 E5:1 | D5:3 r:1 |"
        "B4:1 D5:1 G5:1.5 A5:0.5 | B5:1 A5:1 G5:1 E5:1 | E5:1 G5:1 F#5:1 A5:1 | G5:3 r:1 |"
        "E5:1.5 G5:0.5 C6:1 B5:1 | A5:1.5 F#5:0.5 D5:2 | D5:1 F#5:1 B5:1 A5:1 | G5:2 E5:2 |"
        "E5:1 G5:1 C6:1.5 B5:0.5 | A5:1 B5:0.5 A5:0.5 F#5:2 | C5:1 E5:1 D5:1 F#5:1 | G5:2 r:1 D5:1",
        4, 16);
    // The flute doubles the tune an octave down. The guitar's eight half-beat steps fill a bar,
    // and a hold of 2.0 lets each note ring for a full beat. The kick's 16 steps put hits on beats
    // 0 and 2 of the bar, the rim on 1 and 3; the rim's fill adds two quick hits at 3.5 and 3.75
    // in every fourth bar.
    s.parts = {
        part(Role::Melody, Voice::MusicBox, 0.55, 0.15, 0.3, 0.15, tune),
        part(Role::Melody, Voice::Flute, 0.16, -0.1, 0.3, 0.0, transposed(tune, -12)),
        part(Role::Harmony, Voice::Guitar, 1.0, -0.35, 0.25, 0.0,
             arpeggio(chords, "0 2 3 4 3 2 4 2", 0.5, 55, 0.8, 2.0)),
        part(Role::Harmony, Voice::Pad, 0.35, 0.3, 0.4, 0.0, heldChords(chords, 52, 0.7)),
        part(Role::Bass, Voice::Bass, 0.45, 0.0, 0.05, 0.0, bassLine(chords, "R:2 5:1.5 R:0.5", 36, 0.9)),
        part(Role::Percussion, Voice::Kick, 1.0, 0.0, 0.05, 0.0, drumPart("X-------x-------", 4, 16, 0.8)),
        part(Role::Percussion, Voice::Shaker, 0.5, 0.4, 0.1, 0.0, drumPart("x-o-x-o-x-o-x-oo", 4, 16, 0.8)),
        part(Role::Percussion, Voice::Rim, 0.35, -0.3, 0.2, 0.0,
             drumPart("----x-------x---", 4, 16, 0.7, "----x-------x-xx", 4)),
    };
    // Room damping and the echo settings are left at the Song defaults, so the echo is 0.75 beats,
    // about 0.49 seconds at this tempo.
    s.roomSize = 0.6;
    s.roomLevel = 0.25;
    return s;
}

// 24 bars of 4 at 120 bpm make a loop of exactly 48 seconds.
Song meadow() {
    Song s;
    s.name = "music_world1";
    s.bpm = 120;
    s.beatsPerBar = 4;
    s.bars = 24;
    s.seed = 21;
    // Adjacent literals join into one string, so a line may break anywhere in a bar. The `|` at a
    // break belongs on one side alone; having it on both adds an empty bar and the count check
    // throws.
    const auto chords = parseChords("D | A | Bm | G | D | A | G | A | G | D | Em | A | G | D | Em A | D | D "
                                    "| A | Bm | G | Em | F#m | G A | D",
                                    4, 24);
    const auto tune = parseMelody(
        "D5:0.5 F#5:0.5 A5:1 F#5:0.5 A5:0.5 D6:1 | C#6:1 B5:0.5 A5:0.5 E5:2 | F#5:0.5 G5:0.5 A5:1 B5:1 D6:1 |"
        "B5:1.5 A5:0.5 G5:2 | D5:0.5 F#5:0.5 A5:1 F#5:0.5 A5:0.5 D6:1 | E6:1 D6:0.5 C#6:0.5 A5:2 |"
        "B5:1 G5:0.5 B5:0.5 D6:1 B5:1 | A5:3 r:1 |"
        "G5:1 B5:1 D6:1.5 B5:0.5 | A5:1 F#5:1 D5:2 | E5:0.5 F#5:0.5 G5:1 B5:1 G5:1 | A5:1 C#6:1 E6:2 |"
        "D6:1 B5:0.5 G5:0.5 B5:1 D6:1 | D6:1 A5:0.5 F#5:0.5 A5:2 | G5:1 B5:1 A5:1 C#6:1 | D6:3 r:1 |"
        "F#5:0.5 A5:0.5 D6:1 A5:0.5 F#5:0.5 D5:1 | E5:0.5 A5:0.5 C#6:1 E6:2 | D6:1 C#6:0.5 B5:0.5 F#5:2 |"
        "G5:0.5 A5:0.5 B5:1 D6:2 | E6:1 D6:1 B5:1 G5:1 | A5:1 C#6:1 F#5:2 | G5:1 B5:1 A5:1 C#6:1 |"
        "D6:2 A5:1 F#5:1",
        4, 24);
    // The music box doubles the tune an octave up, well under the flute. The bass pattern adds up
    // to 4 beats, and its "5" on beat 2 follows a chord change there: in the "Em A" bar it takes A
    // at 45 and plays 52. Kick on 0 and 2 alternates with clap on 1 and 3. The shaker's fill comes
    // in bars 8, 16 and 24, with accents on the last beat.
    s.parts = {
        part(Role::Melody, Voice::Flute, 0.5, 0.1, 0.25, 0.12, tune),
        part(Role::Melody, Voice::MusicBox, 0.12, 0.35, 0.3, 0.1, transposed(tune, 12)),
        part(Role::Harmony, Voice::Guitar, 1.4, -0.4, 0.2, 0.0,
             arpeggio(chords, "0 2 1 2 3 2 1 2", 0.5, 57, 0.8, 1.5)),
        part(Role::Harmony, Voice::Pad, 0.3, 0.4, 0.35, 0.0, heldChords(chords, 54, 0.7)),
        part(Role::Bass, Voice::PluckBass, 1.8, 0.0, 0.05, 0.0,
             bassLine(chords, "R:1 r:0.5 R:0.5 5:1 8:1", 36, 0.9)),
        part(Role::Percussion, Voice::Kick, 1.0, 0.0, 0.05, 0.0, drumPart("X---x---", 4, 24, 0.8)),
        part(Role::Percussion, Voice::Clap, 0.4, 0.15, 0.25, 0.0, drumPart("--x---x-", 4, 24, 0.7)),
        part(Role::Percussion, Voice::Shaker, 0.45, -0.35, 0.1, 0.0,
             drumPart("xoxoxoxoxoxoxoxo", 4, 24, 0.7, "xoxoxoxoxoxoXxXx", 8)),
    };
    // A smaller, quieter room than the defaults, in keeping with the faster tempo and short guitar
    // notes.
    s.roomSize = 0.5;
    s.roomLevel = 0.2;
    return s;
}

// 32 bars of 3 at 132 bpm, about 43.6 seconds.
Song orchard() {
    Song s;
    s.name = "music_world2";
    s.bpm = 132;
    s.beatsPerBar = 3;
    s.bars = 32;
    s.seed = 31;
    const auto chords = parseChords("F | Am | Bb | F | Gm | C | F | C | F | Am | Bb | Gm | F | C | F | F |"
                                    "Bb | Bb | F | F | Gm | C | Am | Dm | Bb | C | Am | Dm | Gm | C7 | F | F",
                                    3, 32);
    // One bar runs over a line break after "G5:1 ". The trailing space matters: without it the
    // joined token would be "G5:1C6:1", whose second field "1C6" is not a number, and parseMelody
    // would throw.
    const auto tune = parseMelody(
        "C5:1 F5:1 A5:1 | G5:2 E5:1 | F5:1 D5:1 Bb4:1 | C5:3 | D5:1 G5:1 Bb5:1 | A5:2 G5:1 | F5:1 A5:1 C6:1 |"
        "G5:3 | C5:1 F5:1 A5:1 | C6:2 A5:1 | Bb5:1 A5:1 G5:1 | D5:2 G5:1 | A5:1.5 G5:0.5 F5:1 | E5:1 G5:1 "
        "C6:1 |"
        "A5:1 G5:1 F5:1 | F5:2 r:1 |"
        "D6:2 C6:1 | Bb5:2 F5:1 | A5:2 G5:1 | F5:2 C5:1 | D5:1 G5:1 Bb5:1 | C6:1.5 Bb5:0.5 G5:1 | A5:2 E5:1 |"
        "F5:3 | D5:1 F5:1 Bb5:1 | C6:1 Bb5:1 G5:1 | A5:1 G5:1 E5:1 | F5:1 E5:1 D5:1 | Bb4:1 D5:1 G5:1 |"
        "E5:1 G5:1 Bb5:1 | A5:2 G5:1 | F5:2 r:1",
        3, 32);
    // The waltz: a bass note on one, a chord on two and three.
    auto stabs = joined(
        joined(arpeggio(chords, "- 1 1", 1.0, 57, 0.7, 0.8), arpeggio(chords, "- 2 2", 1.0, 57, 0.6, 0.8)),
        arpeggio(chords, "- 3 3", 1.0, 57, 0.55, 0.8));
    // The stabs stack chord tones 1, 2 and 3: for F above 57 they are 69, 72 and 77, while on C7
    // tone 3 is the seventh. Their hold of 0.8 leaves a gap between beats. The bass pattern lasts
    // two bars, root in the first and the fifth below in the second, taken from that bar's own
    // chord: Am in bar 2 has root 45 and plays 40.
    s.parts = {
        part(Role::Melody, Voice::Reed, 0.5, 0.1, 0.25, 0.08, tune),
        part(Role::Melody, Voice::Harp, 0.14, 0.45, 0.3, 0.1, transposed(tune, 12, 0.8)),
        part(Role::Harmony, Voice::Guitar, 0.9, -0.35, 0.2, 0.0, stabs),
        part(Role::Harmony, Voice::Pad, 0.3, 0.3, 0.35, 0.0, heldChords(chords, 53, 0.6)),
        part(Role::Bass, Voice::PluckBass, 1.8, 0.0, 0.05, 0.0, bassLine(chords, "R:3 -5:3", 36, 0.9)),
        part(Role::Percussion, Voice::FrameDrum, 0.7, 0.0, 0.1, 0.0, drumPart("X--", 3, 32, 0.7)),
        part(Role::Percussion, Voice::Shaker, 0.35, -0.4, 0.1, 0.0,
             drumPart("--x-x-", 3, 32, 0.7, "--xoxo", 4)),
        part(Role::Percussion, Voice::Rim, 0.2, 0.4, 0.2, 0.0, drumPart("--x--x", 3, 32, 0.5)),
    };
    s.roomSize = 0.6;
    s.roomLevel = 0.25;
    return s;
}

// 16 bars of 4 at 80 bpm make 48 seconds.
Song lake() {
    Song s;
    s.name = "music_world3";
    s.bpm = 80;
    s.beatsPerBar = 4;
    s.bars = 16;
    s.seed = 41;
    const auto chords =
        parseChords("Eb | Cm | Ab | Bb | Eb | Gm | Ab | Bb | Cm | Ab | Eb | Bb | Ab | Fm | Bb | Eb", 4, 16);
    // Lengths count beats, so a dotted figure is written 1.5 and 0.5; each bar has to total 4.
    const auto tune = parseMelody("G5:3 Bb5:1 | C6:2 G5:2 | Ab5:1.5 G5:0.5 F5:1 Eb5:1 | F5:4 |"
                                  "G5:3 Bb5:1 | D6:2 Bb5:2 | C6:1.5 Bb5:0.5 Ab5:1 C6:1 | Bb5:4 |"
                                  "Eb6:2 D6:1 C6:1 | C6:2 Ab5:2 | Bb5:1.5 G5:0.5 Eb5:2 | D5:2 F5:2 |"
                                  "Eb5:1 Ab5:1 C6:2 | Ab5:2 F5:2 | G5:1 F5:1 D5:2 | Eb5:4",
                                  4, 16);
    // The harp's eight quarter-beat steps last 2 beats, so the figure rises and falls twice per
    // bar; a hold of 3.0 keeps about three notes sounding together. Over Eb from 51 it climbs 51,
    // 55, 58, 63, 67. The drips ignore the chords, so their pitches are limited to five notes of
    // the Eb scale. One falls in each bar.
    s.parts = {
        part(Role::Melody, Voice::Flute, 0.42, 0.05, 0.4, 0.22, tune),
        part(Role::Harmony, Voice::Harp, 0.6, -0.3, 0.35, 0.05,
             arpeggio(chords, "0 1 2 3 4 3 2 1", 0.25, 51, 0.75, 3.0)),
        part(Role::Harmony, Voice::Pad, 0.4, 0.35, 0.45, 0.0, heldChords(chords, 55, 0.7)),
        part(Role::Bass, Voice::Bass, 0.65, 0.0, 0.1, 0.0, bassLine(chords, "R:3 5:1", 36, 0.8)),
        part(Role::Percussion, Voice::Brush, 1.1, 0.2, 0.3, 0.0, drumPart("--x---x-", 4, 16, 0.6)),
        part(Role::Percussion, Voice::Shaker, 0.45, -0.3, 0.2, 0.0, drumPart("-x-x-x-x", 4, 16, 0.6)),
        part(Role::Texture, Voice::Drip, 0.6, 0.5, 0.5, 0.3,
             sprinkle(43, 16, 4, 0.25, 1, {"Bb5", "C6", "Eb6", "F6", "G6", "Bb6"}, 0.8)),
    };
    // A larger, louder room than the songs above. The echo of 0.75 beats comes to about 0.56
    // seconds here.
    s.roomSize = 0.8;
    s.roomLevel = 0.35;
    s.echoBeats = 0.75;
    s.echoDecay = 0.4;
    return s;
}

// 96 eighths at 138 per minute, about 41.7 seconds.
Song autumn() {
    Song s;
    s.name = "music_world4";
    // Written in eighths: six to the bar, counted in two groups of three.
    s.bpm = 138;
    // A beat is an eighth throughout this song, including the lengths in the tune, the guitar
    // steps and the bass. Changing it to quarters would mean rewriting all of them.
    s.beatsPerBar = 6;
    s.bars = 16;
    s.seed = 51;
    // "C B7" divides its six eighths into 3 and 3, matching the two groups of the bar; the tune's
    // D#5 arrives with the B7.
    const auto chords =
        parseChords("Em | D | C | D | Em | D | C | B7 | G | D | Em | C | G | D | C B7 | Em", 6, 16);
    const auto tune =
        parseMelody("E5:2 F#5:1 G5:2 A5:1 | F#5:3 D5:3 | E5:2 G5:1 C6:2 B5:1 | A5:3 F#5:2 D5:1 |"
                    "E5:2 F#5:1 G5:2 B5:1 | A5:2 G5:1 F#5:2 D5:1 | E5:2 G5:1 E5:2 C5:1 | B4:3 D#5:3 |"
                    "G5:2 A5:1 B5:2 D6:1 | A5:3 F#5:3 | G5:2 F#5:1 E5:2 G5:1 | G5:2 E5:1 C5:3 |"
                    "D5:2 G5:1 B5:2 G5:1 | A5:2 F#5:1 D5:3 | E5:2 C5:1 D#5:2 F#5:1 | E5:6",
                    6, 16);
    // The guitar plays one note per eighth. As each step lands on a whole beat, arpeggio gives
    // them all full velocity. On B7 index 3 is the seventh, where a triad has the root an octave
    // up. The bass changes on the second group, so in the "C B7" bar it plays C, then F#, the
    // fifth of B7. The drum accents the first group and hits the second more softly.
    s.parts = {
        part(Role::Melody, Voice::Ocarina, 0.5, 0.1, 0.3, 0.1, tune),
        part(Role::Harmony, Voice::Guitar, 1.5, -0.35, 0.2, 0.0,
             arpeggio(chords, "0 2 3 4 3 2", 1.0, 52, 0.75, 3.0)),
        part(Role::Harmony, Voice::Pad, 0.3, 0.35, 0.35, 0.0, heldChords(chords, 52, 0.6)),
        part(Role::Bass, Voice::PluckBass, 2.6, 0.0, 0.05, 0.0, bassLine(chords, "R:3 5:3", 36, 0.9)),
        part(Role::Percussion, Voice::FrameDrum, 0.9, 0.0, 0.1, 0.0,
             drumPart("X--x--", 6, 16, 0.8, "X--xox", 4)),
        part(Role::Percussion, Voice::Shaker, 0.3, 0.4, 0.1, 0.0, drumPart("x-ox-o", 6, 16, 0.7)),
    };
    s.roomSize = 0.55;
    s.roomLevel = 0.25;
    return s;
}

// 16 bars of 4 at 76 bpm, about 50.5 seconds.
Song cave() {
    Song s;
    s.name = "music_world5";
    s.bpm = 76;
    s.beatsPerBar = 4;
    s.bars = 16;
    s.seed = 61;
    // The closing "Asus4 A" gives 2 beats to each chord, resolving the suspension just before the
    // loop returns to D minor.
    const auto chords = parseChords(
        "Dmadd9 | Bbmaj7 | Gm | A | Dmadd9 | F | Gm6 | A7 | Bbmaj7 | C | Am | Dm | Gm | Bb | A7 | Asus4 A", 4,
        16);
    const auto tune = parseMelody("A5:1.5 D6:0.5 F6:2 | E6:1 D6:1 F5:2 | G5:1.5 Bb5:0.5 D6:2 | C#6:3 r:1 |"
                                  "A5:1.5 D6:0.5 F6:2 | E6:1 C6:1 A5:2 | Bb5:1 A5:1 G5:1 Bb5:1 | A5:3 r:1 |"
                                  "F6:2 D6:2 | E6:2 C6:1 G5:1 | A5:2 C6:1 E6:1 | D6:3 r:1 |"
                                  "Bb5:1 D6:1 G6:2 | F6:1 D6:1 Bb5:2 | A5:1 C#6:1 E6:1 G6:1 | A5:3 r:1",
                                  4, 16);
    // The music box leaves gaps for the echo. Its index 3 is the ninth on Dmadd9, 62 + 14 = 76,
    // but the root an octave up on plain triads. The steps on half beats are played at 0.82
    // velocity. Kick has one hit per bar, and the hat fills the half beats with ghosts and ends on
    // a stronger hit. Two drips per bar draw on five notes of the D minor scale, so they suit most
    // of the chords.
    s.parts = {
        part(Role::Melody, Voice::Bell, 0.42, 0.1, 0.45, 0.3, tune),
        part(Role::Harmony, Voice::MusicBox, 0.18, -0.4, 0.45, 0.3,
             arpeggio(chords, "0 - 2 - 3 1 - 2", 0.5, 62, 0.7)),
        part(Role::Harmony, Voice::Pad, 0.28, 0.3, 0.5, 0.0, heldChords(chords, 50, 0.7)),
        part(Role::Bass, Voice::Bass, 0.6, 0.0, 0.15, 0.0, bassLine(chords, "R:3 -5:1", 36, 0.8)),
        part(Role::Percussion, Voice::Kick, 0.8, 0.0, 0.2, 0.0, drumPart("X-------", 4, 16, 0.6)),
        part(Role::Percussion, Voice::Hat, 0.4, 0.35, 0.3, 0.15, drumPart("-o-o-o-x", 4, 16, 0.7)),
        part(Role::Texture, Voice::Drip, 0.3, -0.5, 0.6, 0.4,
             sprinkle(63, 16, 4, 0.25, 2, {"D6", "F6", "G6", "A6", "C7"}, 0.8)),
    };
    // Lower damping than the default keeps the long tail brighter. The echo is about 0.59 seconds.
    s.roomSize = 0.9;
    s.roomDamping = 0.3;
    s.roomLevel = 0.45;
    s.echoBeats = 0.75;
    s.echoDecay = 0.45;
    return s;
}

// The slowest and shortest chart: 12 bars of 4 at 66 bpm still last about 43.6 seconds.
Song night() {
    Song s;
    s.name = "music_world6";
    s.bpm = 66;
    s.beatsPerBar = 4;
    s.bars = 12;
    s.seed = 71;
    // The flat is read before the quality, so "Bbmaj7" is root 10 with "maj7". The "Fsus4 F" in
    // the last bar leads back to the opening Bb.
    const auto chords = parseChords(
        "Bbmaj7 | Gm7 | Ebmaj7 | Fsus4 F | Bbmaj7 | Dm7 | Ebmaj7 | Cm7 F | Gm7 | Ebmaj7 | Cm7 | Fsus4 F", 4,
        12);
    const auto tune = parseMelody("D5:2 F5:1 A5:1 | Bb5:3 G5:1 | G5:2 Bb5:1 D6:1 | C6:4 |"
                                  "D6:2 C6:1 A5:1 | F5:3 A5:1 | G5:2 F5:1 D5:1 | Eb5:2 F5:2 |"
                                  "Bb5:2 A5:1 G5:1 | G5:2 D6:2 | C6:1.5 Bb5:0.5 G5:2 | C6:2 A5:1 F5:1",
                                  4, 12);
    // The bass starts from 34 so that Bb can sit on that low note; from 36 it would jump up to 46.
    // "R:4" holds one root for the whole bar, so under "Cm7 F" it stays on C. The harp's hold of
    // 4.0 steps makes each note last 2 beats. The bell is scattered on half beats, two notes a
    // bar, at low gain but with high room and echo sends, which sets it far behind the tune.
    s.parts = {
        part(Role::Melody, Voice::MusicBox, 0.5, 0.1, 0.45, 0.3, tune),
        part(Role::Melody, Voice::Flute, 0.12, -0.2, 0.5, 0.2, transposed(tune, -12)),
        part(Role::Harmony, Voice::Harp, 0.26, -0.35, 0.45, 0.1,
             arpeggio(chords, "0 1 2 3 4 3 2 1", 0.5, 50, 0.7, 4.0)),
        part(Role::Harmony, Voice::Pad, 0.3, 0.3, 0.5, 0.0, heldChords(chords, 53, 0.7)),
        part(Role::Bass, Voice::Bass, 0.45, 0.0, 0.15, 0.0, bassLine(chords, "R:4", 34, 0.8)),
        part(Role::Percussion, Voice::Brush, 0.8, 0.2, 0.35, 0.0, drumPart("--x---x-", 4, 12, 0.55)),
        part(Role::Percussion, Voice::Kick, 0.6, 0.0, 0.2, 0.0, drumPart("X-------", 4, 12, 0.5)),
        part(Role::Texture, Voice::Bell, 0.08, 0.0, 0.6, 0.5,
             sprinkle(73, 12, 4, 0.5, 2, {"D6", "F6", "G6", "Bb6", "C7"}, 0.8)),
    };
    // The largest and loudest room of the set, with an echo of 1.5 beats, about 1.36 seconds.
    s.roomSize = 0.92;
    s.roomDamping = 0.3;
    s.roomLevel = 0.5;
    s.echoBeats = 1.5;
    s.echoDecay = 0.45;
    return s;
}

} // namespace

// Each name here must also have a branch in composeSong and match the name set inside the song; a
// new song needs all three.
std::vector<std::string> songNames() {
    return {"music_menu",   "music_world1", "music_world2", "music_world3",
            "music_world4", "music_world5", "music_world6"};
}

// Names must match exactly. The song is built afresh on each call, so a mistake in its charts also
// surfaces here as std::invalid_argument from the parsers.
Song composeSong(std::string_view name) {
    if (name == "music_menu") return menu();
    if (name == "music_world1") return meadow();
    if (name == "music_world2") return orchard();
    if (name == "music_world3") return lake();
    if (name == "music_world4") return autumn();
    if (name == "music_world5") return cave();
    if (name == "music_world6") return night();
    throw std::invalid_argument("no song called '" + std::string(name) + "'");
}

} // namespace bg::sound

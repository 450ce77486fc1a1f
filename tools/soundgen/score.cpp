// score.cpp -- parsing the note lists and chord symbols the tracks are composed in, and pattern expansion.
#include "soundgen/score.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace bg::sound {

namespace {

// Cuts at each separator and keeps empty pieces, so "a||b" gives three fields and an empty text
// gives one. parseMelody and parseChords count bars from this result, which means a stray `|` at
// either end adds a bar and fails their check. The pieces are views into `text`, which has to
// outlive them.
std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    // With `<=` a separator in last position still yields a final empty piece. After the last
    // piece `start` becomes size + 1 and the loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find(sep, start);
        if (end == std::string_view::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Unlike split, this swallows runs of blanks, tabs and newlines and does not return an empty word,
// so extra spacing in a chart is harmless.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n'))
            ++i;
        std::size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != '\t' && text[j] != '\n')
            ++j;
        // Trailing blanks leave `j` equal to `i`; without the test they would add an empty word.
        if (j > i) out.push_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

// Strict conversion: the whole field must be a finite number. `context` is the enclosing token or
// pattern and serves the error text.
double number(std::string_view s, std::string_view context) {
    // strtod needs a terminated string, which a view into the middle of a chart is not, hence the
    // copy.
    const std::string str(s);
    char* end = nullptr;
    const double v = std::strtod(str.c_str(), &end);
    // On an empty string `end` already equals the end of the text, so emptiness is tested
    // separately. "1x" fails because strtod stops at the x.
    if (str.empty() || end != str.c_str() + str.size() || !std::isfinite(v))
        throw std::invalid_argument("bad number '" + str + "' in '" + std::string(context) + "'");
    return v;
}

constexpr int kLetterPitch[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G above C

// Pitch class of a note letter with its accidental; `used` says how many characters it took.
int pitchClass(std::string_view s, std::size_t& used) {
    if (s.empty() || s[0] < 'A' || s[0] > 'G')
        throw std::invalid_argument("bad note name '" + std::string(s) + "'");
    int pc = kLetterPitch[s[0] - 'A'];
    used = 1;
    if (s.size() > 1 && (s[1] == '#' || s[1] == 'b')) {
        pc += s[1] == '#' ? 1 : -1;
        used = 2;
    }
    // Folds the accidental back into 0..11: Cb gives -1 and becomes 11, B# gives 12 and becomes 0.
    return (pc + 12) % 12;
}

// Slack, in beats, for sums of fractional lengths that land a hair off a bar line or chord
// boundary.
constexpr double kBeatTolerance = 1e-6;

} // namespace

// Bb3 works out as 12 * (3 + 1) + 11 - 1 = 58. The value from pitchClass is dropped because it is
// folded into one octave, which would put Cb4 an octave too high. With octaves 0 to 8 the result
// runs from 11 (Cb0) to 120 (B#8).
int parsePitch(std::string_view name) {
    std::size_t used = 0;
    pitchClass(name, used); // validates the letter and accidental
    const std::string_view octave = name.substr(used);
    if (octave.size() != 1 || octave[0] < '0' || octave[0] > '8')
        throw std::invalid_argument("bad octave in note '" + std::string(name) + "'");
    // The octave belongs to the letter: B#3 is C4 and Cb4 is B3, as musicians write them.
    const int shift = used == 2 ? (name[1] == '#' ? 1 : -1) : 0;
    return 12 * (octave[0] - '0' + 1) + kLetterPitch[name[0] - 'A'] + shift;
}

// Fills the root and intervals and leaves beat and beats at zero for parseChords to set. A `b`
// right after the letter is read as a flat, so "Bbm" is root 10 with quality "m".
Chord parseChordSymbol(std::string_view symbol) {
    std::size_t used = 0;
    Chord c;
    c.root = pitchClass(symbol, used);
    const std::string_view quality = symbol.substr(used);
    struct Quality {
        std::string_view name;
        std::vector<int> intervals;
    };
    // The quality must match a name here exactly. The 14 in the add9 chords lies above the octave;
    // bassLine depends on that to tell a ninth from a seventh.
    static const Quality qualities[] = {
        {"", {0, 4, 7}},          {"m", {0, 3, 7}},     {"7", {0, 4, 7, 10}}, {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}},  {"sus4", {0, 5, 7}},  {"sus2", {0, 2, 7}},  {"add9", {0, 4, 7, 14}},
        {"madd9", {0, 3, 7, 14}}, {"m6", {0, 3, 7, 9}}, {"dim", {0, 3, 6}},
    };
    for (const Quality& q : qualities)
        if (q.name == quality) {
            c.intervals = q.intervals;
            return c;
        }
    throw std::invalid_argument("unknown chord '" + std::string(symbol) + "'");
}

// Walks a beat cursor through each bar. Notes and rests both advance it, but a rest emits no
// event. Events come out in time order, and malformed input throws instead of giving a partial
// tune.
std::vector<NoteEvent> parseMelody(std::string_view text, double beatsPerBar, int bars) {
    std::vector<NoteEvent> out;
    const std::vector<std::string_view> barTexts = split(text, '|');
    if (int(barTexts.size()) != bars)
        throw std::invalid_argument("melody has " + std::to_string(barTexts.size()) + " bars, expected " +
                                    std::to_string(bars));
    double barStart = 0;
    for (std::size_t b = 0; b < barTexts.size(); ++b) {
        double at = barStart;
        for (std::string_view token : words(barTexts[b])) {
            const std::vector<std::string_view> fields = split(token, ':');
            if (fields.size() < 2 || fields.size() > 3)
                throw std::invalid_argument("bad melody token '" + std::string(token) + "'");
            const double beats = number(fields[1], token);
            if (!(beats > 0))
                throw std::invalid_argument("non-positive length in '" + std::string(token) + "'");
            if (fields[0] != "r") {
                NoteEvent e;
                e.beat = at;
                e.beats = beats;
                e.midi = parsePitch(fields[0]);
                e.velocity = fields.size() == 3 ? number(fields[2], token) : 1.0;
                out.push_back(e);
            }
            at += beats;
        }
        if (std::fabs(at - barStart - beatsPerBar) > kBeatTolerance)
            throw std::invalid_argument("melody bar " + std::to_string(b + 1) + " holds " +
                                        std::to_string(at - barStart) + " beats, expected " +
                                        std::to_string(beatsPerBar));
        // The next bar starts from the nominal length and not from `at`, so rounding inside one
        // bar does not build up over the tune.
        barStart += beatsPerBar;
    }
    return out;
}

// Bars sharing chords are divided evenly: "C D" in a bar of 4 gives each chord 2 beats, with D
// starting 2 beats in. The chords cover the timeline without gaps, in ascending order, as chordAt
// expects.
std::vector<Chord> parseChords(std::string_view text, double beatsPerBar, int bars) {
    std::vector<Chord> out;
    const std::vector<std::string_view> barTexts = split(text, '|');
    if (int(barTexts.size()) != bars)
        throw std::invalid_argument("chords have " + std::to_string(barTexts.size()) + " bars, expected " +
                                    std::to_string(bars));
    for (std::size_t b = 0; b < barTexts.size(); ++b) {
        const std::vector<std::string_view> symbols = words(barTexts[b]);
        // An empty bar would leave a hole that chordAt would fill with the following chord.
        if (symbols.empty()) throw std::invalid_argument("chord bar " + std::to_string(b + 1) + " is empty");
        const double each = beatsPerBar / double(symbols.size());
        for (std::size_t k = 0; k < symbols.size(); ++k) {
            Chord c = parseChordSymbol(symbols[k]);
            c.beat = double(b) * beatsPerBar + double(k) * each;
            c.beats = each;
            out.push_back(c);
        }
    }
    return out;
}

// Returns the first chord that ends after `beat`, so the list must be in time order. The tolerance
// hands a beat of 3.9999999 to the chord starting at 4. The reference points into `chords` and
// lives no longer than that vector.
const Chord& chordAt(const std::vector<Chord>& chords, double beat) {
    if (chords.empty()) throw std::invalid_argument("no chords");
    for (const Chord& c : chords)
        if (beat < c.beat + c.beats - kBeatTolerance) return c;
    return chords.back();
}

// For G with `lowest` 55 the root is 55; index 4 on the triad splits into octave 1 and tone 1,
// giving 55 + 4 + 12 = 71. The chord needs at least one interval, since `n` is a divisor.
int chordTone(const Chord& chord, int index, int lowest) {
    // C++ `%` keeps the sign of a negative operand, so 12 is added before the second modulo. For C
    // above 55: -55 % 12 is -7, then 5, giving 60.
    int root = lowest + ((chord.root - lowest) % 12 + 12) % 12;
    const int n = int(chord.intervals.size());
    // Rounds towards minus infinity so that `within` stays in 0..n-1. Index -1 of a triad gives
    // octave -1 and tone 2, the fifth below the root.
    const int octave = index >= 0 ? index / n : -((-index + n - 1) / n);
    const int within = index - octave * n;
    return root + chord.intervals[std::size_t(within)] + 12 * octave;
}

// The pattern repeats by its own total length, so "R:3 -5:3" spans two bars of three. The chord is
// looked up at the start of each step; a note held across a chord change keeps its pitch.
std::vector<NoteEvent> bassLine(const std::vector<Chord>& chords, std::string_view barPattern, int lowest,
                                double velocity) {
    std::vector<NoteEvent> out;
    if (chords.empty()) return out;
    const double end = chords.back().beat + chords.back().beats;
    struct Step {
        std::string degree;
        double beats;
    };
    std::vector<Step> steps;
    double barBeats = 0;
    for (std::string_view token : words(barPattern)) {
        const std::vector<std::string_view> f = split(token, ':');
        if (f.size() != 2) throw std::invalid_argument("bad bass token '" + std::string(token) + "'");
        steps.push_back({std::string(f[0]), number(f[1], token)});
        barBeats += steps.back().beats;
    }
    // The total is also the loop's stride, so it must be positive for the loop to finish.
    if (!(barBeats > 0)) throw std::invalid_argument("empty bass pattern");
    for (double bar = 0; bar < end - kBeatTolerance; bar += barBeats) {
        double at = bar;
        for (const Step& s : steps) {
            if (s.degree != "r") {
                const Chord& c = chordAt(chords, at);
                const int root = chordTone(c, 0, lowest);
                int pitch = root;
                // "3" and "7" read the chord's intervals; the others are fixed offsets from the
                // root. For "7", Bbmaj7 gives root + 11, while add9 holds 14 in that slot and
                // falls back to root + 10. "-5" can go up to 5 semitones under `lowest`.
                if (s.degree == "R")
                    pitch = root;
                else if (s.degree == "3")
                    pitch = chordTone(c, 1, lowest);
                else if (s.degree == "5")
                    pitch = root + 7;
                else if (s.degree == "-5")
                    pitch = root - 5;
                else if (s.degree == "8")
                    pitch = root + 12;
                else if (s.degree == "7")
                    pitch = c.intervals.size() > 3 && c.intervals[3] < 12 ? root + c.intervals[3] : root + 10;
                else
                    throw std::invalid_argument("bad bass degree '" + s.degree + "'");
                out.push_back({at, s.beats, double(pitch), velocity});
            }
            at += s.beats;
        }
    }
    return out;
}

// Steps cycle by the pattern's length, whatever the bar length: eight steps of 0.25 come round
// every 2 beats. `holdSteps` stretches the sounding length without moving the starts, so values
// over 1 overlap.
std::vector<NoteEvent> arpeggio(const std::vector<Chord>& chords, std::string_view pattern, double stepBeats,
                                int lowest, double velocity, double holdSteps) {
    std::vector<NoteEvent> out;
    if (chords.empty()) return out;
    const std::vector<std::string_view> steps = words(pattern);
    if (steps.empty() || !(stepBeats > 0)) throw std::invalid_argument("empty arpeggio");
    const double end = chords.back().beat + chords.back().beats;
    std::size_t k = 0;
    for (double at = 0; at < end - kBeatTolerance; at += stepBeats, k = (k + 1) % steps.size()) {
        // The loop header still advances both the time and the step, so a rest takes up its slot.
        if (steps[k] == "-") continue;
        // A bare "-" is a rest, but "-1" is a valid index and reaches below the root.
        const int index = int(number(steps[k], pattern));
        // Accent the first step of each beat a little, the way a player would.
        const double onBeat = std::fabs(at - std::round(at)) < kBeatTolerance ? 1.0 : 0.82;
        out.push_back({at, stepBeats * holdSteps, double(chordTone(chordAt(chords, at), index, lowest)),
                       velocity * onBeat});
    }
    return out;
}

// Folds each tone separately into the octave starting at `lowest`, so chords come out inverted
// where needed and neighbouring chords stay in one register. C from 52 becomes C 60, E 52, G 55.
std::vector<NoteEvent> heldChords(const std::vector<Chord>& chords, int lowest, double velocity) {
    std::vector<NoteEvent> out;
    for (const Chord& c : chords) {
        for (int interval : c.intervals) {
            const int pc = (c.root + interval) % 12;
            const int pitch = lowest + ((pc - lowest) % 12 + 12) % 12;
            out.push_back({c.beat, c.beats, double(pitch), velocity});
        }
    }
    return out;
}

// The pattern's character count sets the resolution: 16 characters over 4 beats are steps of 0.25,
// 8 are steps of 0.5.
std::vector<NoteEvent> drumPart(std::string_view barPattern, double beatsPerBar, int bars, double velocity,
                                std::string_view fillPattern, int fillEvery) {
    auto strip = [](std::string_view p) {
        std::string s;
        for (char ch : p)
            if (ch != ' ') s.push_back(ch);
        return s;
    };
    const std::string main = strip(barPattern), fill = strip(fillPattern);
    if (main.empty()) throw std::invalid_argument("empty drum pattern");
    std::vector<NoteEvent> out;
    for (int b = 0; b < bars; ++b) {
        // Bars count from 1 here, so `fillEvery` 4 puts fills in bars 4, 8, 12 and so on.
        const std::string& p = (fillEvery > 0 && !fill.empty() && (b + 1) % fillEvery == 0) ? fill : main;
        // Worked out per bar because a fill may have a different number of steps from the main
        // pattern.
        const double step = beatsPerBar / double(p.size());
        for (std::size_t i = 0; i < p.size(); ++i) {
            const double v = p[i] == 'X' ? 1.0 : p[i] == 'x' ? 0.72 : p[i] == 'o' ? 0.4 : 0.0;
            if (v > 0) out.push_back({b * beatsPerBar + double(i) * step, step, 60, v * velocity});
        }
    }
    return out;
}

} // namespace bg::sound

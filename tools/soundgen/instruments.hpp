// instruments.hpp -- the voices the music and the effects are played on: bells, plucked strings, winds, pads,
// bass and a small kit of soft percussion.
#pragma once
#include <string_view>

#include "soundgen/dsp.hpp"

namespace bg::sound {

enum class Voice {
    MusicBox,  // a comb tine: bright start, long soft ring
    Bell,      // glassy, slightly inharmonic, long ring
    Harp,      // plucked string, bright and long
    Guitar,    // plucked string, warmer and shorter
    Flute,     // breathy sine-like wind with delayed vibrato
    Ocarina,   // rounder, hollow wind
    Reed,      // warm odd-harmonic reed, a little chorused
    Pad,       // detuned saws through a low-pass, slow swell
    Bass,      // round sine bass
    PluckBass, // plucked low string
    Kick,
    Shaker,
    Hat,
    Rim, // woodblock
    Brush,
    FrameDrum,
    Clap,
    Drip, // a water-drop plink, pitched
};

// One note: held for `hold` seconds, then its natural tail; the buffer holds both.
Mono renderNote(Voice voice, double freq, double hold, double velocity, Noise& noise);

// Building blocks the effects use directly.
struct Partial {
    double ratio, amp, decay; // frequency ratio to the fundamental, level, time constant in seconds
};
Mono additiveTone(double freq, double seconds, std::initializer_list<Partial> partials,
                  double attack = 0.002);
Mono pluckString(double freq, double hold, double velocity, double brightnessHz, double decaySeconds,
                 double tailSeconds, Noise& noise);

} // namespace bg::sound

// sequencer.hpp -- a song as parts of notes on voices, rendered to a seamless stereo loop.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "soundgen/instruments.hpp"
#include "soundgen/score.hpp"

namespace bg::sound {

enum class Role { Melody, Harmony, Bass, Percussion, Texture };

struct Part {
    Role role = Role::Melody;
    Voice voice = Voice::Flute;
    double gain = 1.0;
    double pan = 0.0;    // -1 left .. 1 right
    double reverb = 0.2; // send to the room
    double echo = 0.0;   // send to the ping-pong echo
    std::vector<NoteEvent> notes;
};

struct Song {
    std::string name;
    double bpm = 100;
    int beatsPerBar = 4;
    int bars = 16;
    std::vector<Part> parts;
    double roomSize = 0.6, roomDamping = 0.4, roomLevel = 0.3;
    double echoBeats = 0.75, echoDecay = 0.35;
    std::uint64_t seed = 1;
};

// The loop's length: whole bars, rounded to whole sample frames.
int loopFrames(const Song& song);
// Interleaved stereo, exactly loopFrames long. Notes still ringing at the end are folded back onto the
// start and the room is run to its steady state, so the last frame flows into the first.
std::vector<float> renderSong(const Song& song);

} // namespace bg::sound

// sequencer.cpp -- renders each part's notes into a circular buffer, pans and mixes them, adds the room.
#include "soundgen/sequencer.hpp"

#include <algorithm>
#include <cmath>

#include "soundgen/room.hpp"

namespace bg::sound {

int loopFrames(const Song& song) {
    return int(std::lround(double(song.bars * song.beatsPerBar) * 60.0 / song.bpm * kRate));
}

std::vector<float> renderSong(const Song& song) {
    const int frames = loopFrames(song);
    const double secondsPerBeat = 60.0 / song.bpm;
    std::vector<double> dryL(std::size_t(frames), 0.0), dryR(dryL), roomSend(dryL), echoL(dryL), echoR(dryL);
    Noise noise(song.seed);

    for (const Part& part : song.parts) {
        std::vector<double> track(std::size_t(frames), 0.0);
        const bool drums = part.role == Role::Percussion;
        for (const NoteEvent& n : part.notes) {
            // A little looseness in time and touch keeps the parts from sounding stamped out.
            const double late = drums ? noise.range(0.0, 0.004) : noise.range(0.0, 0.012);
            const double touch = 1.0 + noise.range(-0.07, 0.07);
            const Mono note = renderNote(part.voice, midiFreq(n.midi), n.beats * secondsPerBeat,
                                         std::clamp(n.velocity * touch, 0.0, 1.2), noise);
            const long start = std::lround((n.beat * secondsPerBeat + late) * kRate);
            for (std::size_t i = 0; i < note.size(); ++i)
                track[std::size_t((start + long(i)) % frames)] += note[i];
        }
        const double angle = (std::clamp(part.pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
        const double gl = std::cos(angle) * part.gain, gr = std::sin(angle) * part.gain;
        for (int i = 0; i < frames; ++i) {
            const double l = track[i] * gl, r = track[i] * gr;
            dryL[i] += l;
            dryR[i] += r;
            roomSend[i] += (l + r) * part.reverb;
            echoL[i] += l * part.echo;
            echoR[i] += r * part.echo;
        }
    }

    // Every effect after the dry mix has memory; running it over the loop twice and keeping the second
    // pass gives the output of the loop played for ever, which is what makes the seam inaudible.
    Reverb room(song.roomSize, song.roomDamping);
    PingPong echo(int(std::lround(song.echoBeats * secondsPerBeat * kRate)), song.echoDecay);
    Biquad rumbleL = Biquad::highpass(35.0, 0.7071), rumbleR = Biquad::highpass(35.0, 0.7071);
    std::vector<float> out(std::size_t(frames) * 2, 0.0f);
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < frames; ++i) {
            double wl = 0, wr = 0, el = 0, er = 0;
            room.process(roomSend[i], wl, wr);
            echo.process(echoL[i], echoR[i], el, er);
            const double l = rumbleL.process(dryL[i] + wl * song.roomLevel + el);
            const double r = rumbleR.process(dryR[i] + wr * song.roomLevel + er);
            if (pass == 1) {
                out[std::size_t(i) * 2] = float(l);
                out[std::size_t(i) * 2 + 1] = float(r);
            }
        }
    }
    return out;
}

} // namespace bg::sound

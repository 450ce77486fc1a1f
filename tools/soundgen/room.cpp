// room.cpp -- reverb and echo; the delay lengths are the classic mutually prime set, scaled for 44.1 kHz.
#include "soundgen/room.hpp"

#include <algorithm>

namespace bg::sound {

namespace {
// Adds space to a signal one sample per call, with state kept in circular delay lines between
// calls. Reverb sums parallel combs, then runs the sum through allpasses in series, separately for
// each side. PingPong crosses two delay lines. Both return only the delayed sound, so the caller
// mixes in the dry signal.
constexpr int kCombLengths[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllpassLengths[] = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;
} // namespace

// Feedback stays between 0.7 and 0.98, below 1, so the tail dies out.
Reverb::Reverb(double size, double damping)
    : feedback_(0.7 + 0.28 * std::clamp(size, 0.0, 1.0)),
      damping_(0.1 + 0.5 * std::clamp(damping, 0.0, 1.0)) {
    for (int side = 0; side < 2; ++side) {
        for (int len : kCombLengths)
            combs_[side].push_back({std::vector<double>(std::size_t(len + side * kStereoSpread), 0.0)});
        for (int len : kAllpassLengths)
            allpasses_[side].push_back({std::vector<double>(std::size_t(len + side * kStereoSpread), 0.0)});
    }
}

double Reverb::comb(Comb& c, double in) {
    const double out = c.line[c.at];
    // A low-pass inside the loop: highs fade faster than lows.
    c.store = out * (1.0 - damping_) + c.store * damping_;
    c.line[c.at] = in + c.store * feedback_;
    if (++c.at == c.line.size()) c.at = 0;
    return out;
}

double Reverb::allpass(Allpass& a, double in) {
    const double delayed = a.line[a.at];
    const double out = delayed - in;
    // A single 1 comes out as -1, then 1, 0.5, 0.25, one line length apart.
    a.line[a.at] = in + delayed * 0.5;
    if (++a.at == a.line.size()) a.at = 0;
    return out;
}

void Reverb::process(double in, double& outL, double& outR) {
    double out[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
        double s = 0;
        for (Comb& c : combs_[side])
            s += comb(c, in);
        for (Allpass& a : allpasses_[side])
            s = allpass(a, s);
        out[side] = s * 0.125;
    }
    outL = out[0];
    outR = out[1];
}

// Both lines need equal, non-zero length because they share at_.
PingPong::PingPong(int delaySamples, double decay)
    : left_(std::size_t(std::max(1, delaySamples)), 0.0), right_(std::size_t(std::max(1, delaySamples)), 0.0),
      decay_(decay) {}

void PingPong::process(double inL, double inR, double& outL, double& outR) {
    outL = left_[at_];
    outR = right_[at_];
    // Each side feeds the other, so echoes hop left-right as they fade.
    left_[at_] = inL + outR * decay_;
    right_[at_] = inR + outL * decay_;
    if (++at_ == left_.size()) at_ = 0;
}

} // namespace bg::sound

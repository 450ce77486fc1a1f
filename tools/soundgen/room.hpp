// room.hpp -- the space the music plays in: a small stereo reverb and a ping-pong echo.
#pragma once
#include <vector>

namespace bg::sound {

// A Schroeder-Moorer reverb of damped combs into allpasses, one bank per channel with spread delay
// lengths, so the two sides decorrelate.
class Reverb {
  public:
    // size 0..1 sets the decay, damping 0..1 darkens the tail.
    Reverb(double size, double damping);
    void process(double in, double& outL, double& outR);

  private:
    struct Comb {
        std::vector<double> line;
        std::size_t at = 0;
        double store = 0;
    };
    struct Allpass {
        std::vector<double> line;
        std::size_t at = 0;
    };
    double comb(Comb& c, double in);
    static double allpass(Allpass& a, double in);
    std::vector<Comb> combs_[2];
    std::vector<Allpass> allpasses_[2];
    double feedback_, damping_;
};

// Echoes that alternate sides, each `decay` times the last.
class PingPong {
  public:
    PingPong(int delaySamples, double decay);
    void process(double inL, double inR, double& outL, double& outR);

  private:
    std::vector<double> left_, right_;
    std::size_t at_ = 0;
    double decay_;
};

} // namespace bg::sound

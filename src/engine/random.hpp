// random.hpp -- seedable generators, identical on every target (no std distributions: their output differs
// between standard libraries). One stream for the rules, one for cosmetics.
#pragma once
#include <cstdint>
#include <random>

namespace bg {

class Random {
  public:
    explicit Random(std::uint32_t seed = 1) : gen_(seed) {}
    void seed(std::uint32_t s) { gen_.seed(s); }
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        const std::uint32_t span =
            static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
        // Rejection keeps every value equally likely.
        const std::uint32_t limit = std::uint32_t(0xFFFFFFFFu) - (std::uint32_t(0xFFFFFFFFu) % span);
        std::uint32_t r;
        do {
            r = static_cast<std::uint32_t>(gen_());
        } while (r >= limit);
        return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
    }
    // Uniform float in [0, 1].
    float value() { return static_cast<float>(static_cast<std::uint32_t>(gen_()) / 4294967295.0); }
    // Uniform float in [minInclusive, maxInclusive].
    float range(float a, float b) { return a + (b - a) * value(); }

  private:
    std::mt19937 gen_;
};

// The rules' stream: boards, dealt kinds, falling sides. Replays depend on it alone.
Random& rulesRandom();
// Blinks, shakes, particles: may be drawn from freely without changing a game.
Random& cosmeticRandom();
void seedRandom(std::uint32_t seed);
// A seed of the machine's own (its entropy source mixed with the clock): a new game each launch.
std::uint32_t systemSeed();

} // namespace bg

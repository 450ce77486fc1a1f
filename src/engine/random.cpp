#include "engine/random.hpp"

#include <chrono>

namespace bg {
Random& rulesRandom() {
    static Random r(1);
    return r;
}
Random& cosmeticRandom() {
    static Random r(2);
    return r;
}
void seedRandom(std::uint32_t seed) {
    rulesRandom().seed(seed);
    cosmeticRandom().seed(seed ^ 0x9E3779B9u);
}
std::uint32_t systemSeed() {
    std::random_device device;
    std::uint32_t s = device();
    // Mixed with the clock, so that even a machine whose entropy source is a fixed sequence gets new games.
    const auto ticks = std::uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    s ^= std::uint32_t(ticks) * 0x9E3779B1u ^ std::uint32_t(ticks >> 32);
    return s;
}
} // namespace bg

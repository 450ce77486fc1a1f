/*
 * Keeps one generator per stream and reseeds both from one seed, altered for cosmetics.
 */
#include "engine/random.hpp"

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
} // namespace bg

// effects.hpp -- the game's sound effects, each a short mono recipe with its own noise seed.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "soundgen/dsp.hpp"

namespace bg::sound {

struct EffectRecipe {
    std::string name;
    // Loudness relative to the common effect level: ticks sit a little under, a boom a little over.
    double trimDb = 0;
    Mono (*make)(Noise& noise);
};

// Every effect the game plays, in a stable order.
const std::vector<EffectRecipe>& effectRecipes();
// The raw (not yet levelled) effect of that name; throws std::invalid_argument for any other name.
Mono renderEffect(std::string_view name);

} // namespace bg::sound

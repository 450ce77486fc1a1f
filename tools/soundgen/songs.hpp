// songs.hpp -- the game's music: the menu theme and one loop per world, each in its own key and mood.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "soundgen/sequencer.hpp"

namespace bg::sound {

// "music_menu", "music_world1" ... "music_world6", in that order.
std::vector<std::string> songNames();
// The composed song of that name; throws std::invalid_argument for any other name.
Song composeSong(std::string_view name);

} // namespace bg::sound

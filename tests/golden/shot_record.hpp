// shot_record.hpp -- one line of what a player could see after a shot: the board (as a hash of every ball's
// kind and place, in `balls` order), the score, what the last removal took and the kinds coming next.
#pragma once
#include <string>

namespace bg {
class Engine;
}

namespace bg::golden {

// The game as it stands after a shot has settled; "scene N" when the game scene is gone.
std::string shotRecord(Engine& engine);

} // namespace bg::golden

// pace.hpp -- the human pace of a recorded line: what a player needs between the actions a solver takes
// at once (1 s before each pick and each tap of the book, 2 s before each aim).
#pragma once
#include <nlohmann/json.hpp>

namespace bg::levels {

nlohmann::json humanPaced(const nlohmann::json& fastActions);

} // namespace bg::levels

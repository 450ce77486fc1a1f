// game_texts.hpp -- the words of the level openings (type titles, hint pages, tutorial captions), kept in
// one data file so that they can be revised without touching the scene.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace bg {

// The file's path: the built assets' copy, else the source tree's data folder.
std::string gameTextsPath();
// The parsed file; an empty object (logged) when it is missing or malformed.
const nlohmann::json& gameTexts();
// texts[a][b] as text, or "" when missing.
std::string gameText(const nlohmann::json& texts, const std::string& a, const std::string& b);
// The one name of a kind ("ball9": "Sandstone"), as the hints, the help and the tutorial call it; the kind
// itself when the file has no name for it.
std::string kindName(const std::string& kind);

} // namespace bg

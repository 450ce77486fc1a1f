// level_document.hpp -- reading a level file and checking its document: the one reader and checker that the
// game and the level tools share, so that no tool passes a level the game refuses or plays wrongly.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace bg::level_xml {

// A level is a few kilobytes; anything near this is not one (and a device or a pipe never ends).
inline constexpr std::size_t kMaxLevelFileBytes = std::size_t(1) << 20;

enum class ReadResult { Ok, Missing, Refused };

// Reads the file whole into `text`. A path that names nothing is Missing; one that is not a regular file, or
// is larger than kMaxLevelFileBytes, is Refused with the reason in `problem`.
ReadResult readLevelBytes(const std::string& path, std::string& text, std::string& problem);

// Every problem that keeps the game from playing the document as written, one sentence each naming the
// element (by name and place) and the attribute; empty when the game can read it. `isBallKind` says whether
// a kind name has a ball sprite.
std::vector<std::string> checkDocument(const pugi::xml_document& doc,
                                       const std::function<bool(const std::string&)>& isBallKind);

} // namespace bg::level_xml

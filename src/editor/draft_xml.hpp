// draft_xml.hpp -- a draft to and from the level file the game reads: the same elements and attributes,
// written the way the shipped levels are (the note as a comment, the config, the balls row by row, the
// holders, the stock), so a shipped level read and written again is the same document.
#pragma once
#include <string>
#include <vector>

#include "editor/level_draft.hpp"

namespace bg::editor {

std::string toXml(const LevelDraft& draft);

struct XmlRead {
    bool ok = false;
    LevelDraft draft;
    // Why the document is no draft (one sentence each): not XML, a missing config, a cell off the lattice,
    // two balls in one cell, a count the stock cannot hold... A document the game refuses is refused here.
    std::vector<std::string> problems;
};
XmlRead fromXml(const std::string& xml);

} // namespace bg::editor

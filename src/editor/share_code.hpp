// share_code.hpp -- a level as a short text that can be copied, pasted or put in a link (?play=CODE): the
// draft packed in bytes, compressed, with a version byte and a checksum, written in URL-safe base64. A code
// from elsewhere is untrusted: its size is capped before anything is decoded, every length is bounded, and
// the level it names must pass the live check.
#pragma once
#include <cstddef>
#include <string>

#include "editor/level_draft.hpp"

namespace bg::editor {

// The latest version; a code of a later version is refused with a message saying so. Version 2 adds the
// level's world; a level of the first world is still written as version 1, which every game reads.
inline constexpr int kShareCodeVersion = 2;
// No level's code comes near this (the largest draft packs to about 620 characters); a longer code is
// refused undecoded, and a pasted text longer than kMaxShareTextChars (a link, spaces) is refused unread.
inline constexpr std::size_t kMaxShareCodeChars = 1024;
inline constexpr std::size_t kMaxShareTextChars = 4096;

std::string encodeShareCode(const LevelDraft& draft);

struct CodeRead {
    enum class Status { Ok, Empty, TooLong, NotACode, Newer, Foreign, Damaged, BadLevel };
    Status status = Status::NotACode;
    LevelDraft draft;    // when Ok
    std::string message; // for the player, when not Ok
    bool ok() const { return status == Status::Ok; }
};
// Never throws, whatever the text. Spaces and line breaks around and inside the code (a pasted, wrapped
// code) are ignored, and a whole link is taken for its play= part.
CodeRead decodeShareCode(const std::string& text);

} // namespace bg::editor

// utf8.hpp -- reading and writing UTF-8, and making any bytes into valid text: whatever a damaged file or
// a level's raw attribute holds, what the game logs and reports is text.
#pragma once
#include <string>
#include <string_view>

namespace bg {

// Reads one code point at i and advances i; an invalid or cut sequence gives U+FFFD and advances one byte.
char32_t decodeUtf8(std::string_view s, std::size_t& i);
void appendUtf8(std::string& out, char32_t cp);
// The text with every invalid UTF-8 sequence replaced by U+FFFD (one for each byte that starts no valid
// sequence). Valid text comes back unchanged.
std::string validUtf8(std::string_view s);

} // namespace bg

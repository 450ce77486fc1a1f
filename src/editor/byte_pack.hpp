// byte_pack.hpp -- the small pieces of the share code: a byte-wise LZ compressor whose reader bounds every
// length, CRC-32, and URL-safe base64 without padding that accepts only the one text each byte string has.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace bg::editor::pack {

// Literal runs and back references within the last 256 bytes. Greedy, small, and good at the long runs of
// empty cells a board has.
std::string compress(const std::string& bytes);
// false when the data is not a whole compressed stream or would grow past `maxOut` bytes.
bool decompress(const std::string& data, std::size_t maxOut, std::string& out);

std::uint32_t crc32(const std::string& bytes);

std::string toBase64Url(const std::string& bytes);
// false for a character outside the alphabet, a length no byte string has, or unused bits that are not zero
// (so a changed last character never reads as the same bytes).
bool fromBase64Url(const std::string& text, std::string& out);

} // namespace bg::editor::pack

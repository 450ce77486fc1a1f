// prefs_crypto.hpp -- the save's cipher and digests: AES-256-CBC with PKCS#7, SHA-1, key bytes, randomness.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace bg {

// The text as ASCII bytes: every code point outside ASCII (and every invalid UTF-8 byte) becomes "?".
std::string asciiBytes(std::string_view utf8);

// The SHA-1 digest of bytes as 40 lowercase hexadecimal digits.
std::string sha1Hex(std::string_view bytes);

// Key bytes from a text: its UTF-16 little-endian encoding cut to size bytes; where the encoding is shorter,
// the missing bytes are of value 1.
std::string GetRijKey(std::string_view text, std::size_t size);

// AES-256-CBC with PKCS#7 padding. key is 32 bytes, iv 16. False, with a reason in error, when the
// cipher fails (for decryption: not whole blocks, or padding that does not check out: the wrong key or a
// damaged file).
bool EncryptStringToBytes(std::string_view plainText, std::string_view key, std::string_view iv,
                          std::string& cipherText, std::string& error);
bool DecryptStringFromBytes(std::string_view cipherText, std::string_view key, std::string_view iv,
                            std::string& plainText, std::string& error);

// Bytes from the system's cryptographic random source. False when none is available.
bool secureRandomBytes(unsigned char* out, std::size_t count);

} // namespace bg

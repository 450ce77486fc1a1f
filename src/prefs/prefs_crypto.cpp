// prefs_crypto.cpp -- the save's cipher and digests through OpenSSL's libcrypto.
#include "prefs/prefs_crypto.hpp"

#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "prefs/pref_value.hpp"

namespace bg {
namespace {

// Encrypts and decrypts the save with AES-256-CBC and makes the digests, key bytes and random
// bytes that go with it. Both cipher directions share runCipher, which takes one OpenSSL context
// through set-up, update and final and hands over output only when all three succeed. The text
// helpers step through UTF-8 with decodeUtf8, so invalid input turns into U+FFFD instead of
// stopping them. No state is kept between calls.
struct CipherFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherFree>;

const unsigned char* bytesOf(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

bool runCipher(bool encrypt, std::string_view input, std::string_view key, std::string_view iv,
               std::string& output, std::string& error) {
    output.clear();
    // OpenSSL gets bare pointers and reads 32 and 16 bytes from them, so a shorter view would be
    // read past its end.
    if (key.size() != 32 || iv.size() != 16) {
        error = "the cipher needs a 32-byte key and a 16-byte initialisation vector";
        return false;
    }
    // Padding adds 1 to 16 bytes, so even an empty text encrypts to one block and an empty input
    // cannot be a ciphertext.
    if (!encrypt && (input.empty() || input.size() % 16 != 0)) {
        error =
            "the data is not a whole number of cipher blocks (" + std::to_string(input.size()) + " bytes)";
        return false;
    }
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, bytesOf(key), bytesOf(iv),
                                  encrypt ? 1 : 0) != 1) {
        error = "the cipher could not be set up";
        return false;
    }
    // The spare block holds the padding: 16 bytes of text become 32 bytes of ciphertext.
    std::string buffer(input.size() + 16, '\0');
    auto* out = reinterpret_cast<unsigned char*>(buffer.data());
    int written = 0;
    int last = 0;
    if (EVP_CipherUpdate(ctx.get(), out, &written, bytesOf(input), static_cast<int>(input.size())) != 1) {
        error = "the cipher failed";
        return false;
    }
    // Final writes behind what update produced; when decrypting it also checks and strips the
    // padding. On failure output stays empty, as cleared above.
    if (EVP_CipherFinal_ex(ctx.get(), out + written, &last) != 1) {
        error = encrypt ? "the cipher failed" : "the padding is invalid: the wrong key or damaged data";
        return false;
    }
    buffer.resize(static_cast<std::size_t>(written + last));
    output = std::move(buffer);
    return true;
}

} // namespace

std::string asciiBytes(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = decodeUtf8(utf8, i);
        out += cp < 0x80 ? static_cast<char>(cp) : '?';
    }
    return out;
}

std::string sha1Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha1(), nullptr);
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 0xF];
    }
    return hex;
}

// "AB" with size 6 gives the bytes 41 00 42 00 01 01.
std::string GetRijKey(std::string_view text, std::size_t size) {
    std::string utf16;
    const auto unit = [&](unsigned u) {
        utf16 += static_cast<char>(u & 0xFF);
        utf16 += static_cast<char>(u >> 8);
    };
    for (std::size_t i = 0; i < text.size() && utf16.size() < size;) {
        const char32_t cp = decodeUtf8(text, i);
        if (cp < 0x10000) {
            unit(static_cast<unsigned>(cp));
        } else {
            // U+1F600 leaves 0xF600 after the subtraction, which gives the pair D83D DE00.
            unit(static_cast<unsigned>(0xD800 + ((cp - 0x10000) >> 10)));
            unit(static_cast<unsigned>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        }
    }
    // A surrogate pair adds four bytes at once and can overshoot: 14 + 4 = 18 is cut back to 16.
    if (utf16.size() > size) utf16.resize(size);
    utf16.resize(size, '\x01');
    return utf16;
}

bool EncryptStringToBytes(std::string_view plainText, std::string_view key, std::string_view iv,
                          std::string& cipherText, std::string& error) {
    return runCipher(true, plainText, key, iv, cipherText, error);
}

bool DecryptStringFromBytes(std::string_view cipherText, std::string_view key, std::string_view iv,
                            std::string& plainText, std::string& error) {
    return runCipher(false, cipherText, key, iv, plainText, error);
}

bool secureRandomBytes(unsigned char* out, std::size_t count) {
    return RAND_bytes(out, static_cast<int>(count)) == 1;
}

} // namespace bg

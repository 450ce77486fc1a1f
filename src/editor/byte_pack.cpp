// byte_pack.cpp -- LZ, CRC-32 and base64url for the share code.
#include "editor/byte_pack.hpp"

#include <array>

namespace bg::editor::pack {

namespace {

// These limits follow from the token format: seven bits hold 0 to 127, giving 1 to 128 literals or
// copies of 3 to 130 bytes, and one distance byte reaches 1 to 256 back. A copy costs two bytes,
// so three is the shortest that saves any.
constexpr std::size_t kMinMatch = 3, kMaxMatch = 130, kWindow = 256, kMaxLiterals = 128;

// A character's position is its six-bit value; valueOf is the inverse and must change with it.
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int valueOf(char ch) {
    if (ch >= 'A' && ch <= 'Z') return ch - 'A';
    if (ch >= 'a' && ch <= 'z') return ch - 'a' + 26;
    if (ch >= '0' && ch <= '9') return ch - '0' + 52;
    if (ch == '-') return 62;
    if (ch == '_') return 63;
    return -1;
}

} // namespace

// A token byte below 0x80 is a run of token + 1 literal bytes that follow it; from 0x80 up it is a copy of
// (token & 0x7F) + 3 bytes from distance (next byte) + 1 back.
std::string compress(const std::string& in) {
    std::string out;
    std::string literals;
    // Writes the pending literals in runs of at most 128, so 300 of them go out as 128, 128 and
    // 44. It has to run before a copy token is written, or the bytes would come out in the wrong
    // order.
    auto flush = [&] {
        std::size_t i = 0;
        while (i < literals.size()) {
            const std::size_t n = std::min(kMaxLiterals, literals.size() - i);
            out += char(n - 1);
            out.append(literals, i, n);
            i += n;
        }
        literals.clear();
    };
    std::size_t pos = 0;
    while (pos < in.size()) {
        std::size_t bestLen = 0, bestDist = 0;
        const std::size_t from = pos > kWindow ? pos - kWindow : 0;
        // Tries every start in the window, farthest first; a later one must be strictly longer to
        // win. For "aaaaa" the first byte is a literal, then a copy of 4 from distance 1 follows:
        // 00 61 81 00.
        for (std::size_t cand = from; cand < pos; ++cand) {
            std::size_t len = 0;
            // The copy may run into the bytes it makes (a run of one byte is a copy from one back).
            while (len < kMaxMatch && pos + len < in.size() && in[cand + len] == in[pos + len])
                ++len;
            if (len > bestLen) {
                bestLen = len;
                bestDist = pos - cand;
            }
        }
        if (bestLen >= kMinMatch) {
            flush();
            out += char(0x80 | (bestLen - kMinMatch));
            out += char(bestDist - 1);
            pos += bestLen;
        } else {
            literals += in[pos++];
        }
    }
    flush();
    return out;
}

bool decompress(const std::string& data, std::size_t maxOut, std::string& out) {
    out.clear();
    std::size_t i = 0;
    while (i < data.size()) {
        const auto token = static_cast<unsigned char>(data[i++]);
        if (token < 0x80) {
            const std::size_t n = std::size_t(token) + 1;
            // Comparing with the bytes that remain keeps the read inside the data. On false, the
            // output holds what was unpacked so far.
            if (n > data.size() - i || out.size() + n > maxOut) return false;
            out.append(data, i, n);
            i += n;
        } else {
            if (i >= data.size()) return false;
            const std::size_t len = std::size_t(token & 0x7F) + kMinMatch;
            const std::size_t dist = std::size_t(static_cast<unsigned char>(data[i++])) + 1;
            if (dist > out.size() || out.size() + len > maxOut) return false;
            const std::size_t start = out.size() - dist;
            // Byte by byte, since a copy longer than its distance reads bytes it has just written.
            for (std::size_t k = 0; k < len; ++k)
                out += out[start + k];
        }
    }
    return true;
}

std::uint32_t crc32(const std::string& bytes) {
    // Built on the first call: each entry is the remainder of one byte value, lowest bit first, so
    // the loop below takes a byte per step.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes)
        c = table[(c ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string toBase64Url(const std::string& bytes) {
    std::string out;
    std::uint32_t acc = 0;
    int bits = 0;
    for (char ch : bytes) {
        acc = (acc << 8) | static_cast<unsigned char>(ch);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += kAlphabet[(acc >> bits) & 63];
        }
        // Keeps just the bits not yet written, at most four, so the next shift cannot overflow.
        acc &= (1u << bits) - 1;
    }
    // The last bits are padded with zeros on the right and no "=" is added: the single byte FF
    // becomes "_w".
    if (bits > 0) out += kAlphabet[(acc << (6 - bits)) & 63];
    return out;
}

bool fromBase64Url(const std::string& text, std::string& out) {
    out.clear();
    if (text.size() % 4 == 1) return false; // six bits never make a byte
    std::uint32_t acc = 0;
    int bits = 0;
    for (char ch : text) {
        const int v = valueOf(ch);
        if (v < 0) return false;
        acc = (acc << 6) | std::uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += char((acc >> bits) & 0xFF);
        }
        acc &= (1u << bits) - 1;
    }
    // Leftover bits must be zero, so two texts cannot decode to the same bytes: "_w" is accepted
    // and "_x" refused. The output is already filled by then, so callers must check the result.
    return acc == 0; // the bits past the last byte
}

} // namespace bg::editor::pack

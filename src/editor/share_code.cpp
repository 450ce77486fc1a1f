// share_code.cpp -- the share code.
#include "editor/share_code.hpp"

#include "editor/draft_xml.hpp"

namespace bg::editor {

namespace {
const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string base64url(const std::string& bytes) {
    std::string out;
    unsigned acc = 0;
    int bits = 0;
    for (unsigned char c : bytes) {
        acc = (acc << 8) | c;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += kAlphabet[(acc >> bits) & 63];
        }
    }
    if (bits > 0) out += kAlphabet[(acc << (6 - bits)) & 63];
    return out;
}

bool unbase64url(const std::string& text, std::string& out) {
    unsigned acc = 0;
    int bits = 0;
    for (char ch : text) {
        int v = -1;
        for (int i = 0; i < 64; ++i)
            if (kAlphabet[i] == ch) v = i;
        if (v < 0) return false;
        acc = (acc << 6) | unsigned(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += char((acc >> bits) & 0xFF);
        }
    }
    return true;
}
} // namespace

std::string encodeShareCode(const LevelDraft& draft) {
    return base64url(std::string(1, char(kShareCodeVersion)) + toXml(draft));
}

CodeRead decodeShareCode(const std::string& text) {
    CodeRead r;
    if (text.empty()) {
        r.status = CodeRead::Status::Empty;
        r.message = "the code is empty";
        return r;
    }
    if (text.size() > kMaxShareCodeChars) {
        r.status = CodeRead::Status::TooLong;
        r.message = "the code is too long to be a level";
        return r;
    }
    std::string bytes;
    if (!unbase64url(text, bytes) || bytes.empty()) {
        r.message = "this is not a level code";
        return r;
    }
    if (static_cast<unsigned char>(bytes[0]) != kShareCodeVersion) {
        r.status = CodeRead::Status::Newer;
        r.message = "the code was made by a newer version of the game";
        return r;
    }
    auto read = fromXml(bytes.substr(1));
    if (!read.ok) {
        r.status = CodeRead::Status::BadLevel;
        r.message = "the code's level cannot be played: " + read.problems.front();
        return r;
    }
    r.status = CodeRead::Status::Ok;
    r.draft = read.draft;
    return r;
}

} // namespace bg::editor

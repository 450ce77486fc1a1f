// share_code_fuzzer.cpp -- a fuzzed level code read as the game reads a pasted code or a ?play= link: the
// reader, the live check, the level file written from the draft, and the level set up and shot once by the
// real game scene on the headless platform.
//
// The first byte says what the rest is: 0 the code's text as pasted; 1 a compressed stream, framed by the
// target with the right mark, version and checksum; 2 the draft's bytes, compressed and framed by the target.
// Mutations of a text code almost never pass its checksum, and 1 and 2 take the search past it.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "editor/byte_pack.hpp"
#include "editor/draft_check.hpp"
#include "editor/draft_xml.hpp"
#include "editor/share_code.hpp"
#include "level_game.hpp"

using namespace bg;

namespace {

std::string framed(const std::string& stream) {
    std::string f;
    f += char(0xB6);
    f += char(editor::kShareCodeVersion);
    f += stream;
    const std::uint32_t crc = editor::pack::crc32(f);
    for (int s = 24; s >= 0; s -= 8)
        f += char((crc >> s) & 0xFF);
    return editor::pack::toBase64Url(f);
}

// The level a code held, set up by the game scene: the queue filled and started in a puzzle level, a few
// frames, one shot and its landing.
void play(std::uint32_t h) {
    fuzz::LevelGame g(h);
    if (MainProject* mp = g.controller()) mp->treatHintsAsDismissed();
    g.frame();
    MainProject* mp = g.controller();
    if (!mp) return;
    // A level the check passed is a level the game reads.
    if (!mp->levelReadOk) std::abort();
    g.startPuzzle();
    g.shootOnce(h);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initialiseLevelFile("code");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 8192) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string code;
    switch (data[0]) {
    case 0:
        code = rest;
        break;
    case 1:
        code = framed(rest);
        break;
    case 2:
        code = framed(editor::pack::compress(rest));
        break;
    default:
        return 0;
    }
    const editor::CodeRead r = editor::decodeShareCode(code);
    if (!r.ok()) {
        if (r.message.empty()) std::abort(); // every refusal says why
        return 0;
    }
    // What the reader lets in passes the check, and its level file reads back as the same draft, whose own
    // code is read as the same level again.
    if (!editor::checkDraft(r.draft).empty()) std::abort();
    const std::string xml = editor::toXml(r.draft);
    const editor::XmlRead back = editor::fromXml(xml);
    if (!back.ok || editor::toXml(back.draft) != xml) std::abort();
    const editor::CodeRead again = editor::decodeShareCode(editor::encodeShareCode(r.draft));
    if (!again.ok() || editor::toXml(again.draft) != xml) std::abort();

    fuzz::writeLevelFile(xml);
    const std::uint32_t h = fuzz::hashOf(data, size);
    fuzz::playInput(1 + int(h % 52), h, [h] { play(h); });
    return 0;
}

// share_code.cpp -- the share code: the draft in bytes, compressed, framed by a mark, a version and a
// checksum, written in base64url; and the careful reader of a code from elsewhere.
#include "editor/share_code.hpp"

#include "editor/byte_pack.hpp"
#include "editor/draft_check.hpp"

namespace bg::editor {

namespace {

// The first byte of every code: a text that decodes to anything else is some other kind of code.
constexpr unsigned char kMark = 0xB6;
// The shortest length accepted: decodeShareCode() tests it before it reads the first two bytes or
// cuts off the last four.
constexpr std::size_t kFrameBytes = 2 + 4; // mark and version first, the CRC-32 last
// The largest draft in bytes, with room: type, two layers of cells, the stock, both deals, the settings, the
// note.
constexpr std::size_t kMaxPayloadBytes = 512;
// Stands in the count byte of a stock entry, so kMaxStockCount has to stay below it, or a real
// count would read as infinite.
constexpr unsigned char kInfinite = 0xFF;

// A kind as its palette number, 1 to 18; 0 for none.
unsigned char kindByte(const std::string& kind) {
    // The order of the palette is part of the code format: moving a kind would change the balls in
    // codes already shared, so new kinds belong at the end.
    const auto& p = paletteKinds();
    for (std::size_t i = 0; i < p.size(); ++i)
        if (p[i] == kind) return static_cast<unsigned char>(i + 1);
    // A kind outside the palette gives 0 as well: a cell then reads back as empty, while a deal or
    // the stock is refused by the reader.
    return 0;
}

// The version a draft needs: the first, unless it names a world beyond the first.
int versionOf(const LevelDraft& d) {
    // A world outside 1 to kWorlds also takes version 1, which has no world byte and reads back as
    // world 1.
    return d.world > 1 && d.world <= kWorlds ? 2 : 1;
}

// The bytes carry no tags or separators, so their order is the format and draftOf() must read them
// in the same one. Numbers beyond their limits are clamped or replaced here, because the reader
// refuses them.
std::string payloadOf(const LevelDraft& d) {
    std::string b;
    b += char(d.type);
    for (const auto* layer : {&d.balls, &d.holders})
        for (const auto& k : *layer)
            b += char(kindByte(k));
    // Writes a count and then that many kinds; kinds past kMaxDealKinds are left out.
    auto kindList = [&](const std::vector<std::string>& kinds) {
        const std::size_t n = std::min(kinds.size(), std::size_t(kMaxDealKinds));
        b += char(n);
        for (std::size_t i = 0; i < n; ++i)
            b += char(kindByte(kinds[i]));
    };
    if (d.type == LevelType::Arcade) {
        kindList(d.arcade.deal);
        const int score = std::max(0, std::min(d.arcade.scoresRequired, kMaxScoresRequired));
        // Three bytes, highest first: 70000 is 0x011170 and goes out as 01, 11, 70.
        b += char((score >> 16) & 0xFF);
        b += char((score >> 8) & 0xFF);
        b += char(score & 0xFF);
        const int rows = d.arcade.rowInterval;
        // An interval out of range is written as 0, which draftOf() turns into -1.
        b += char(rows >= 1 && rows <= kMaxRowInterval ? rows : 0);
        kindList(d.arcade.launcherDeal);
    } else {
        const std::size_t n = std::min(d.stock.size(), std::size_t(kMaxStockEntries));
        b += char(n);
        for (std::size_t i = 0; i < n; ++i) {
            b += char(kindByte(d.stock[i].kind));
            b += char(d.stock[i].infinite ? kInfinite
                                          : std::max(0, std::min(d.stock[i].count, kMaxStockCount)));
        }
    }
    // Cleaned before its length is taken, since draftOf() refuses a note that cleanNote() would
    // still change.
    const std::string note = cleanNote(d.note);
    b += char(note.size());
    b += note;
    // The world comes last, so all bytes before it are laid out alike in both versions.
    if (versionOf(d) >= 2) b += char(d.world);
    return b;
}

// Reads the payload back; false at the first byte that no draft writes.
class Reader {
  public:
    // Holds a reference, so the payload must live as long as the reader.
    explicit Reader(const std::string& b) : b_(b) {}
    bool byte(unsigned& v) {
        if (i_ >= b_.size()) return false;
        // The cast keeps bytes from 0x80 up positive where char is signed; 0xFF reads as 255 and
        // can match kInfinite.
        v = static_cast<unsigned char>(b_[i_++]);
        return true;
    }
    bool kind(std::string& k, bool noneAllowed) {
        unsigned v = 0;
        // The range is checked before the palette is indexed: 1 is its first kind, and 0 passes
        // only where an empty cell is allowed.
        if (!byte(v) || v > paletteKinds().size() || (v == 0 && !noneAllowed)) return false;
        k = v == 0 ? std::string() : paletteKinds()[v - 1];
        return true;
    }
    bool kinds(std::vector<std::string>& out, unsigned max) {
        unsigned n = 0;
        // The count is held to its limit before the list is resized.
        if (!byte(n) || n > max) return false;
        out.resize(n);
        for (auto& k : out)
            if (!kind(k, false)) return false;
        return true;
    }
    bool text(std::string& out, std::size_t max) {
        unsigned n = 0;
        // i_ is never past the end, so the subtraction cannot wrap; a length greater than the
        // bytes left is refused.
        if (!byte(n) || n > max || n > b_.size() - i_) return false;
        out = b_.substr(i_, n);
        i_ += n;
        return true;
    }
    bool atEnd() const { return i_ == b_.size(); }

  private:
    const std::string& b_;
    std::size_t i_ = 0;
};

// Fills d as it reads, so after false d may be half filled and must be dropped, as
// decodeShareCode() does.
bool draftOf(const std::string& payload, unsigned version, LevelDraft& d) {
    Reader r(payload);
    unsigned type = 0;
    if (!r.byte(type) || type > unsigned(LevelType::Arcade)) return false;
    d.type = LevelType(type);
    for (auto* layer : {&d.balls, &d.holders})
        for (auto& k : *layer)
            if (!r.kind(k, true)) return false;
    if (d.type == LevelType::Arcade) {
        if (!r.kinds(d.arcade.deal, kMaxDealKinds)) return false;
        unsigned s0 = 0, s1 = 0, s2 = 0, rows = 0;
        if (!r.byte(s0) || !r.byte(s1) || !r.byte(s2) || !r.byte(rows)) return false;
        d.arcade.scoresRequired = int((s0 << 16) | (s1 << 8) | s2);
        // Three bytes can hold up to 16777215, so the joined score still needs its own limit.
        if (d.arcade.scoresRequired > kMaxScoresRequired || rows > unsigned(kMaxRowInterval)) return false;
        d.arcade.rowInterval = rows == 0 ? -1 : int(rows);
        if (!r.kinds(d.arcade.launcherDeal, kMaxDealKinds)) return false;
    } else {
        unsigned n = 0;
        if (!r.byte(n) || n > unsigned(kMaxStockEntries)) return false;
        d.stock.resize(n);
        for (auto& s : d.stock) {
            unsigned count = 0;
            if (!r.kind(s.kind, false) || !r.byte(count)) return false;
            // Tested before the range, which would otherwise refuse 0xFF as too large a count.
            if (count == kInfinite) {
                s.infinite = true;
                s.count = 0;
            } else if (count <= unsigned(kMaxStockCount)) {
                s.count = int(count);
            } else {
                return false;
            }
        }
    }
    if (!r.text(d.note, kMaxNoteBytes) || cleanNote(d.note) != d.note) return false;
    d.world = 1;
    if (version >= 2) {
        unsigned world = 0;
        if (!r.byte(world) || world < 1 || world > unsigned(kWorlds)) return false;
        d.world = int(world);
    }
    // Bytes left over mean the payload is not what payloadOf() writes, so they refuse the code
    // too.
    return r.atEnd();
}

bool isSpace(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
}

CodeRead refuse(CodeRead::Status status, std::string message) {
    CodeRead r;
    r.status = status;
    r.message = std::move(message);
    return r;
}

} // namespace

// The draft is not checked here: one that cannot be played still gets a code, and
// decodeShareCode() refuses it as BadLevel.
std::string encodeShareCode(const LevelDraft& draft) {
    std::string framed;
    framed += char(kMark);
    framed += char(versionOf(draft));
    framed += pack::compress(payloadOf(draft));
    // Taken over the mark, the version and the compressed payload, before its own bytes are added;
    // the reader sums the same stretch.
    const std::uint32_t crc = pack::crc32(framed);
    for (int shift = 24; shift >= 0; shift -= 8)
        framed += char((crc >> shift) & 0xFF);
    return pack::toBase64Url(framed);
}

// The tests run from the outside in: text length, link, characters, mark, checksum, version,
// payload, and last the rules of play. Each has its own message, so moving one changes what the
// player is told.
CodeRead decodeShareCode(const std::string& text) {
    using S = CodeRead::Status;
    if (text.size() > kMaxShareTextChars)
        return refuse(S::TooLong, "This text is far too long to be a level code.");
    // A link: the code is its play= value.
    std::string code = text;
    const auto at = code.find("play=");
    if (at != std::string::npos) {
        // Skips the five characters of "play=" and stops at the next & or #: "play=ABC&x=1" leaves
        // "ABC".
        code = code.substr(at + 5);
        const auto end = code.find_first_of("&#");
        if (end != std::string::npos) code.resize(end);
    }
    std::string clean;
    // Spaces and line breaks are dropped, so a code wrapped over several lines still reads.
    for (char ch : code)
        if (!isSpace(ch)) clean += ch;
    if (clean.empty()) return refuse(S::Empty, "There is no code to read: paste a level code first.");
    if (clean.size() > kMaxShareCodeChars)
        return refuse(S::TooLong, "This code is too long to be a level code.");
    std::string bytes;
    if (!pack::fromBase64Url(clean, bytes))
        return refuse(S::NotACode, "This is not a level code: it has characters or a length no code has.");
    // The length is tested first, so an empty result is not indexed. A changed first byte ends
    // here as foreign, before the checksum is looked at.
    if (bytes.size() < kFrameBytes || static_cast<unsigned char>(bytes[0]) != kMark)
        return refuse(S::Foreign, "This is not a Bubble Grove level code.");
    // The frame (mark, version, ..., CRC-32 of all before it) is the same in every version, so a damaged
    // version byte reads as damage, not as a newer game.
    const std::string framed = bytes.substr(0, bytes.size() - 4);
    std::uint32_t stored = 0;
    // Puts the four bytes together highest first, the order in which encodeShareCode() writes
    // them.
    for (std::size_t i = bytes.size() - 4; i < bytes.size(); ++i)
        stored = (stored << 8) | static_cast<unsigned char>(bytes[i]);
    if (pack::crc32(framed) != stored)
        return refuse(S::Damaged, "This code is damaged: a character was changed, lost or added on the way.");
    const unsigned version = static_cast<unsigned char>(bytes[1]);
    if (version > unsigned(kShareCodeVersion))
        return refuse(S::Newer, "This level was made with a newer version of the game (code version " +
                                    std::to_string(version) + "): update the game to play it.");
    if (version < 1) return refuse(S::Foreign, "This is not a Bubble Grove level code.");
    std::string payload;
    LevelDraft d;
    // Leaves out the mark and the version; draftOf() runs only once the payload has been unpacked.
    if (!pack::decompress(framed.substr(2), kMaxPayloadBytes, payload) || !draftOf(payload, version, d))
        return refuse(S::Damaged, "This code does not hold a level the game can read.");
    // Bytes that read well can still describe a level that breaks the draft rules, so it goes
    // through checkDraft() as well; the first problem becomes the message.
    const auto problems = checkDraft(d);
    if (!problems.empty())
        return refuse(S::BadLevel, "This level cannot be played: " + problems.front().text + ".");
    CodeRead r;
    r.status = S::Ok;
    r.draft = std::move(d);
    return r;
}

} // namespace bg::editor

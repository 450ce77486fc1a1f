// level_document.cpp -- the level file's reader limits and the document checks the game and the tools share.
#include "play/level_document.hpp"

#include <filesystem>
#include <fstream>
#include <map>
#include <utility>

#include "board/lattice.hpp"
#include "board/level_type.hpp"
#include "play/level_xml.hpp"

namespace bg::level_xml {

// Reads a level file within a size limit and checks the parsed document against what play needs.
// The two steps are separate: the caller reads the bytes, parses them, then hands the document to
// the checker, which builds nothing and only gathers problem texts. The checker walks the elements
// twice, first for the level type, then for each element's own rules.
ReadResult readLevelBytes(const std::string& path, std::string& text, std::string& problem) {
    namespace fs = std::filesystem;
    text.clear();
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec); // follows links: a link to a level is a level
    if (ec || !fs::exists(st)) return ReadResult::Missing;
    // A device, a pipe or a folder is never a level, and reading one may never end (or never begin).
    if (!fs::is_regular_file(st)) {
        problem = "the level file is not a regular file";
        return ReadResult::Refused;
    }
    const auto tooLarge = [&] {
        problem = "the level file is larger than " + std::to_string(kMaxLevelFileBytes / 1024) + " KiB";
        return ReadResult::Refused;
    };
    // A size already over the limit is refused before anything is read; when the size cannot be
    // had, the bounded read below decides alone.
    const auto size = fs::file_size(path, ec);
    if (!ec && size > kMaxLevelFileBytes) return tooLarge();
    std::ifstream in(path, std::ios::binary);
    if (!in) return ReadResult::Missing;
    // Read up to one byte past the limit, whatever the size said: the file may grow while it is read.
    text.resize(kMaxLevelFileBytes + 1);
    in.read(text.data(), std::streamsize(text.size()));
    // A file shorter than the buffer ends the read early, which is the normal case: the text is
    // cut to the bytes that arrived, so a file of 5000 bytes leaves 5000.
    text.resize(std::size_t(in.gcount()));
    if (text.size() > kMaxLevelFileBytes) {
        text.clear();
        return tooLarge();
    }
    return ReadResult::Ok;
}

std::vector<std::string> checkDocument(const pugi::xml_document& doc,
                                       const std::function<bool(const std::string&)>& isBallKind) {
    std::vector<std::string> problems;
    // The level type first: what the launcher deals from depends on it.
    LevelType levelType = LevelType::Other;
    // A pass of its own, because a <shootPicks> may stand before the <config> that says how to
    // judge it. With several <config> elements the last one decides, as in the game's reader.
    eachElement(doc, [&](const pugi::xml_node& n) {
        if (std::string(n.name()) == "config") levelType = levelTypeOf(n.attribute("levleType").value());
    });
    const bool arcade = levelType == LevelType::Arcade;

    int index = 0;
    bool sawType = false;
    std::map<std::pair<int, int>, int> ballCells, holderCells; // cell -> element number
    // The index counts every element from 1, the root and unknown names included, so the number in
    // a message is the element's place in document order.
    eachElement(doc, [&](const pugi::xml_node& n) {
        ++index;
        const std::string name = n.name();
        auto where = [&](const char* attr) {
            return "element <" + name + "> (element " + std::to_string(index) + "), attribute \"" + attr +
                   "\"";
        };
        bool bad = false; // one problem an element: the first
        auto report = [&](std::string text) {
            if (!bad) problems.push_back(std::move(text));
            bad = true;
        };
        // Reports a missing or malformed number and returns false, so that the caller stops before
        // using `out`.
        auto needInt = [&](const char* attr, int& out) {
            auto a = n.attribute(attr);
            if (!a) {
                report(where(attr) + " is missing");
                return false;
            }
            if (!parseInt(a.value(), out)) {
                report(where(attr) + " is not an integer: \"" + std::string(a.value()) + "\"");
                return false;
            }
            return true;
        };
        // A kind the board, the launcher or the stock shows: a ball sprite, never "" nor the empty slot.
        auto needKind = [&](const char* attr, const std::string& kind) {
            if (kind.empty())
                report(where(attr) + " names an empty kind");
            else if (!isBallKind(kind))
                report(where(attr) + ": the sprite collection has no " + kind);
            return !bad;
        };
        // Checks a separated list of kinds. Where empty entries are dealt, "a,,b" is a problem,
        // because the draw could pick the empty middle piece; otherwise empty pieces are skipped,
        // but every kind that is named must still have a sprite. It stops at the first kind that
        // fails.
        auto needDeal = [&](const char* attr, char sep, bool emptyEntriesDealt) {
            bool anyKind = false;
            for (auto& k : split(n.attribute(attr).value(), sep)) {
                if (k.empty()) {
                    if (emptyEntriesDealt) report(where(attr) + " deals an empty kind (an empty entry)");
                    continue;
                }
                anyKind = true;
                if (!needKind(attr, k)) return;
            }
            if (!anyKind && emptyEntriesDealt) report(where(attr) + " names no kind");
        };
        if (name == "ball" || name == "holder") {
            if (!n.attribute("type")) {
                report(where("type") + " is missing");
                return;
            }
            int x = 0, y = 0;
            if (!needInt("xPos", x) || !needInt("yPos", y)) return;
            // The row is checked before the column, since the width that limits xPos is asked of
            // the lattice for this very row.
            if (y < 1 || y > 1000) {
                report(where("yPos") + " is outside the board: " + std::to_string(y));
                return;
            }
            if (x < 1 || x > lattice::rowCells(y)) {
                report(where("xPos") + " is outside row " + std::to_string(y) + ": " + std::to_string(x));
                return;
            }
            if (!needKind("type", n.attribute("type").value())) return;
            // Balls and holders are kept apart: a ball may lie in a holder's cell, but two of the
            // same sort may not share one.
            auto& cells = name == "ball" ? ballCells : holderCells;
            // emplace keeps the first entry, so a third ball in a cell is also reported against
            // the first one's number.
            auto [it, fresh] = cells.emplace(std::make_pair(x, y), index);
            if (!fresh)
                report(where("xPos") + ": two " + name + "s in one cell (" + std::to_string(x) + ", " +
                       std::to_string(y) + "), with element " + std::to_string(it->second));
        } else if (name == "config") {
            auto type = n.attribute("levleType");
            if (!type) {
                report(where("levleType") + " is missing");
                return;
            }
            const std::string t = type.value();
            const LevelType named = levelTypeOf(t);
            // Returning here leaves sawType false, so a document whose only <config> has an
            // unknown type gets this problem and the closing one as well. The element's own
            // problem comes first in the list.
            if (named == LevelType::Other) {
                report(where("levleType") + " is not a level type: \"" + t + "\"");
                return;
            }
            sawType = true;
            if (named == LevelType::Arcade) {
                if (!n.attribute("useBalls")) {
                    report(where("useBalls") + " is missing");
                    return;
                }
                int v = 0;
                // Only whether the numbers parse matters here; `v` is overwritten and dropped.
                if (!needInt("scoresRequired", v) || !needInt("shootsIntervalRowsPopup", v)) return;
                needDeal("useBalls", ',', true);
            }
        } else if (name == "shootPicks") {
            // Only an arcade launcher deals from it; a puzzle level's is never dealt.
            needDeal("types", '|', arcade);
        } else if (name == "inventarBall") {
            if (!n.attribute("type"))
                report(where("type") + " is missing");
            else if (!n.attribute("ammount"))
                report(where("ammount") + " is missing");
            else
                needKind("type", n.attribute("type").value());
        }
    });
    // Known only after the whole walk, so it comes last in the list.
    if (!sawType) problems.push_back("no <config> element with a \"levleType\"");
    return problems;
}

} // namespace bg::level_xml

// draft_xml.cpp -- the draft written as the game's level file, and a level file read into a draft.
#include "editor/draft_xml.hpp"

#include <pugixml.hpp>

#include "play/level_document.hpp"
#include "play/level_xml.hpp"

namespace bg::editor {

namespace {

using level_xml::eachElement;
using level_xml::parseInt;
using level_xml::split;

// Puts the separator between entries only, so ball1 and ball2 with ',' give "ball1,ball2" and an
// empty list gives "". fromXml takes the text apart again with split on the same character.
std::string joined(const std::vector<std::string>& kinds, char sep) {
    std::string out;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (i) out += sep;
        out += kinds[i];
    }
    return out;
}

// Walks the cells in index order, so index 9, the first cell of row 2, is written with xPos 1 and
// yPos 2. elementPlaces in draft_check.cpp counts the cells in this same order.
void cellLines(std::string& out, const char* element, const std::array<std::string, kCells>& layer) {
    for (int i = 0; i < kCells; ++i) {
        const auto& kind = layer[std::size_t(i)];
        if (kind.empty()) continue;
        const Cell c = cellOfIndex(i);
        out += "  <" + std::string(element) + " type=\"" + kind + "\" xPos=\"" + std::to_string(c.x) +
               "\" yPos=\"" + std::to_string(c.y) + "\"/>\n";
    }
}

} // namespace

// checkDraft relies on the order of the elements: it turns the checker's element number back into
// a place through elementPlaces. In a puzzle draft with one ball and one stock entry the ball is
// element 3, after level and config, and the stock entry is element 4. An element added or moved
// here needs the same change there.
std::string toXml(const LevelDraft& d) {
    // Every value written is a palette kind or a number, and the note is cleaned of what ends a comment:
    // nothing here needs escaping.
    std::string out = "<level>\n";
    // Cleaned here as well because DraftEditor::replace and the constructor take a draft as it is,
    // without the cleaning setNote does.
    const std::string note = cleanNote(d.note);
    if (!note.empty()) out += "  <!-- " + note + " -->\n";
    // levleType, like ammount below, is spelled the same way in fromXml; a change on one side
    // alone would break the round trip.
    out += "  <config levleType=\"" + std::string(levelTypeName(d.type)) + "\"";
    if (d.type == LevelType::Arcade)
        out += " useBalls=\"" + joined(d.arcade.deal, ',') + "\" scoresRequired=\"" +
               std::to_string(d.arcade.scoresRequired) + "\" shootsIntervalRowsPopup=\"" +
               std::to_string(d.arcade.rowInterval) + "\"";
    out += "/>\n";
    // Written after the config because fromXml drops picks that stand before an arcade config.
    if (d.type == LevelType::Arcade && !d.arcade.launcherDeal.empty())
        out += "  <shootPicks types=\"" + joined(d.arcade.launcherDeal, '|') + "\"/>\n";
    cellLines(out, "ball", d.balls);
    cellLines(out, "holder", d.holders);
    // An arcade draft can still carry a stock, since setType changes nothing but the type. It is
    // left out because fromXml refuses an arcade level that has one.
    if (d.type != LevelType::Arcade)
        for (const auto& s : d.stock)
            out += "  <inventarBall type=\"" + s.kind + "\" ammount=\"" +
                   (s.infinite ? std::string("infinite") : std::to_string(s.count)) + "\"/>\n";
    out += "</level>\n";
    return out;
}

// The size, the XML and the game's own checks each end the read when they fail. After them the
// draft is filled and the editor's limits are gathered, so one read can report several problems.
// The draft may be partly filled when ok is false, so look at ok before using it.
XmlRead fromXml(const std::string& xml) {
    XmlRead r;
    auto& p = r.problems;
    if (xml.size() > level_xml::kMaxLevelFileBytes) {
        p.push_back("the document is larger than a level file may be");
        return r;
    }
    pugi::xml_document doc;
    // pugixml drops comments by default; without parse_comments the note would be lost.
    const auto parsed = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_comments);
    if (!parsed) {
        p.push_back(std::string("not a readable level file: ") + parsed.description());
        return r;
    }
    // What the game refuses, the editor refuses too, in the game's own words.
    for (auto& problem : level_xml::checkDocument(doc, [](const std::string& k) { return isPaletteKind(k); }))
        p.push_back(problem);
    // Nothing has been put in the draft yet: a document the game refuses comes back with the
    // default one.
    if (!p.empty()) return r;

    LevelDraft& d = r.draft;
    int configs = 0;
    bool configSeen = false, noteSeen = false;
    std::vector<std::string> lastPicks;
    bool picksAfterConfig = false;
    // The note: the document's first comment.
    for (pugi::xml_node n = doc.first_child(); n && !noteSeen;) {
        if (n.type() == pugi::node_comment) {
            d.note = cleanNote(n.value());
            noteSeen = true;
            break;
        }
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        // Climbs from a node with nothing after it to the nearest ancestor that has a next
        // sibling. Above the document the parent is null, which ends the search when there is no
        // comment.
        while (n && !n.next_sibling())
            n = n.parent();
        if (n) n = n.next_sibling();
    }
    eachElement(doc, [&](const pugi::xml_node& n) {
        const std::string name = n.name();
        if (name == "config") {
            ++configs;
            configSeen = true;
            const LevelType named = levelTypeOf(n.attribute("levleType").value());
            // A draft never holds Other, so an unknown name leaves the type as it was, Puzzle1 at
            // the start.
            if (named != LevelType::Other) d.type = named;
            if (d.type == LevelType::Arcade) {
                d.arcade.deal = split(n.attribute("useBalls").value(), ',');
                parseInt(n.attribute("scoresRequired").value(), d.arcade.scoresRequired);
                parseInt(n.attribute("shootsIntervalRowsPopup").value(), d.arcade.rowInterval);
                // Picks read before this config are forgotten; only a later shootPicks sets the
                // flag again, and the last one wins.
                picksAfterConfig = false;
                lastPicks.clear();
            }
        } else if (name == "ball" || name == "holder") {
            int x = 0, y = 0;
            parseInt(n.attribute("xPos").value(), x);
            parseInt(n.attribute("yPos").value(), y);
            const Cell c{x, y};
            // Must come before the write below: cellIndex gives -1 off the lattice, which as an
            // array index would lie far outside the layer. The return leaves this element only,
            // and the walk goes on to the next.
            if (!onLattice(c)) {
                p.push_back("the " + name + " at (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") lies below row " + std::to_string(kRows) + ", deeper than a level may draw");
                return;
            }
            (name == "ball" ? d.balls : d.holders)[std::size_t(cellIndex(c))] = n.attribute("type").value();
        } else if (name == "shootPicks") {
            // Only what stands after the arcade config reaches the launcher.
            lastPicks = split(n.attribute("types").value(), '|');
            picksAfterConfig = configSeen;
        } else if (name == "inventarBall") {
            StockEntry s;
            s.kind = n.attribute("type").value();
            const std::string amount = n.attribute("ammount").value();
            if (amount == "infinite") {
                s.infinite = true;
                s.count = 0;
            } else if (!parseInt(amount.c_str(), s.count) || s.count < 0 || s.count > kMaxStockCount) {
                p.push_back("the stock count of " + s.kind + " is not a count from 0 to " +
                            std::to_string(kMaxStockCount) + " nor \"infinite\": \"" + amount + "\"");
                return;
            }
            d.stock.push_back(s);
        }
    });
    if (configs > 1) p.push_back("the document has more than one <config>");
    if (d.stock.size() > std::size_t(kMaxStockEntries))
        p.push_back("the stock has more than the book's ten buttons");
    if (d.type == LevelType::Arcade) {
        if (picksAfterConfig) {
            // An empty entry is dealt as nothing; the game's checker lets it by in a puzzle level only.
            d.arcade.launcherDeal = lastPicks;
        }
        if (d.arcade.deal.size() > std::size_t(kMaxDealKinds) ||
            d.arcade.launcherDeal.size() > std::size_t(kMaxDealKinds))
            p.push_back("the deal names more kinds than the palette has");
        if (d.arcade.scoresRequired < 0 || d.arcade.scoresRequired > kMaxScoresRequired)
            p.push_back("the score target is not from 0 to " + std::to_string(kMaxScoresRequired));
        if (d.arcade.rowInterval != -1 &&
            (d.arcade.rowInterval < 1 || d.arcade.rowInterval > kMaxRowInterval))
            p.push_back("the shots between new rows are not from 1 to " + std::to_string(kMaxRowInterval) +
                        " nor -1 (never)");
        // toXml writes no stock for an arcade level, so accepting one here would lose it on the
        // next save.
        if (!d.stock.empty()) p.push_back("an arcade level has no book to offer a stock in");
    }
    r.ok = p.empty();
    return r;
}

} // namespace bg::editor

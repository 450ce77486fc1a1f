// draft_check.cpp -- the live check of a draft.
#include "editor/draft_check.hpp"

#include <pugixml.hpp>

#include "editor/draft_xml.hpp"
#include "play/level_document.hpp"

namespace bg::editor {

std::vector<DraftProblem> checkDraft(const LevelDraft& draft) {
    std::vector<DraftProblem> out;
    const std::string xml = toXml(draft);
    pugi::xml_document doc;
    doc.load_buffer(xml.data(), xml.size());
    for (auto& p : level_xml::checkDocument(doc, [](const std::string& k) { return isPaletteKind(k); })) {
        DraftProblem d;
        d.text = p;
        out.push_back(d);
    }
    return out;
}

} // namespace bg::editor

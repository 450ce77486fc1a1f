// pref_value.cpp -- the texts of saved-progress values: numbers, default texts, the signature text, UTF-8.
#include "prefs/pref_value.hpp"

#include <iomanip>
#include <locale>
#include <sstream>

namespace bg {

std::string_view kindName(const PrefValue& v) {
    // The numbers are positions in PrefValue's variant, so reordering or inserting alternatives
    // there means renumbering here.
    switch (v.data.index()) {
    case 0:
        return "int";
    case 1:
        return "double";
    case 2:
        return "string";
    case 3:
        return "bool";
    case 4:
        return "list";
    default:
        return "object";
    }
}

std::string formatNumber(double v) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // Fifteen digits can round a value: 0.1 + 0.2 gives "0.3" and is read back as 0.3. The text of
    // the value read back is the same again, which keeps the signature valid after a reload.
    out << std::setprecision(15) << v; // default float field: the "%g" conversion
    return out.str();
}

std::string defaultText(const PrefValue& v, bool quoteStrings) {
    struct Visitor {
        bool quote;
        std::string operator()(std::int32_t i) const { return std::to_string(i); }
        std::string operator()(double d) const { return formatNumber(d); }
        std::string operator()(const std::string& s) const { return quote ? '"' + s + '"' : s; }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(const PrefRawJson& r) const { return r.text; }
        // The elements go through the same visitor, so the quote choice reaches them too: 1, 0.5,
        // "a", true gives [1, 0.5, a, True], or [1, 0.5, "a", True] when quoting.
        std::string operator()(const PrefList& list) const {
            std::string out = "[";
            for (std::size_t i = 0; i < list.size(); ++i) {
                if (i) out += ", ";
                out += std::visit(Visitor{quote}, list[i].data);
            }
            return out + "]";
        }
    };
    return std::visit(Visitor{quoteStrings}, v.data);
}

std::string signatureText(const PrefTable& table, std::string_view keyText) {
    std::string text(keyText);
    for (const auto& [key, value] : table) {
        // The signature cannot cover itself. Skipping it also lets Save sign a table that still
        // holds the previous signature. With keyText "K", a = 1 and b = true hash as "Ka1bTrueK".
        if (key == PREFS_SIGNATURE_KEY) continue;
        text += key;
        text += defaultText(value);
    }
    text += keyText;
    return text;
}

} // namespace bg

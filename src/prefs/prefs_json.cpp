// prefs_json.cpp -- writes the save's JSON text byte for byte and reads it back through nlohmann/json.
#include "prefs/prefs_json.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

namespace bg {
namespace {

using nlohmann::json;

void appendHex4(std::string& out, unsigned v) {
    static const char digits[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += digits[(v >> shift) & 0xF];
}

void appendValue(std::string& out, const PrefValue& v) {
    struct Visitor {
        std::string& out;
        void operator()(std::int32_t i) const { out += std::to_string(i); }
        void operator()(double d) const { out += jsonNumberText(d); }
        void operator()(const std::string& s) const { appendJsonString(out, s); }
        void operator()(bool b) const { out += b ? "true" : "false"; }
        // Goes out without escaping, so the text must already be valid JSON, as kept() makes it.
        void operator()(const PrefRawJson& r) const { out += r.text; }
        void operator()(const PrefList& list) const {
            out += '[';
            for (std::size_t i = 0; i < list.size(); ++i) {
                if (i) out += ',';
                // Passing the visitor itself lets nested lists append to the same string.
                std::visit(*this, list[i].data);
            }
            out += ']';
        }
    };
    std::visit(Visitor{out}, v.data);
}

// Builds the parsed document without exceptions, so that a bad save is reported and never thrown, and
// refuses deep nesting, which nothing of ours writes and which would only cost stack further on.
class DomBuilder {
  public:
    // Counts the objects and arrays open at once: the 64th still opens, the 65th ends the parse.
    static constexpr std::size_t kMaxDepth = 64;
    json root;
    std::string error;

    bool null() { return value(json(nullptr)); }
    bool boolean(bool v) { return value(json(v)); }
    bool number_integer(json::number_integer_t v) { return value(json(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return value(json(v)); }
    bool number_float(json::number_float_t v, const json::string_t&) { return value(json(v)); }
    bool string(json::string_t& v) { return value(json(std::move(v))); }
    bool binary(json::binary_t&) { return fail("binary values are not JSON text"); }
    bool start_object(std::size_t) { return open(json::object()); }
    bool key(json::string_t& k) {
        // Makes the member as null and remembers its place for the value that follows. A repeated
        // key finds the same member, so its last value wins. The pointer holds because adding
        // members to an object does not move the others.
        member_ = &(*stack_.back())[k];
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool end_array() { return close(); }
    // The parser's own message quotes the text around the fault, which is the player's decrypted save:
    // only the kind of fault and where it is are told.
    bool parse_error(std::size_t position, const std::string&, const json::exception& ex) {
        std::string kind = ex.what();
        const auto prefixEnd = kind.find("] ");
        // Strips the library's tag, such as "[json.exception.parse_error.101] ", from the front of
        // the message.
        if (kind.rfind("[json.exception.", 0) == 0 && prefixEnd != std::string::npos)
            kind.erase(0, prefixEnd + 2);
        // Both markers come just before quoted input: "number overflow parsing '1e999'" is cut to
        // "number overflow".
        for (const char* quoting : {"; last read:", " parsing '"})
            if (const auto at = kind.find(quoting); at != std::string::npos) kind.erase(at);
        return fail("the JSON text is not valid at byte " + std::to_string(position) + ": " + kind);
    }

  private:
    // The open objects and arrays, outermost first, pointing into root. An array's push_back may
    // move its elements, but only the innermost container grows, and none of its own elements is
    // on the stack then.
    std::vector<json*> stack_;
    json* member_ = nullptr;

    bool fail(std::string text) {
        error = std::move(text);
        return false;
    }
    // Puts v where the document stands and tells where it went.
    json* place(json v) {
        // An empty stack means the outermost value, which becomes the document itself.
        if (stack_.empty()) {
            root = std::move(v);
            return &root;
        }
        json& top = *stack_.back();
        if (top.is_array()) {
            top.push_back(std::move(v));
            return &top.back();
        }
        *member_ = std::move(v);
        return member_;
    }
    bool value(json v) {
        place(std::move(v));
        return true;
    }
    bool open(json v) {
        // Returning false makes the parser stop at once, and readJson then reports the text in
        // error.
        if (stack_.size() >= kMaxDepth) return fail("the JSON text is nested too deeply");
        // The value is placed first, so the stack holds the address of the stored container and
        // later members land in the document. A nested object may then reuse member_, since its
        // parent no longer needs it.
        stack_.push_back(place(std::move(v)));
        return true;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }
};

bool fitsInt32(const json& v) {
    // Unsigned must be tested first, because is_number_integer is also true for unsigned values.
    // Read as signed, 18446744073709551615 would become -1 and seem to fit.
    if (v.is_number_unsigned()) return v.get<json::number_unsigned_t>() <= 2147483647u;
    if (v.is_number_integer()) {
        const auto i = v.get<json::number_integer_t>();
        return i >= -2147483648LL && i <= 2147483647LL;
    }
    return false;
}

PrefRawJson kept(const json& v) {
    // -1 gives compact text and true escapes everything outside ASCII. The replace handler
    // substitutes invalid UTF-8, where the default one would throw.
    return {v.dump(-1, ' ', true, json::error_handler_t::replace)};
}

PrefValue listElement(const json& v) {
    if (fitsInt32(v)) return PrefValue(static_cast<std::int32_t>(v.get<json::number_integer_t>()));
    // Integers beyond 32 bits come here too: 3000000000 in a list becomes a 64-bit number and is
    // written back as 3000000000.0.
    if (v.is_number()) {
        const double d = v.get<double>();
        if (std::isfinite(d)) return PrefValue(d);
        return PrefValue(PrefRawJson{"null"}); // JSON has no text for an overflowed number
    }
    if (v.is_boolean()) return PrefValue(v.get<bool>());
    if (v.is_string()) return PrefValue(v.get<std::string>());
    // What is left is null, an object or an inner array; the last stays one JSON text and does not
    // become a nested PrefList.
    return PrefValue(kept(v));
}

} // namespace

void appendJsonString(std::string& out, std::string_view utf8) {
    out += '"';
    for (std::size_t i = 0; i < utf8.size();) {
        // decodeUtf8 moves i past the code point, which is why the loop has no step of its own and
        // each case can simply continue.
        const char32_t cp = decodeUtf8(utf8, i);
        switch (cp) {
        case '\b':
            out += "\\b";
            continue;
        case '\t':
            out += "\\t";
            continue;
        case '\n':
            out += "\\n";
            continue;
        case '\f':
            out += "\\f";
            continue;
        case '\r':
            out += "\\r";
            continue;
        case '"':
            out += "\\\"";
            continue;
        case '\\':
            out += "\\\\";
            continue;
        default:
            break;
        }
        if (cp >= 32 && cp <= 126) {
            out += static_cast<char>(cp);
        } else if (cp < 0x10000) {
            appendHex4(out, static_cast<unsigned>(cp));
        } else {
            // The 20 bits left are split in two halves: U+1F600 leaves 0xF600, whose upper part
            // 0x3D gives d83d and lower part 0x200 gives de00.
            const char32_t rest = cp - 0x10000;
            appendHex4(out, static_cast<unsigned>(0xD800 + (rest >> 10)));
            appendHex4(out, static_cast<unsigned>(0xDC00 + (rest & 0x3FF)));
        }
    }
    out += '"';
}

std::string jsonNumberText(double v) {
    // Nothing stores a non-finite number (the setters refuse them); should one slip in, the file still
    // parses.
    if (!std::isfinite(v)) return "null";
    std::string text = formatNumber(v);
    // Without the ".0", a 2 stored as a 64-bit number would come back as a 32-bit integer. "1e+20"
    // already reads as a number with an exponent and stays as it is.
    if (text.find_first_of(".eE") == std::string::npos) text += ".0";
    return text;
}

std::string writeJson(const PrefTable& table) {
    std::string out = "{";
    bool first = true;
    // The map's order makes equal tables give equal text, which Save relies on when it writes the
    // table it has read back and compares the two.
    for (const auto& [key, value] : table) {
        if (!first) out += ',';
        first = false;
        appendJsonString(out, key);
        out += ':';
        appendValue(out, value);
    }
    out += '}';
    return out;
}

JsonReadResult readJson(std::string_view text, PrefTable& table, std::string& error) {
    // Cleared before parsing, so a failed read leaves an empty table and not the caller's old
    // entries.
    table.clear();
    DomBuilder builder;
    if (!json::sax_parse(text, &builder)) {
        // The builder's own reason is preferred; the general text stands in when it left none.
        error = builder.error.empty() ? "the JSON text is not valid" : builder.error;
        return JsonReadResult::Invalid;
    }
    const json& root = builder.root;
    if (!root.is_object()) {
        // "[1]" is reported as "a JSON array of 3 bytes, not an object".
        error = "a JSON " + std::string(root.type_name()) + " of " + std::to_string(text.size()) +
                " bytes, not an object";
        return JsonReadResult::NotObject;
    }
    for (const auto& [key, v] : root.items()) {
        // Comes before the test for floats, so 2 stays an integer while 2.0 becomes a 64-bit
        // number. Unlike in a list, 3000000000 matches no branch here and its key is left out.
        if (fitsInt32(v)) {
            table[key] = PrefValue(static_cast<std::int32_t>(v.get<json::number_integer_t>()));
        } else if (v.is_number_float()) {
            const double d = v.get<double>();
            if (std::isfinite(d)) table[key] = PrefValue(d);
        } else if (v.is_string()) {
            table[key] = PrefValue(v.get<std::string>());
        } else if (v.is_boolean()) {
            table[key] = PrefValue(v.get<bool>());
        } else if (v.is_array()) {
            PrefList list;
            list.reserve(v.size());
            for (const json& e : v)
                list.push_back(listElement(e));
            table[key] = PrefValue(std::move(list));
        } else if (v.is_object()) {
            // The object is not taken apart: its text is written back and signed as one piece.
            table[key] = PrefValue(kept(v));
        }
        // null and integers beyond 32 bits are left out, as the reading rules say
    }
    return JsonReadResult::Ok;
}

} // namespace bg

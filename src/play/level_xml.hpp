// level_xml.hpp -- the small readers that the game's level reader and the level tools share, so a tool
// never accepts or refuses a file differently from the game.
#pragma once

#include <charconv>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace bg::level_xml {

// The pieces of `text` between the separators (an empty text is one empty piece).
inline std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

// A decimal 32-bit signed integer and nothing else.
inline bool parseInt(const char* text, int& out) {
    const char* end = text + std::char_traits<char>::length(text);
    const char* begin = text;
    if (begin != end && *begin == '+') ++begin; // a leading plus is still a decimal integer
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && begin != end;
}

// Walks every element in document order, as the reader acts on nodes by name wherever they sit. A loop, not
// a recursion: a file nested deeper than the call stack would otherwise crash the reader.
template <class F> void eachElement(const pugi::xml_node& root, F&& f) {
    pugi::xml_node n = root.first_child();
    while (n) {
        if (n.type() == pugi::node_element) {
            f(n);
            if (n.first_child()) {
                n = n.first_child();
                continue;
            }
        }
        while (!n.next_sibling()) {
            n = n.parent();
            if (!n || n == root) return;
        }
        n = n.next_sibling();
    }
}

} // namespace bg::level_xml

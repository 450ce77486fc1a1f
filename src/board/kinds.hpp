// kinds.hpp -- ball kinds are sprite-definition names compared as text; these are the sets the rules test.
#pragma once
#include <string>
#include <string_view>

namespace bg::kinds {

inline bool isOneOf(std::string_view k, std::initializer_list<std::string_view> set) {
    for (auto s : set)
        if (k == s) return true;
    return false;
}

// A shot that touches one takes it off the board; it joins the balls waiting to be shot.
inline bool isCollectable(std::string_view k) {
    return isOneOf(k, {"ball7", "ball8", "ball10", "ball14", "ball16", "ball17"});
}
// A ball next to one of these never falls.
inline bool isAnchor(std::string_view k) { return isOneOf(k, {"ball9", "ball11", "ball12", "ball13", "ball18"}); }
// Never matched by colour and never carried along by the connection searches.
inline bool isFixed(std::string_view k) { return isOneOf(k, {"ball9", "ball11", "ball12", "ball13"}); }
// Left out when checking whether the board is cleared.
inline bool isUncounted(std::string_view k) {
    return isOneOf(k, {"ball7", "ball8", "ball9", "ball10", "ball11", "ball12", "ball13", "ball14", "ball16",
                       "ball17", "ball18"});
}
// Placed from a level file, these get the shaking behaviour.
inline bool isShaking(std::string_view k) {
    return isOneOf(k, {"ball7", "ball8", "ball10", "ball14", "ball15", "ball16", "ball17"});
}
// Any name other than the twelve specials is a plain colour.
inline bool isSpecial(std::string_view k) {
    return isOneOf(k, {"ball7", "ball8", "ball9", "ball10", "ball11", "ball12", "ball13", "ball14", "ball15",
                       "ball16", "ball17", "ball18"});
}
inline bool isPlainColour(std::string_view k) { return !isSpecial(k); }

} // namespace bg::kinds

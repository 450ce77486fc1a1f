// kinds.hpp -- ball kinds are sprite-definition names compared as text; these are the sets the rules test.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace bg::kinds {

// The kinds with fixed roles; every other name is a plain colour.
inline constexpr std::string_view BOMB = "ball7";
inline constexpr std::string_view LINE_SWEEPER = "ball8";
inline constexpr std::string_view WOODEN_BLOCK = "ball9";
inline constexpr std::string_view CHAMELEON = "ball10";
inline constexpr std::string_view SINK = "ball11";
inline constexpr std::string_view STONE_BLOCK = "ball12";
inline constexpr std::string_view DRY_WOOD = "ball13";
inline constexpr std::string_view LASER = "ball14";
inline constexpr std::string_view WOBBLY = "ball15";
inline constexpr std::string_view FIREBALL = "ball16";
inline constexpr std::string_view WATER_LASER = "ball17";
inline constexpr std::string_view BURNING = "ball18";
// The kind of a free queue slot.
inline constexpr std::string_view EMPTY = "empty";

inline bool isOneOf(std::string_view k, std::initializer_list<std::string_view> set) {
    for (auto s : set)
        if (k == s) return true;
    return false;
}

// A shot that touches one takes it off the board; it joins the balls waiting to be shot.
inline bool isCollectable(std::string_view k) {
    return isOneOf(k, {BOMB, LINE_SWEEPER, CHAMELEON, LASER, FIREBALL, WATER_LASER});
}
// A ball next to one of these never falls.
inline bool isAnchor(std::string_view k) {
    return isOneOf(k, {WOODEN_BLOCK, SINK, STONE_BLOCK, DRY_WOOD, BURNING});
}
// Never matched by colour and never carried along by the connection searches.
inline bool isFixed(std::string_view k) {
    return isOneOf(k, {WOODEN_BLOCK, SINK, STONE_BLOCK, DRY_WOOD});
}
// Left out when checking whether the board is cleared.
inline bool isUncounted(std::string_view k) {
    return isOneOf(k, {BOMB, LINE_SWEEPER, WOODEN_BLOCK, CHAMELEON, SINK, STONE_BLOCK, DRY_WOOD, LASER,
                       FIREBALL, WATER_LASER, BURNING});
}
// Placed from a level file, these get the shaking behaviour.
inline bool isShaking(std::string_view k) {
    return isOneOf(k, {BOMB, LINE_SWEEPER, CHAMELEON, LASER, WOBBLY, FIREBALL, WATER_LASER});
}
// Any name other than the twelve specials is a plain colour.
inline bool isSpecial(std::string_view k) {
    return isOneOf(k, {BOMB, LINE_SWEEPER, WOODEN_BLOCK, CHAMELEON, SINK, STONE_BLOCK, DRY_WOOD, LASER,
                       WOBBLY, FIREBALL, WATER_LASER, BURNING});
}
inline bool isPlainColour(std::string_view k) {
    return !isSpecial(k);
}

} // namespace bg::kinds

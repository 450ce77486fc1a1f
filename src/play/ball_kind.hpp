// ball_kind.hpp -- a ball's kind read without copying the name, as the traces do for every ball they test.
#pragma once
#include <string_view>

#include "presentation/sprite.hpp"

namespace bg::GamePlayUtils {

inline std::string_view kindOf(const Sprite* ball) {
    if (!ball || !ball->refNameOpt()) return {};
    return *ball->refNameOpt();
}

} // namespace bg::GamePlayUtils

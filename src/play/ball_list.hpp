// ball_list.hpp -- ordered lists of balls; a list may name one ball more than once, identity is the wrapper.
#pragma once
#include <algorithm>
#include <vector>

#include "presentation/sprite.hpp"

namespace bg {

using BallList = std::vector<SpriteRef>;

inline bool containsBall(const BallList& list, const Sprite* ball) {
    return std::any_of(list.begin(), list.end(), [ball](const SpriteRef& s) { return s.get() == ball; });
}
inline bool containsBall(const BallList& list, const SpriteRef& ball) {
    return containsBall(list, ball.get());
}

} // namespace bg

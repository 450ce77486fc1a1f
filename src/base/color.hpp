// color.hpp -- a colour as the game tints with it: red, green, blue and opacity, each 0..1.
#pragma once

namespace bg {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

} // namespace bg

// easing.hpp -- easing curves as pure functions of t in [0, 1].
#pragma once
#include <cmath>
#include <string_view>

namespace bg {

enum class Ease { Linear, EaseOutExpo, EaseInOutSine, EaseOutBack };

inline float applyEase(Ease e, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (e) {
    case Ease::Linear:
        return t;
    case Ease::EaseOutExpo:
        return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::EaseInOutSine:
        return -(std::cos(3.14159265f * t) - 1.0f) / 2.0f;
    case Ease::EaseOutBack: {
        const float c1 = 1.70158f, c3 = c1 + 1.0f;
        return 1.0f + c3 * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f);
    }
    }
    return t;
}

// The game names its easings as text; anything unknown is linear.
inline Ease easeByName(std::string_view name) {
    if (name == "easeOutExpo") return Ease::EaseOutExpo;
    if (name == "easeInOutSine") return Ease::EaseInOutSine;
    if (name == "easeOutBack") return Ease::EaseOutBack;
    return Ease::Linear;
}

} // namespace bg

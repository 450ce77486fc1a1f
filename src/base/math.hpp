// math.hpp -- the small vector types and the exact conversions the rules rely on on every target.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

namespace bg {

struct Vec2 {
    float x = 0, y = 0;
    bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vec3&) const = default;
    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
};

// Float to int with saturation, NaN giving 0: a plain cast of NaN or an out-of-range value is undefined.
inline std::int32_t toIntSat(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v); // truncates toward zero
}

// "Rounded" in the rules: nearest, halves to even.
inline std::int32_t roundToInt(double v) {
    return toIntSat(std::nearbyint(v));
}

inline float clampUnit(float v) {
    return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
}

inline float distance2d(float ax, float ay, float bx, float by) {
    const float dx = ax - bx, dy = ay - by;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace bg

// steady_trig_test.cpp -- the shot geometry's own trigonometry: accurate to the float, standard edge cases,
// and bit-for-bit the same results in every build (the fingerprint is checked in the browser build too).
#include "geometry/steady_trig.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace bg::steady {
namespace {

std::uint32_t bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Distance in units in the last place between two finite floats of the same sign or zero.
std::int64_t ulps(float a, float b) {
    auto key = [](float f) {
        const std::int64_t u = bits(f);
        return (u & 0x80000000u) ? -(u & 0x7fffffff) : u;
    };
    return std::llabs(key(a) - key(b));
}

TEST(SteadyTrig, WithinOneUlpOfTheCorrectlyRoundedValue) {
    struct Case {
        const char* name;
        float (*mine)(float);
        double (*ref)(double);
        float lo, hi;
    };
    const Case cases[] = {
        {"sin", sin, static_cast<double (*)(double)>(std::sin), -20.0f, 20.0f},
        {"cos", cos, static_cast<double (*)(double)>(std::cos), -20.0f, 20.0f},
        {"atan", atan, static_cast<double (*)(double)>(std::atan), -50.0f, 50.0f},
        {"acos", acos, static_cast<double (*)(double)>(std::acos), -1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        std::int64_t worst = 0;
        const int n = 20000;
        for (int i = 0; i <= n; ++i) {
            const float x = c.lo + (c.hi - c.lo) * float(i) / float(n);
            worst = std::max(worst, ulps(c.mine(x), float(c.ref(x))));
        }
        EXPECT_LE(worst, 1) << c.name;
    }
    // The angles a shot meets most: every tenth of a degree around the circle.
    for (int tenth = -3600; tenth <= 3600; ++tenth) {
        const float r = float(tenth) / 10.0f * 3.14159265f / 180.0f;
        EXPECT_LE(ulps(sin(r), float(std::sin(double(r)))), 1) << tenth;
        EXPECT_LE(ulps(cos(r), float(std::cos(double(r)))), 1) << tenth;
    }
}

TEST(SteadyTrig, Atan2FollowsTheStandardQuadrantsZerosAndInfinities) {
    const float inf = std::numeric_limits<float>::infinity();
    const float pairs[][2] = {
        {1, 1},      {1, -1},     {-1, -1},        {-1, 1},      {0.0f, 1},    {0.0f, -1},    {-0.0f, 1},
        {-0.0f, -1}, {1, 0.0f},   {-1, 0.0f},      {1, -0.0f},   {0.0f, 0.0f}, {0.0f, -0.0f}, {-0.0f, -0.0f},
        {inf, inf},  {inf, -inf}, {-inf, inf},     {-inf, -inf}, {3, inf},     {3, -inf},     {-3, -inf},
        {inf, 2},    {-inf, 2},   {1e-30f, 1e30f}, {2, -3},      {-7, 0.5f}};
    for (const auto& p : pairs) {
        const float mine = atan2(p[0], p[1]);
        const float ref = float(std::atan2(double(p[0]), double(p[1])));
        EXPECT_LE(ulps(mine, ref), 1) << p[0] << ", " << p[1];
        EXPECT_EQ(std::signbit(mine), std::signbit(ref)) << p[0] << ", " << p[1];
    }
    EXPECT_TRUE(std::isnan(atan2(std::nanf(""), 1.0f)));
}

TEST(SteadyTrig, OutsideTheDomainIsNotANumber) {
    const float inf = std::numeric_limits<float>::infinity();
    for (float x : {1.0000001f, -1.0000001f, 2.0f, inf, std::nanf("")})
        EXPECT_TRUE(std::isnan(acos(x))) << x;
    for (float x : {inf, -inf, std::nanf("")}) {
        EXPECT_TRUE(std::isnan(sin(x))) << x;
        EXPECT_TRUE(std::isnan(cos(x))) << x;
    }
    EXPECT_EQ(atan(inf), float(3.14159265358979 / 2));
    EXPECT_EQ(acos(1.0f), 0.0f);
    EXPECT_EQ(acos(-1.0f), float(3.14159265358979));
    // Far past any angle of a shot, still a sine.
    EXPECT_LE(std::fabs(sin(3.0e7f)), 1.0f);
}

// One hash over the bits of many results. The browser build runs this test under node: a C library or a
// compiler that changed one bit of one result would make a shot land elsewhere there, and fails here.
TEST(SteadyTrig, TheSameBitsInEveryBuild) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](float f) { h = (h ^ bits(f)) * 1099511628211ull; };
    for (int i = -5000; i <= 5000; ++i) {
        const float x = float(i) * 0.00731f;
        mix(sin(x));
        mix(cos(x));
        mix(atan(x));
        mix(atan2(x, 1.5f - float(i % 7)));
        mix(acos(float(i) / 5000.0f));
    }
    EXPECT_EQ(h, 14555854231045462171ull) << "fingerprint " << h;
}

} // namespace
} // namespace bg::steady

// plane_math_test.cpp -- directions, angles and the lattice snap of contact directions.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/plane_math.hpp"

namespace bg::GamePlayUtils {
namespace {

struct DirCase {
    float u, v, expected;
};

// The expected angles run from -pi/2 up to 5 * pi/4: the right half keeps its signed angle and the
// left half continues past pi. Down-left is therefore 5 * pi/4, where atan2 would give -3 * pi/4.
TEST(PlaneMath, DirectionAngleCoversEveryQuadrantAndTheAxes) {
    const DirCase cases[] =
        {
            {1, 0, 0.0f},         {0, 1, kPi / 2},       {0, -1, -kPi / 2}, {-1, 0, kPi},
            {-1, 1, 3 * kPi / 4}, {-1, -1, 5 * kPi / 4}, {1, -1, -kPi / 4}, {1, 1, kPi / 4},
            {-100, 0.0f, kPi}, // a horizontal rebound to the left must not read as "to the right"
        };
    for (const auto& c : cases)
        EXPECT_NEAR(directionAngle(c.u, c.v), c.expected, 1e-6f) << c.u << "," << c.v;
    // A zero vector has no direction, and the answer is NaN rather than an angle that would pass
    // for a real one.
    EXPECT_TRUE(std::isnan(directionAngle(0, 0)));
}

// The same directions as non-negative angles: (1, -1) is 7 * pi/4 here but -pi/4 from
// directionAngle, so the two results cannot be swapped below the x axis.
TEST(PlaneMath, WallAngleLiesInZeroToTwoPi) {
    const DirCase cases[] = {
        {1, -1, 7 * kPi / 4}, {0, -1, 3 * kPi / 2}, {-1, -1, 5 * kPi / 4}, {-1, 0, kPi}, {1, 0, 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(wallAngle(c.u, c.v), c.expected, 1e-6f) << c.u << "," << c.v;
}

// A tie goes to the lower multiple: 90 gives 60 and 90.01 gives 120. Above 330 the result is 360,
// not wrapped to 0, so one direction has two values.
TEST(PlaneMath, SnapContactAngleRoundsToSixtiesWithThirtyRoundingDown) {
    const std::pair<float, float> cases[] = {{30.0f, 0.0f},    {30.01f, 60.0f},  {330.01f, 360.0f},
                                             {330.0f, 300.0f}, {0.0f, 0.0f},     {89.99f, 60.0f},
                                             {90.0f, 60.0f},   {90.01f, 120.0f}, {271.5f, 300.0f},
                                             {268.5f, 240.0f}, {359.99f, 360.0f}};
    for (const auto& [a, m] : cases)
        EXPECT_EQ(snapContactAngle(a), m) << a;
}

TEST(PlaneMath, GetAngleIsInDegreesFromZeroTo360) {
    const Vec3 o{10, 10, 0};
    const std::pair<Vec3, float> cases[] = {{{20, 10, 0}, 0.0f},
                                            {{20, 20, 0}, 45.0f},
                                            {{10, 20, 0}, 90.0f},
                                            {{0, 0, 0}, 225.0f},
                                            {{10, 0, 0}, 270.0f}};
    for (const auto& [p, a] : cases)
        EXPECT_NEAR(getAngle(o, p), a, 1e-4f) << p.x << "," << p.y;
}

TEST(PlaneMath, FindAngleOfAStraightLineIsZeroNotNaN) {
    // Aimed straight at the centre of the ball in cell (4, 2) from the launcher: the cosine rounds to
    // 1.0000001 in 32-bit floats.
    const Vec3 s{384, 91, 0};
    const Vec3 c{343, 890.459091f, 0};
    // Turning the aim by 1e-4 degrees at the same distance makes a triangle with almost no angle
    // at s. The true angle is about 1.7e-6, far inside the tolerance, while acos of a cosine above
    // 1 would be NaN.
    const float base = std::atan2(c.y - s.y, c.x - s.x) - 1e-4f * kPi / 180.0f;
    const float r = distance(s, c);
    const Vec3 p{s.x + r * std::cos(base), s.y + r * std::sin(base), 0};
    const float a = FindAngle(c, s, p);
    EXPECT_FALSE(std::isnan(a));
    EXPECT_NEAR(a, 0.0f, 1e-3f);
    EXPECT_NEAR(FindAngle({0, 1, 0}, {0, 0, 0}, {1, 0, 0}), kPi / 2, 1e-6f);
}

// The length is measured from the first point, and z comes back as 0 even when both inputs have 5.
// The last case is vertical, so a slope taken as dy / dx would divide by zero.
TEST(PlaneMath, GetThirdPointWalksTowardsTheEnd) {
    const struct {
        Vec3 a, b;
        int len;
        Vec3 expected;
    } cases[] = {{{0, 0, 5}, {3, 4, 5}, 5, {3, 4, 0}},
                 {{10, 10, 0}, {7, 6, 0}, 5, {7, 6, 0}},
                 {{384, 91, 0}, {384, 500, 0}, 2, {384, 93, 0}}};
    for (const auto& c : cases) {
        const Vec3 p = GetThirdPoint(c.a, c.b, c.len);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
        EXPECT_EQ(p.z, 0.0f);
    }
}

} // namespace
} // namespace bg::GamePlayUtils

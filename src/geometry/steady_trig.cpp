// steady_trig.cpp -- double-precision kernels with fixed operation order (see the header for why).
#include "geometry/steady_trig.hpp"

#include <cmath>
#include <limits>

namespace bg::steady {
namespace {

constexpr double kHalfPi = 1.57079632679489661923;
constexpr double kPiD = 3.14159265358979323846;
// pi/2 split in three so that k * kPio2a is exact for the k of any angle the game meets (|k| < 2^20).
constexpr double kPio2a = 1.57079632673412561417e+00; // 33 bits of pi/2
constexpr double kPio2b = 6.07710050650619224932e-11;
constexpr double kPio2c = 2.02226624879595063154e-21;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// sin r and cos r on |r| <= pi/4: Taylor series in Horner form, truncated past double precision.
double sinKernel(double r) {
    const double z = r * r;
    const double p =
        -1.0 / 6 +
        z * (1.0 / 120 +
             z * (-1.0 / 5040 +
                  z * (1.0 / 362880 + z * (-1.0 / 39916800 +
                                           z * (1.0 / 6227020800.0 + z * (-1.0 / 1307674368000.0 +
                                                                          z * (1.0 / 355687428096000.0)))))));
    return r + r * z * p;
}

double cosKernel(double r) {
    const double z = r * r;
    const double p =
        1.0 / 24 +
        z * (-1.0 / 720 +
             z * (1.0 / 40320 + z * (-1.0 / 3628800 +
                                     z * (1.0 / 479001600 + z * (-1.0 / 87178291200.0 +
                                                                 z * (1.0 / 20922789888000.0 +
                                                                      z * (-1.0 / 6402373705728000.0)))))));
    return 1.0 - 0.5 * z + z * z * p;
}

// x = k * pi/2 + r with |r| <= pi/4 (about); returns k mod 4.
int reduce(double x, double& r) {
    if (std::fabs(x) > 1.0e6) x = std::fmod(x, 2.0 * kPiD); // exact, and far past any angle of a shot
    const double k = std::nearbyint(x / kHalfPi);
    r = ((x - k * kPio2a) - k * kPio2b) - k * kPio2c;
    return int(static_cast<long long>(k) & 3);
}

// atan on [0, 1]: shifted by pi/6 above tan(pi/12) so the series stays on |t| <= 0.268.
double atanUnit(double x) {
    constexpr double kTanPi12 = 0.26794919243112270647;
    constexpr double kSqrt3 = 1.73205080756887729353;
    double base = 0.0;
    if (x > kTanPi12) {
        x = (x * kSqrt3 - 1.0) / (x + kSqrt3);
        base = kPiD / 6.0;
    }
    const double z = x * x;
    // The series' coefficients (-1)^k / (2k + 1), highest first: each the quotient the division rounds to,
    // worked out once instead of on every call.
    constexpr double kTerms[] = {-1.0 / 31, 1.0 / 29,  -1.0 / 27, 1.0 / 25,  -1.0 / 23,
                                 1.0 / 21,  -1.0 / 19, 1.0 / 17,  -1.0 / 15, 1.0 / 13,
                                 -1.0 / 11, 1.0 / 9,   -1.0 / 7,  1.0 / 5,   -1.0 / 3};
    double s = 0.0;
    for (double t : kTerms)
        s = t + z * s;
    return base + (x + x * z * s);
}

} // namespace

double sinD(double x) {
    if (!std::isfinite(x)) return kNaN;
    double r;
    switch (reduce(x, r)) {
    case 0:
        return sinKernel(r);
    case 1:
        return cosKernel(r);
    case 2:
        return -sinKernel(r);
    default:
        return -cosKernel(r);
    }
}

double cosD(double x) {
    if (!std::isfinite(x)) return kNaN;
    double r;
    switch (reduce(x, r)) {
    case 0:
        return cosKernel(r);
    case 1:
        return -sinKernel(r);
    case 2:
        return -cosKernel(r);
    default:
        return sinKernel(r);
    }
}

double atanD(double x) {
    if (std::isnan(x)) return x;
    const double a = std::fabs(x);
    const double v = a <= 1.0 ? atanUnit(a) : kHalfPi - atanUnit(1.0 / a); // 1/inf = 0 gives pi/2
    return std::signbit(x) ? -v : v;
}

float sin(float x) {
    return float(sinD(x));
}
float cos(float x) {
    return float(cosD(x));
}
float atan(float x) {
    return float(atanD(x));
}

float atan2(float y, float x) {
    if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<float>::quiet_NaN();
    const double yd = y, xd = x;
    const bool negY = std::signbit(y);
    double a;
    if (yd == 0.0) {
        a = std::signbit(x) ? kPiD : 0.0;
    } else if (xd == 0.0) {
        a = kHalfPi;
    } else if (std::isinf(xd) && std::isinf(yd)) {
        a = xd > 0 ? kPiD / 4 : 3 * kPiD / 4;
    } else if (std::fabs(yd) <= std::fabs(xd)) {
        a = atanD(std::fabs(yd / xd));
        if (xd < 0) a = kPiD - a;
    } else {
        a = kHalfPi - atanD(std::fabs(xd / yd));
        if (xd < 0) a = kPiD - a;
    }
    return float(negY ? -a : a);
}

float acos(float x) {
    if (!(x >= -1.0f && x <= 1.0f)) return std::numeric_limits<float>::quiet_NaN();
    const double xd = x;
    const double s = std::sqrt((1.0 - xd) * (1.0 + xd));
    // acos x = atan2(s, x), kept in double
    double a;
    if (xd == 0.0)
        a = kHalfPi;
    else if (s <= std::fabs(xd))
        a = atanD(s / std::fabs(xd));
    else
        a = kHalfPi - atanD(std::fabs(xd) / s);
    return float(xd < 0 ? kPiD - a : a);
}

} // namespace bg::steady

// steady_trig.hpp -- the shot geometry's sine, cosine and arc functions, the same to the last bit on every
// machine the game runs on.
//
// The standard library's float trigonometry differs between C libraries by an ulp here and there, and
// the rules truncate contact points to whole stage units, so a shot traced in the browser could land one
// unit (or one cell) away from the same shot on the desktop. These work in double with only +, -, *, /
// and sqrt (each exactly rounded by IEEE 754) and round once to float at the end.
#pragma once

namespace bg::steady {

float sin(float x);
float cos(float x);
float atan(float x);
// Same quadrant rules as std::atan2, zeros and infinities included.
float atan2(float y, float x);
// NaN outside [-1, 1], as std::acos.
float acos(float x);

// The double kernels, for callers that keep working in double.
double sinD(double x);
double cosD(double x);
double atanD(double x);

} // namespace bg::steady

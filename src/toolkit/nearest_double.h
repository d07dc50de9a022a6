#pragma once

#include <string_view>

namespace toolkit {

// The double nearest to digits x 10^exponent, ties to even. `digits` are ASCII digits held as UTF-16,
// at most 801, the first and the last not 0, and the value lies between 10^-331 and 10^310: past the
// largest double it is infinity, at or below half the smallest subnormal 0.
//
// Written once per kind of build: with the standard library's exact reader, or on the page with the
// browser's, which is exact too.
double nearestDouble(std::u16string_view digits, long exponent);

} // namespace toolkit

#pragma once
#include <string>

namespace sw {

// The one way shown numbers are written: the general single-precision format, at most 7
// significant digits, no trailing zeros and no decimal point for whole numbers (25, 12.5,
// 0.3333333). Very large or small magnitudes use an exponent (1E+07, 1E-05).
std::string numberText(float value);

// Rounding to a whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int roundHalfEven(float value);

// The float's shortest decimal form as a double, for JSON reports (0.1f reports as 0.1).
double reportNumber(float value);

}  // namespace sw

#pragma once
#include <string>
#include <string_view>

namespace sw {

// How numbers shown to the user are written: the general single-precision format, at most 7
// significant digits, no trailing zeros and no decimal point for whole numbers (25, 12.5,
// 0.3333333), with the user's decimal separator. Very large or small magnitudes use an
// exponent (1E+07, 1E-05). The app owns the one the game uses; front-ends set it from the
// user's locale.
class NumberText {
 public:
  NumberText() = default;
  explicit NumberText(char decimalSeparator) : separator_(decimalSeparator) {}
  // The separator of a locale named as the environment ("de_DE.UTF-8", "C") or a browser
  // ("fr-CA", "en-US") names it; unknown or empty names keep ".".
  static NumberText forLocale(std::string_view name);

  std::string format(float value) const;
  char decimalSeparator() const { return separator_; }

 private:
  char separator_ = '.';
};

// The same format with "." whatever the locale, for log lines and reports.
std::string numberText(float value);

// Rounding to a whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int roundHalfEven(float value);

// The float's shortest decimal form as a double, for JSON reports (0.1f reports as 0.1).
double reportNumber(float value);

}  // namespace sw

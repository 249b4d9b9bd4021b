#include "engine/reflect/RangeText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sw {

std::string boundText(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-infinity" : "infinity";
  char buf[512];
  if (std::fabs(v) >= 1e15) {
    // Far beyond any range: written in full, it would only be a long row of digits.
    std::snprintf(buf, sizeof buf, "%.3g", v);
    std::string s = buf;
    if (auto plus = s.find("e+"); plus != std::string::npos) s.erase(plus + 1, 1);
    return s;
  }
  // The fewest decimals that read back as the same number; a number that a float holds (a
  // field's value) as the same float, so that 0.2f reads 0.2.
  const bool isFloat = static_cast<double>(static_cast<float>(v)) == v;
  for (int decimals = 0; decimals <= 20; ++decimals) {
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    const double back = std::strtod(buf, nullptr);
    if (back == v || (isFloat && static_cast<float>(back) == static_cast<float>(v))) break;
  }
  std::string s = buf;
  if (s == "-0") s = "0";
  const size_t digits = s[0] == '-' ? 1 : 0;
  size_t point = s.find('.');
  if (point == std::string::npos) point = s.size();
  for (size_t i = point; i > digits + 3; i -= 3) s.insert(i - 3, ",");
  return s;
}

std::string rangeText(double lo, double hi) { return boundText(lo) + " to " + boundText(hi); }

}  // namespace sw

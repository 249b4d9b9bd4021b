#include "engine/app/JsonFloat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sw {

double jsonFloat(float value) {
  if (!std::isfinite(value)) return value;
  char buf[32];
  for (int digits = 6; digits < 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
    double d = std::strtod(buf, nullptr);
    if (static_cast<float>(d) == value) return d;
  }
  // Nine significant digits always read back as the same float.
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
  return std::strtod(buf, nullptr);
}

}  // namespace sw

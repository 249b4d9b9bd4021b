#pragma once
// How messages write the bounds of a range and the numbers held to it: in full, thousands
// grouped, with no exponent ("-1,000,000,000 to 1,000,000,000", "0.015625 to 64"); only a
// number far beyond any range (1e15 and more) is written short, as 1.5e300.

#include <string>

namespace sw {

std::string boundText(double v);
std::string rangeText(double lo, double hi);

}  // namespace sw

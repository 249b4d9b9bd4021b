#include "engine/core/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace sw {

namespace {

// Languages whose numbers take a decimal comma, by their two- or three-letter codes.
constexpr std::string_view kCommaLanguages[] = {
    "af", "ast", "az", "be", "bg", "br", "bs", "ca", "cs", "da", "de", "el", "es", "et",
    "eu", "fi",  "fo", "fr", "fy", "gl", "hr", "hu", "hy", "id", "is", "it", "ka", "kk",
    "ky", "lb",  "lt", "lv", "mk", "mn", "nb", "nl", "nn", "no", "oc", "pl", "pt", "rm",
    "ro", "ru",  "se", "sk", "sl", "sq", "sr", "sv", "tr", "uk", "uz", "vi"};
// Countries where those languages write a decimal point all the same, and one the other way.
struct RegionRule {
  std::string_view language, region;
  char separator;
};
constexpr RegionRule kRegionRules[] = {
    {"de", "ch", '.'}, {"de", "li", '.'}, {"it", "ch", '.'}, {"es", "mx", '.'},  {"es", "us", '.'},
    {"es", "pr", '.'}, {"es", "do", '.'}, {"es", "gt", '.'}, {"es", "hn", '.'},  {"es", "ni", '.'},
    {"es", "pa", '.'}, {"es", "sv", '.'}, {"es", "pe", '.'}, {"es", "419", '.'}, {"en", "za", ','},
};

std::string lowerPart(std::string_view s) {
  std::string out;
  for (char c : s) out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return out;
}

}  // namespace

NumberText NumberText::forLocale(std::string_view name) {
  // language[_-]region[.charset][@modifier]; a browser tag may add a script between ("sr-Latn-RS").
  name = name.substr(0, std::min(name.find('.'), name.find('@')));
  size_t cut = name.find_first_of("_-");
  std::string language = lowerPart(name.substr(0, cut));
  std::string region;
  while (cut != std::string_view::npos) {
    name.remove_prefix(cut + 1);
    cut = name.find_first_of("_-");
    std::string part = lowerPart(name.substr(0, cut));
    if (part.size() == 2 || part.size() == 3) region = part;  // scripts have four letters
  }
  for (const RegionRule& r : kRegionRules)
    if (r.language == language && r.region == region) return NumberText(r.separator);
  bool comma = std::find(std::begin(kCommaLanguages), std::end(kCommaLanguages), language) !=
               std::end(kCommaLanguages);
  return NumberText(comma ? ',' : '.');
}

std::string NumberText::format(float value) const {
  std::string s = numberText(value);
  if (separator_ != '.') std::replace(s.begin(), s.end(), '.', separator_);
  return s;
}

std::string numberText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0.0f) return "0";
  // Whole numbers of up to 7 digits, the common case, need no rounding.
  if (std::fabs(value) < 1e7f && value == std::trunc(value)) return std::to_string(static_cast<long>(value));
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(value));
  // buf: [-]d.dddddde[+-]XX ; digits and decimal exponent of the 7-digit rounding.
  std::string s(buf);
  bool neg = s[0] == '-';
  if (neg) s.erase(0, 1);
  auto epos = s.find('e');
  int exp = std::atoi(s.c_str() + epos + 1);
  std::string digits = s.substr(0, 1) + s.substr(2, epos - 2);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out;
  if (exp >= 7 || exp < -4) {
    out = digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
    out += e;
  } else if (exp >= 0) {
    if (static_cast<int>(digits.size()) <= exp + 1) {
      out = digits + std::string(exp + 1 - digits.size(), '0');
    } else {
      out = digits.substr(0, exp + 1) + "." + digits.substr(exp + 1);
    }
  } else {
    out = "0." + std::string(-exp - 1, '0') + digits;
  }
  return neg ? "-" + out : out;
}

double reportNumber(float value) {
  if (!std::isfinite(value)) return 0.0;
  char buf[32];
  for (int prec = 6; prec <= 9; ++prec) {
    std::snprintf(buf, sizeof buf, "%.*g", prec, static_cast<double>(value));
    if (std::strtof(buf, nullptr) == value) break;
  }
  return std::strtod(buf, nullptr);
}

int roundHalfEven(float value) {
  // nearbyint follows the default rounding mode, which is to nearest with ties to even.
  return static_cast<int>(std::nearbyint(value));
}

}  // namespace sw

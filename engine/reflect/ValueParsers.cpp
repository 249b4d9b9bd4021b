/*
 * Turns JSON values into numbers, vectors, rotations and colours, or throws a FieldError saying
 * what was expected and what was found. Vector, rotation and colour parsers build on parseFloat
 * and parseInt, so each component gets the same range checks as a lone number. Failures go through
 * fieldFail.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/reflect/Excerpt.h"
#include "engine/reflect/FieldTypes.h"

namespace sw {

// Throws on every call, which is why parsers can end with it and return nothing afterwards.
void fieldFail(std::string detail) { throw FieldError("", std::move(detail)); }

std::string jsonKindName(const json& j) {
  switch (j.type()) {
    case json::value_t::null:
      return "nothing";
    case json::value_t::boolean:
      return "true/false";
    case json::value_t::string:
      return "the text " + excerpt(j);
    case json::value_t::array:
      return "a list";
    case json::value_t::object:
      return "an object";
    // Signed, unsigned and floating numbers all land here.
    default:
      return "the number " + excerpt(j);
  }
}

float parseFloat(const json& j) {
  if (!j.is_number()) fieldFail("expected a number, got " + jsonKindName(j));
  const double d = j.get<double>();
  // Tested as a double, since converting one beyond float's range is undefined. The negated
  // comparison also refuses NaN, which a plain greater-than test would let through.
  if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
    fieldFail(excerpt(j) + " is beyond the range of a number (about -3.4e38 to 3.4e38)");
  return static_cast<float>(d);
}

int parseInt(const json& j) {
  constexpr int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  // Must come before the signed test, because is_number_integer is true for unsigned values too:
  // 18446744073709551615 read as int64_t would become -1 and pass.
  if (j.is_number_unsigned()) {
    if (j.get<uint64_t>() <= uint64_t(hi)) return static_cast<int>(j.get<uint64_t>());
  } else if (j.is_number_integer()) {
    const int64_t v = j.get<int64_t>();
    if (v >= lo && v <= hi) return static_cast<int>(v);
  } else if (j.is_number_float()) {
    const double d = j.get<double>();
    // A whole number written with a fraction point is accepted: 3.0 gives 3, while 3.5 fails. 1e10
    // passes this test but not the next, and so reaches the range message at the end.
    if (std::floor(d) != d) fieldFail("expected a whole number, got " + jsonKindName(j));
    if (d >= lo && d <= hi) return static_cast<int>(d);
  } else {
    fieldFail("expected a whole number, got " + jsonKindName(j));
  }
  fieldFail(excerpt(j) + " is beyond the range of a whole number (-2147483648 to 2147483647)");
}

bool parseBool(const json& j) {
  if (!j.is_boolean()) fieldFail("expected true or false, got " + jsonKindName(j));
  return j.get<bool>();
}

Vec3 parseVec3(const json& j) {
  if (!j.is_array() || j.size() != 3) fieldFail("expected [x, y, z], got " + jsonKindName(j));
  return {parseFloat(j[0]), parseFloat(j[1]), parseFloat(j[2])};
}

Quat parseRotation(const json& j) {
  if (j.is_array() && j.size() == 3) return Quat::euler(parseVec3(j));
  // Four numbers are taken as the quaternion's own components and normalized, so they need not
  // have unit length.
  if (j.is_array() && j.size() == 4)
    return Quat{parseFloat(j[0]), parseFloat(j[1]), parseFloat(j[2]), parseFloat(j[3])}.normalized();
  fieldFail("expected Euler angles [x, y, z] in degrees, got " + jsonKindName(j));
}

namespace {
// Reads "#RRGGBB" or "#RRGGBBAA" in either letter case. "#FF8000" gives 255, 128, 0 and the preset
// alpha 255; "80" is 8 * 16 + 0. On a bad digit it returns false with out partly written, so
// callers must use the bytes only on success.
bool parseHex(const std::string& s, uint8_t out[4]) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  out[3] = 255;
  for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
    int v = 0;
    for (size_t d = i; d < i + 2; ++d) {
      char c = s[d];
      int x = (c >= '0' && c <= '9')   ? c - '0'
              : (c >= 'a' && c <= 'f') ? c - 'a' + 10
              : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                       : -1;
      if (x < 0) return false;
      v = v * 16 + x;
    }
    out[k] = static_cast<uint8_t>(v);
  }
  return true;
}
}  // namespace

Color parseColor(const json& j) {
  if (j.is_string()) {
    uint8_t c[4];
    if (!parseHex(j.get<std::string>(), c))
      fieldFail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + excerpt(j));
    return Color32(c[0], c[1], c[2], c[3]).toColor();
  }
  // Components are floats with no limit to 0 to 1 here; such a limit comes from a range on the
  // field. A missing alpha means opaque.
  if (j.is_array() && (j.size() == 3 || j.size() == 4))
    return {parseFloat(j[0]), parseFloat(j[1]), parseFloat(j[2]), j.size() == 4 ? parseFloat(j[3]) : 1.0f};
  fieldFail("expected a colour [r, g, b, a] or \"#RRGGBB\", got " + jsonKindName(j));
}

Color32 parseColor32(const json& j) {
  if (j.is_string()) {
    uint8_t c[4];
    if (!parseHex(j.get<std::string>(), c))
      fieldFail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + excerpt(j));
    return {c[0], c[1], c[2], c[3]};
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Starting at 255 makes a list of three opaque, as the loop then leaves the fourth byte alone.
    uint8_t c[4] = {255, 255, 255, 255};
    for (size_t i = 0; i < j.size(); ++i) {
      int v = parseInt(j[i]);
      // Must precede the narrowing cast, which would wrap 300 to 44.
      if (v < 0 || v > 255) fieldFail("colour bytes go from 0 to 255, got " + excerpt(j[i]));
      c[i] = static_cast<uint8_t>(v);
    }
    return {c[0], c[1], c[2], c[3]};
  }
  fieldFail("expected a colour [r, g, b, a] of bytes or \"#RRGGBB\", got " + jsonKindName(j));
}

Vec2 parseVec2(const json& j) {
  if (!j.is_array() || j.size() != 2) fieldFail("expected [x, y], got " + jsonKindName(j));
  return Vec2{parseFloat(j[0]), parseFloat(j[1])};
}

}  // namespace sw

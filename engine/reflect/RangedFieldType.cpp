#include "engine/reflect/RangedFieldType.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/reflect/Excerpt.h"

namespace sw {

namespace {
std::string bound(double v) {
  std::ostringstream s;
  s.precision(9);
  s << v;
  return s.str();
}
}  // namespace

std::string RangedFieldType::describe() const {
  return base_.describe() + " from " + bound(lo_) + " to " + bound(hi_);
}

Applier RangedFieldType::parse(const nlohmann::json& j, ParseContext& ctx) const {
  // A vector's every component is held to the range.
  auto check = [&](const nlohmann::json& v) {
    if (v.is_number() && !within(v.get<double>()))
      throw FieldError("", excerpt(v) + " is outside the range " + bound(lo_) + " to " + bound(hi_));
  };
  if (j.is_array() || j.is_object())
    for (auto& v : j) check(v);
  else
    check(j);
  return base_.parse(j, ctx);
}

SaveJson RangedFieldType::save(const void* f) const { return base_.save(f); }

bool RangedFieldType::load(void* f, const SaveJson& j) const {
  if (j.is_number() && !within(j.get<double>())) return false;
  if (j.is_array() || j.is_object())
    for (auto& v : j)
      if (v.is_number() && !within(v.get<double>())) return false;
  return base_.load(f, j);
}

}  // namespace sw

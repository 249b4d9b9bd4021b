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
  if (j.is_number() && !within(j.get<double>()))
    throw FieldError("", excerpt(j) + " is outside the range " + bound(lo_) + " to " + bound(hi_));
  return base_.parse(j, ctx);
}

SaveJson RangedFieldType::save(const void* f) const { return base_.save(f); }

bool RangedFieldType::load(void* f, const SaveJson& j) const {
  if (j.is_number() && !within(j.get<double>())) return false;
  return base_.load(f, j);
}

}  // namespace sw

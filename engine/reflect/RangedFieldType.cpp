#include "engine/reflect/RangedFieldType.h"

#include <nlohmann/json.hpp>

#include "engine/reflect/Excerpt.h"
#include "engine/reflect/FieldTypes.h"
#include "engine/reflect/RangeText.h"

namespace sw {

RangedFieldType::RangedFieldType(const FieldType& base, double lo, double hi)
    : base_(base), naming_(dynamic_cast<const NamingFieldType*>(&base)), lo_(lo), hi_(hi) {}

std::string RangedFieldType::describe() const {
  if (naming_) {
    const FieldInfo* v = naming_->namedType().valueField();
    return base_.describe() + " whose " + (v ? v->name : std::string("value")) + " is from " +
           rangeText(lo_, hi_);
  }
  return base_.describe() + " from " + rangeText(lo_, hi_);
}

void RangedFieldType::checkNamed(const NamingFieldType::Named& n) const {
  const std::string what = "the " + n.type->name + " " + excerptText(n.name);
  const FieldInfo* v = n.type->valueField();
  if (!v) throw FieldError("", "names " + what + ", which has no value that a range could hold");
  const SaveJson value = v->type->save(v->address(n.object));
  if (!value.is_number() || !within(value.get<double>()))
    throw FieldError("", "names " + what + ", whose " + v->name + " " +
                             (value.is_number() ? boundText(value.get<double>()) : std::string("(none)")) +
                             " is outside the range " + rangeText(lo_, hi_));
}

Applier RangedFieldType::parse(const nlohmann::json& j, ParseContext& ctx) const {
  if (naming_) {
    NamingFieldType::Named n = naming_->named(j, ctx);
    // The named object may be filled after this field is read: the loader says when it is.
    if (n.object) ctx.onceFilled([this, n] { checkNamed(n); });
    return base_.parse(j, ctx);
  }
  // A vector's every component is held to the range.
  auto check = [&](const nlohmann::json& v) {
    if (v.is_number() && !within(v.get<double>()))
      throw FieldError("", boundText(v.get<double>()) + " is outside the range " + rangeText(lo_, hi_));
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

const FieldType* withRange(const FieldType& base, double lo, double hi, bool numeric) {
  // These live for the whole run, like the registry that holds them.
  if (auto* list = dynamic_cast<const ListFieldType*>(&base)) {
    const FieldType* item = withRange(list->item(), lo, hi, numeric);
    return item ? new ListFieldType(*item, list->access()) : nullptr;
  }
  if (numeric || dynamic_cast<const NamingFieldType*>(&base)) return new RangedFieldType(base, lo, hi);
  return nullptr;
}

}  // namespace sw

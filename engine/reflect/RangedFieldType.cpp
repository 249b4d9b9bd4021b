/*
 * Wraps another field type so that values outside a closed range are refused, both when level data
 * is parsed and when save data is loaded. Plain numbers and vectors are checked before the base
 * type reads them. A field that names an object queues its check instead, to run once that object
 * is filled. The reading and writing itself stays with the base type, and withRange decides which
 * types get such a wrapper.
 */
#include "engine/reflect/RangedFieldType.h"

#include <nlohmann/json.hpp>

#include "engine/reflect/Excerpt.h"
#include "engine/reflect/FieldTypes.h"
#include "engine/reflect/RangeText.h"

namespace sw {

namespace {

// The first number of a value outside the range, a vector's every component included.
template <class J, class Within>
const J* firstOutside(const J& j, Within within) {
  if (j.is_number()) return within(j.template get<double>()) ? nullptr : &j;
  // Looks one level deep: with a range of 0 to 1, [0.2, 1.5, 3] yields 1.5. Text holds no number
  // here, so it goes on to the base type.
  if (j.is_array() || j.is_object())
    for (auto& v : j)
      if (v.is_number() && !within(v.template get<double>())) return &v;
  return nullptr;
}

}  // namespace

RangedFieldType::RangedFieldType(const FieldType& base, double lo, double hi)
    : base_(base), naming_(base.asNaming()), lo_(lo), hi_(hi) {}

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
  // Reading the value through its own field type's save gives one JSON number to compare, whatever
  // C++ type the field has.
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
  if (const nlohmann::json* v = firstOutside(j, [this](double d) { return within(d); }))
    throw FieldError("", boundText(v->get<double>()) + " is outside the range " + rangeText(lo_, hi_));
  return base_.parse(j, ctx);
}

SaveJson RangedFieldType::save(const void* f) const { return base_.save(f); }

// Refuses before the base type runs, so an out-of-range value leaves the field untouched.
bool RangedFieldType::load(void* f, const SaveJson& j) const {
  if (firstOutside(j, [this](double d) { return within(d); })) return false;
  return base_.load(f, j);
}

const FieldType* withRange(const FieldType& base, double lo, double hi, bool numeric) {
  // These live for the whole run, like the registry that holds them.
  if (auto* list = base.asList()) {
    // Recursion puts the range on the innermost entries of nested lists, and a null from an entry
    // type that cannot hold one is passed up.
    const FieldType* item = withRange(list->item(), lo, hi, numeric);
    return item ? new ListFieldType(*item, list->access()) : nullptr;
  }
  if (numeric || base.asNaming()) return new RangedFieldType(base, lo, hi);
  return nullptr;
}

}  // namespace sw

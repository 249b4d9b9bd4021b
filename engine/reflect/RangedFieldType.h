#pragma once
#include <string>

#include "engine/reflect/FieldType.h"
#include "engine/reflect/NamingFieldType.h"

namespace sw {

// A field that level data and save data may set only within [lo, hi]: a number, each component
// of a vector, or, for a field that names an object (a data asset), the named object's value.
// Everything else is read as the plain type reads it.
class RangedFieldType : public FieldType {
 public:
  RangedFieldType(const FieldType& base, double lo, double hi);
  std::string describe() const override;
  Applier parse(const nlohmann::json& j, ParseContext& ctx) const override;
  SaveJson save(const void* f) const override;
  bool load(void* f, const SaveJson& j) const override;

  double lo() const { return lo_; }
  double hi() const { return hi_; }
  const FieldType& base() const { return base_; }

 private:
  bool within(double v) const { return v >= lo_ && v <= hi_; }
  void checkNamed(const NamingFieldType::Named& n) const;
  const FieldType& base_;
  const NamingFieldType* naming_;
  double lo_, hi_;
};

// `base` held to [lo, hi]: a list's entries each are. Null when the type cannot hold a range
// (`numeric` says whether its values, or its entries', are numbers or vectors).
const FieldType* withRange(const FieldType& base, double lo, double hi, bool numeric);

}  // namespace sw

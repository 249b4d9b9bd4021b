#pragma once
#include <string>

#include "engine/reflect/FieldType.h"

namespace sw {

// A number field that level data and save data may set only within [lo, hi]; everything else
// is read as the plain number type reads it.
class RangedFieldType : public FieldType {
 public:
  RangedFieldType(const FieldType& base, double lo, double hi) : base_(base), lo_(lo), hi_(hi) {}
  std::string describe() const override;
  Applier parse(const nlohmann::json& j, ParseContext& ctx) const override;
  SaveJson save(const void* f) const override;
  bool load(void* f, const SaveJson& j) const override;

  double lo() const { return lo_; }
  double hi() const { return hi_; }

 private:
  bool within(double v) const { return v >= lo_ && v <= hi_; }
  const FieldType& base_;
  double lo_, hi_;
};

}  // namespace sw

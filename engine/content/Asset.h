#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/reflect/TypeInfo.h"

namespace sw {

// A data asset: loaded once per run from content/, outlives scenes, referred to by name.
class Asset {
 public:
  // Reflected code sees every data asset through this base.
  using ReflectBase = Asset;
  static constexpr TypeKind reflectKind = TypeKind::Asset;

  Asset() = default;
  virtual ~Asset() = default;
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;

  static TypeInfo& staticType();
  virtual const TypeInfo& type() const { return staticType(); }

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }

  // Runs each time the asset has been loaded from its stored data.
  virtual void onAfterLoad() {}
  // The asset's current value for run reports; null leaves the asset out.
  virtual nlohmann::ordered_json report() const;

 private:
  std::string name_;
};

}  // namespace sw

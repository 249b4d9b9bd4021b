/*
 * Holds a text as an asset; SetValue overwrites it from plain text or takes another
 * StringVariable.
 */
#pragma once
#include <string>

#include "engine/content/Asset.h"

namespace sw {

class StringVariable : public Asset {
  SW_TYPE(StringVariable)
 public:
  std::string Value;

  void SetValue(const std::string& newString) { Value = newString; }
  void SetValue(StringVariable* newString);
  nlohmann::ordered_json report() const override;
};

}  // namespace sw

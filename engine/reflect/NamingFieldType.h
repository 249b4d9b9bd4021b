#pragma once
#include <string>

#include "engine/reflect/FieldType.h"

namespace sw {

struct TypeInfo;

// A field whose level data names a reflected object held elsewhere (a data asset), so that a
// range the field declares can hold the named object's value to it.
class NamingFieldType : public FieldType {
 public:
  struct Named {
    void* object = nullptr;  // as reflected code sees it; null when the data names nothing
    const TypeInfo* type = nullptr;
    std::string name;
  };
  virtual const TypeInfo& namedType() const = 0;
  // What `j` names; throws FieldError where parse would.
  virtual Named named(const nlohmann::json& j, ParseContext& ctx) const = 0;
};

}  // namespace sw

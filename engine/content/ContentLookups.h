#pragma once
#include <string_view>

namespace sw {

class Asset;
struct TypeInfo;

// What readers of content fields (data assets by name, lists of calls) ask of the loader, through
// ParseContext::lookups. Lookups throw FieldError when they fail.
class ContentLookups {
 public:
  virtual Asset* findAsset(std::string_view name, const TypeInfo& kind) = 0;
  // A reflected kind by name, scene objects ("GameObject") included; null when there is none.
  virtual const TypeInfo* typeByName(std::string_view name) = 0;

 protected:
  ~ContentLookups() = default;
};

}  // namespace sw

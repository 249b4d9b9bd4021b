/*
 * Gives data assets their common reflected base type, defined without fields, and a default report
 * of null.
 */
#include "engine/content/Asset.h"

#include <nlohmann/json.hpp>

#include "engine/reflect/TypeBuilder.h"

namespace sw {

TypeInfo& Asset::staticType() {
  static TypeInfo& info = TypeBuilder<Asset>::define("Asset", nullptr, [](TypeBuilder<Asset>&) {});
  return info;
}
// Makes staticType() run during static initialisation, without waiting for a first use.
[[maybe_unused]] static const TypeInfo& swRegisteredAsset = Asset::staticType();

nlohmann::ordered_json Asset::report() const { return nullptr; }

}  // namespace sw

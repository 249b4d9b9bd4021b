#include "engine/content/Asset.h"

#include "engine/reflect/TypeBuilder.h"

namespace sw {

TypeInfo& Asset::staticType() {
  static TypeInfo& info = TypeBuilder<Asset>::define("Asset", nullptr, [](TypeBuilder<Asset>&) {});
  return info;
}
[[maybe_unused]] static const TypeInfo& swRegisteredAsset = Asset::staticType();

}  // namespace sw

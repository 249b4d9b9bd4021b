#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/TexturePattern.h"

namespace sw {

// How a surface looks: colour, optional emission (with the keyword "_EMISSION"), a procedural
// texture and its offset. Shared by name from level data; a renderer can make its own copy.
class Material : public Asset {
  SW_TYPE(Material)
 public:
  static constexpr const char* kEmission = "_EMISSION";

  Color color = Color::white();
  Color emissionColor = Color::black();
  std::vector<std::string> keywords;  // kept sorted, each once
  TexturePattern pattern = TexturePattern::None;
  Color patternColor = Color::black();
  float patternScale = 1;
  Vec2 textureOffset;

  void enableKeyword(std::string_view k);
  void disableKeyword(std::string_view k);
  bool isKeywordEnabled(std::string_view k) const;
  // Emission as the renderer adds it: black unless "_EMISSION" is on.
  Color emission() const { return isKeywordEnabled(kEmission) ? emissionColor : Color::black(); }

  // A copy with every setting; named after this one with " (copy)".
  std::unique_ptr<Material> clone() const;

  void onAfterLoad() override;
};

}  // namespace sw

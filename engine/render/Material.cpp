/*
 * Registers a material's settings and treats its keywords as a sorted set. Enabling, disabling and
 * lookup all use binary search, so they depend on that order; onAfterLoad establishes it for lists
 * that come from data.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include "engine/reflect/FieldRanges.h"

namespace sw {

SW_REGISTER(Material, Asset) {
  t.field("color", &Material::color).range(0, 1);
  t.field("emissionColor", &Material::emissionColor).range(0, 1);
  t.field("keywords", &Material::keywords);
  t.field("pattern", &Material::pattern);
  t.field("patternColor", &Material::patternColor).range(0, 1);
  t.field("patternScale", &Material::patternScale).range(0, ranges::kScale);
  t.field("textureOffset", &Material::textureOffset).range(-ranges::kExtent, ranges::kExtent);
}

void Material::enableKeyword(std::string_view k) {
  auto at = std::lower_bound(keywords.begin(), keywords.end(), k);
  // Inserting at the lower bound keeps the order, and a keyword already there is left alone.
  if (at == keywords.end() || *at != k) keywords.insert(at, std::string(k));
}

void Material::disableKeyword(std::string_view k) {
  auto at = std::lower_bound(keywords.begin(), keywords.end(), k);
  if (at != keywords.end() && *at == k) keywords.erase(at);
}

bool Material::isKeywordEnabled(std::string_view k) const {
  return std::binary_search(keywords.begin(), keywords.end(), k);
}

std::unique_ptr<Material> Material::clone() const {
  // Settings are copied one by one, so a field added to the class must be added here too.
  auto c = std::make_unique<Material>();
  c->setName(name() + " (copy)");
  c->color = color;
  c->emissionColor = emissionColor;
  c->keywords = keywords;
  c->pattern = pattern;
  c->patternColor = patternColor;
  c->patternScale = patternScale;
  c->textureOffset = textureOffset;
  return c;
}

void Material::onAfterLoad() {
  std::sort(keywords.begin(), keywords.end());
  // unique drops adjacent repeats only, so the sort has to come first: B, A, B becomes A, B, B and
  // then A, B.
  keywords.erase(std::unique(keywords.begin(), keywords.end()), keywords.end());
}

}  // namespace sw

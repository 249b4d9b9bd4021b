/*
 * Checks that renderers share a material until one of them changes it, and that the change then
 * stays with that renderer. Reading goes through drawnMaterial(), while material() and the setters
 * first give the object its own copy. Setting a shared material ends that.
 */
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"

using namespace sw;

namespace {

// Members are initialised in the order they are declared, and rendererWith() uses both world and
// stone, so a and b must come after them.
struct MaterialTest : ::testing::Test {
  std::unique_ptr<Content> content = Content::fromFiles({{"render/stone.json", R"({
    "name": "Stone", "kind": "Material", "color": "#808080", "emissionColor": [1, 0.5, 0],
    "keywords": ["_RIM", "_RIM"], "pattern": "Checker", "textureOffset": [0.25, 0]
  })"}});
  World world{content.get()};
  Material* stone = content->asset<Material>("Stone");
  Renderer& a = rendererWith("A");
  Renderer& b = rendererWith("B");

  Renderer& rendererWith(const char* name) {
    auto& r = world.createObject(name).addComponent<Renderer>();
    r.setSharedMaterial(stone);
    return r;
  }
};

TEST_F(MaterialTest, ChangingAnObjectsMaterialLeavesTheSharedOneAndOthersAlone) {
  ASSERT_NE(stone, nullptr);
  EXPECT_EQ(stone->keywords, std::vector<std::string>{"_RIM"});  // duplicates fold on load
  EXPECT_EQ(a.drawnMaterial(), stone);
  EXPECT_FALSE(a.hasOwnMaterial());

  // The first call makes the copy, and later calls return the same one.
  Material& own = a.material();
  EXPECT_EQ(&a.material(), &own);  // made once
  EXPECT_NE(&own, stone);
  EXPECT_EQ(own.color, stone->color);  // starts as a faithful copy
  EXPECT_EQ(own.pattern, TexturePattern::Checker);
  EXPECT_TRUE(own.isKeywordEnabled("_RIM"));

  own.color = Color::red();
  a.enableKeyword(Material::kEmission);
  a.setTextureOffset({0.5f, 0.75f});
  EXPECT_TRUE(a.isKeywordEnabled("_EMISSION"));
  // The emission colour came with the asset but takes effect only while the _EMISSION keyword is
  // on. That is why the shared material still gives black below.
  EXPECT_EQ(a.drawnMaterial()->emission(), (Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(a.textureOffset().y, 0.75f);

  EXPECT_FALSE(stone->isKeywordEnabled("_EMISSION"));
  EXPECT_EQ(stone->emission(), Color::black());
  EXPECT_NE(stone->color, Color::red());
  EXPECT_EQ(stone->textureOffset.x, 0.25f);
  EXPECT_FALSE(b.isKeywordEnabled("_EMISSION"));
  EXPECT_EQ(b.drawnMaterial(), stone);

  a.disableKeyword("_EMISSION");
  a.disableKeyword("_EMISSION");  // twice is harmless
  EXPECT_FALSE(a.isKeywordEnabled("_EMISSION"));
  EXPECT_TRUE(a.isKeywordEnabled("_RIM"));

  // Giving a new shared material drops the object's own copy.
  a.setSharedMaterial(stone);
  // The copy goes even though the material set is the one it was made from, so the red colour is
  // lost.
  EXPECT_FALSE(a.hasOwnMaterial());
  EXPECT_EQ(a.drawnMaterial(), stone);
}

TEST_F(MaterialTest, AnObjectWithoutMaterialGetsADefaultOwnOne) {
  auto& r = world.createObject("Bare").addComponent<Renderer>();
  EXPECT_EQ(r.drawnMaterial(), nullptr);
  // Asking about a keyword creates nothing. Enabling one needs a material to hold it, so the
  // renderer makes a white one of its own.
  EXPECT_FALSE(r.isKeywordEnabled("_EMISSION"));
  r.enableKeyword("_EMISSION");
  ASSERT_NE(r.drawnMaterial(), nullptr);
  EXPECT_TRUE(r.isKeywordEnabled("_EMISSION"));
  EXPECT_EQ(r.drawnMaterial()->color, Color::white());
}

}  // namespace

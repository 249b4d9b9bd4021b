/*
 * Loads a small project from in-memory JSON and follows it from parsed assets, through a loaded
 * scene, to a running effect. The first test checks the mesh and material assets, then the
 * components that refer to them by name, then steps the world until the one-shot effect is gone.
 * The second adds one broken asset to the same files and expects loading to fail with the path of
 * the bad field.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/content/Content.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/LineDrawer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"

using namespace sw;

namespace {

// Level data building a hero from parts and a scene around it.
std::map<std::string, std::string> files() {
  // Maps each file's path to its text. Colours appear both as hex strings and as number lists, so
  // both forms are parsed.
  return {
      {"project.json", R"({"tags": ["MainCamera"]})"},
      {"render/hero.json", R"({"assets": [
        {"name": "HeroMesh", "kind": "MeshAsset", "parts": [
          {"shape": "Capsule", "position": [0, 1, 0], "color": "#3366CC"},
          {"shape": "Sphere", "position": [0, 2.3, 0], "scale": [0.6, 0.6, 0.6]},
          {"shape": "Cone", "position": [0.6, 1.2, 0], "rotation": [0, 0, 90], "scale": [0.2, 0.8, 0.2]}
        ]},
        {"name": "Glow", "kind": "Material", "color": [1, 1, 1], "keywords": ["_EMISSION"], "emissionColor": "#FF8800"}
      ]})"},
      {"anim/hero.json", R"({"name": "HeroAnim", "kind": "AnimationController",
        "states": [{"name": "Idle", "loop": true}]})"},
      {"scenes/Arena.json", R"({"objects": [
        {"name": "Camera", "tag": "MainCamera", "position": [0, 8, -8], "rotation": [45, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 50, "backgroundColor": "#102030"}]},
        {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "DirectionalLight", "intensity": 1.2}]},
        {"name": "Hero", "components": [
          {"type": "Renderer", "mesh": "HeroMesh", "material": "Glow"},
          {"type": "Animator", "controller": "HeroAnim"},
          {"type": "LineDrawer", "positions": [[0, 0, 0], [0, 0, 4]], "width": 0.05}]},
        {"name": "Sparks", "components": [{"type": "ParticleEmitter", "looping": false, "burst": 12, "rate": 0,
          "shape": "Cone", "whenDone": "Destroy",
          "colorOverLife": {"keys": [{"time": 0, "color": "#FFFF00"}, {"time": 1, "color": [1, 0, 0, 0]}]}}]}
      ]})"},
  };
}

TEST(RenderContentTest, LevelDataConfiguresMeshesMaterialsAndRenderComponents) {
  // Must outlive the world below, which is handed a bare pointer to it; being declared first, it
  // is destroyed last.
  auto c = Content::fromFiles(files());
  auto* mesh = c->asset<MeshAsset>("HeroMesh");
  ASSERT_NE(mesh, nullptr);
  ASSERT_EQ(mesh->parts.size(), 3u);
  EXPECT_EQ(mesh->parts[0].shape, PrimitiveShape::Capsule);
  EXPECT_EQ(mesh->parts[0].color, Color32(0x33, 0x66, 0xCC).toColor());
  // The cone lies on its side: its 0.8-high axis now runs along x.
  Vec3 lo, hi;
  mesh->bounds(lo, hi);
  // The cone's half height is 0.5 * 0.8 = 0.4, and the turn of 90 degrees about z lays it along x
  // around the part's centre at 0.6.
  EXPECT_NEAR(hi.x, 0.6f + 0.4f, 1e-4f);
  // The sphere sets the top: centre 2.3 plus radius 0.5 * 0.6 = 0.3. The capsule sets the bottom:
  // centre 1 less half height 1.
  EXPECT_NEAR(hi.y, 2.6f, 1e-4f);
  EXPECT_NEAR(lo.y, 0, 1e-4f);

  World w(c.get());
  ASSERT_TRUE(w.loadSceneNow("Arena"));
  Camera* cam = Camera::main(w);
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->fieldOfView, 50);
  // The camera looks down at the hero standing at the origin.
  Vec3 s = cam->worldToScreen({0, 0, 0}, 1000, 500);
  // From (0, 8, -8) a pitch of 45 degrees points straight at the origin, so it lands in the middle
  // of the 1000 by 500 screen.
  EXPECT_NEAR(s.x, 500, 1e-2f);
  EXPECT_NEAR(s.y, 250, 1e-2f);

  GameObject* hero = w.findByName("Hero");
  auto* r = hero->getComponent<Renderer>();
  EXPECT_EQ(r->mesh, mesh);
  EXPECT_TRUE(r->isKeywordEnabled("_EMISSION"));
  EXPECT_EQ(r->sharedMaterial(), c->asset<Material>("Glow"));
  EXPECT_EQ(hero->getComponent<Animator>()->stateName(), "Idle");
  EXPECT_EQ(hero->getComponent<LineDrawer>()->positionCount(), 2);
  EXPECT_NEAR(DirectionalLight::main(w)->intensity, 1.2f, 1e-6f);

  auto* sparks = w.findByName("Sparks")->getComponent<ParticleEmitter>();
  // Halfway between the keys (1, 1, 0, 1) and (1, 0, 0, 0); alpha is blended along with the
  // colour.
  EXPECT_EQ(sparks->colorOverLife.evaluate(0.5f), (Color{1, 0.5f, 0, 0.5f}));
  // With a rate of 0 the 12 particles can come only from the burst, which fires in the first step.
  w.step(0.1f);
  EXPECT_EQ(sparks->particleCount(), 12);
  for (int i = 0; i < 12; ++i) w.step(0.1f);
  EXPECT_EQ(w.findByName("Sparks"), nullptr);  // the one-shot effect cleaned itself up
}

TEST(RenderContentTest, BadRenderDataNamesTheField) {
  auto f = files();
  // Blob is no known shape, and its part is the first in the list, hence parts[0] in the message.
  f["render/bad.json"] = R"({"name": "Blob", "kind": "MeshAsset", "parts": [{"shape": "Blob"}]})";
  try {
    Content::fromFiles(f);
    ADD_FAILURE() << "loaded a mesh of an unknown shape";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("field \"parts[0].shape\": expected one of Cube, Sphere"),
              std::string::npos)
        << e.what();
  }
}

}  // namespace

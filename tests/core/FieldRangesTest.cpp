// Designer fields hold their ranges at load: out of range is an error naming the field and the
// range, and so is level data that would make a sound too costly to make.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Content.h"

using namespace sw;

namespace {

std::string loadError(const std::string& component, const std::string& placement = "",
                      const std::string& asset = "") {
  std::map<std::string, std::string> files = {
      {"scenes/Arena.json", R"({"objects": [{"name": "A")" + placement + R"(, "components": [)" + component + "]}]}"}};
  if (!asset.empty()) files["assets/a.json"] = asset;
  try {
    Content::fromFiles(files)->checkScenes();
  } catch (const LoadError& e) {
    return e.what();
  }
  return "(loaded)";
}

}  // namespace

TEST(FieldRanges, ValuesOutsideTheirFieldsRangeAreErrorsNamingTheRange) {
  struct Case {
    std::string component, placement, asset, expect;
  } cases[] = {
      {R"({"type": "SphereCollider", "radius": -1})", "", "",
       R"(content/scenes/Arena.json: object "A": component SphereCollider, field "radius": -1 is outside the range 0 to 10000)"},
      {R"({"type": "BoxCollider", "size": [1, 2e6, 1]})", "", "",
       R"(content/scenes/Arena.json: object "A": component BoxCollider, field "size": 2000000.0 is outside the range 0 to 10000)"},
      {R"({"type": "NavSurface", "cellSize": 0})", "", "",
       R"(content/scenes/Arena.json: object "A": component NavSurface, field "cellSize": 0 is outside the range 0.01 to 100)"},
      {R"({"type": "ParticleEmitter", "maxParticles": 1000000})", "", "",
       R"(content/scenes/Arena.json: object "A": component ParticleEmitter, field "maxParticles": 1000000 is outside the range 0 to 100000)"},
      {R"({"type": "ParticleEmitter", "lifetime": -0.5})", "", "",
       R"(content/scenes/Arena.json: object "A": component ParticleEmitter, field "lifetime": -0.5 is outside the range 0 to 86400)"},
      {R"({"type": "ParticleEmitter", "maxParticles": 2147483648})", "", "",
       R"(content/scenes/Arena.json: object "A": component ParticleEmitter, field "maxParticles": 2147483648 is outside the range 0 to 100000)"},
      {R"({"type": "ParticleEmitter", "shape": 99})", "", "",
       R"(content/scenes/Arena.json: object "A": component ParticleEmitter, field "shape": an enumeration's numbers go from 0 to 1, got 99)"},
      {"", R"(, "position": [0, 0, 1e7])", "",
       R"(content/scenes/Arena.json: object "A": "position": 10000000.0 is outside the range -10000.0 to 10000.0)"},
      {"", R"(, "scale": [1, -5000, 1])", "",
       R"(content/scenes/Arena.json: object "A": "scale": -5000.0 is outside the range -1000.0 to 1000.0)"},
      {R"({"type": "Animator", "speed": 1e6})", "", "",
       R"(content/scenes/Arena.json: object "A": component Animator, field "speed": 1000000.0 is outside the range -100000 to 100000)"},
      {R"({"type": "Image", "fillAmount": 1.5})", "", "",
       R"(content/scenes/Arena.json: object "A": component Image, field "fillAmount": 1.5 is outside the range 0 to 1)"},
      {R"({"type": "NecroticTower", "percentOfDamageToHeal": 50})", "", "",
       R"(content/scenes/Arena.json: object "A": component NecroticTower, field "percentOfDamageToHeal": 50 is outside the range 0 to 1)"},
      {R"({"type": "WaveSpawner", "waves": [{"rate": -1}]})", "", "",
       R"(content/scenes/Arena.json: object "A": component WaveSpawner, field "waves[0].rate": -1 is outside the range 0 to 86400)"},
      {"", "", R"({"name": "Gold", "kind": "FloatVariable", "Value": 1e12})",
       R"(content/assets/a.json: asset "Gold", field "Value": 1000000000000.0 is outside the range -1e+09 to 1e+09)"},
      {"", "", R"({"name": "Mix", "kind": "AudioMixer", "groups": [{"name": "Music", "volume": 40}]})",
       R"(content/assets/a.json: asset "Mix", field "groups[0].volume": 40 is outside the range -80 to 20)"},
      // A sound of a note every millisecond for two minutes, each held for a minute.
      {"", "",
       R"({"name": "Buzz", "kind": "AudioClip", "tempo": 1000, "duration": 120,
           "tracks": [{"notes": [0], "stepBeats": 0.015625, "voice": {"envelope": {"release": 60}}}]})",
       "content/assets/a.json: audio clip \"Buzz\": its layers and notes sound 7680156 seconds in all, beyond the limit "
       "of 12000"},
  };
  for (auto& c : cases) EXPECT_EQ(loadError(c.component, c.placement, c.asset), c.expect) << c.component << c.placement;
}

// Designer fields hold their ranges at load: out of range is an error naming the field and the
// range, and so is level data that would make a sound too costly to make.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Content.h"
#include "engine/content/ContentFieldTypes.h"
#include "engine/reflect/RangeText.h"

using namespace sw;

namespace {

// Builds a scene with one object, A, and returns the message of the first fault found. The
// arguments are pasted in as raw JSON text: component goes inside the components list, where an
// empty string leaves the list empty, and placement follows the name directly, so it has to begin
// with a comma, as in , "scale": [1, 1, 1]. The asset text becomes a file of its own.
std::string loadError(const std::string& component, const std::string& placement = "",
                      const std::string& asset = "") {
  std::map<std::string, std::string> files = {
      {"scenes/Arena.json", R"({"objects": [{"name": "A")" + placement + R"(, "components": [)" + component + "]}]}"}};
  // Without an asset no file is added at all, because an empty file would itself fail as JSON and
  // hide the fault being tested.
  if (!asset.empty()) files["assets/a.json"] = asset;
  try {
    // Both calls are needed: fromFiles throws for a bad asset, while faults in the scene come out
    // through checkScenes.
    Content::fromFiles(files)->checkScenes();
  } catch (const LoadError& e) {
    return e.what();
  }
  // Reached only when nothing was thrown. It matches no expected message, so a bad value that gets
  // accepted fails its case.
  return "(loaded)";
}

}  // namespace

// Each case holds one fault, placed in a component, in the object's own placement or in an asset.
// For vectors, colours and lists, the message quotes the offending number alone: size [1, 2e6, 1]
// is reported as 2,000,000. The maxParticles of 2147483648 is one more than an int holds and must
// be quoted unchanged, so the range has to be checked before the number is narrowed.
TEST(FieldRanges, ValuesOutsideTheirFieldsRangeAreErrorsNamingTheRange) {
  struct Case {
    std::string component, placement, asset, expect;
  } cases[] = {
      {R"({"type": "SphereCollider", "radius": -1})", "", "",
       R"(content/scenes/Arena.json: object "A": component SphereCollider, field "radius": -1 is outside the range 0 to 10,000)"},
      {R"({"type": "BoxCollider", "size": [1, 2e6, 1]})", "", "",
       R"(content/scenes/Arena.json: object "A": component BoxCollider, field "size": 2,000,000 is outside the range 0 to 10,000)"},
      {R"({"type": "NavSurface", "cellSize": 0})", "", "",
       R"(content/scenes/Arena.json: object "A": component NavSurface, field "cellSize": 0 is outside the range 0.01 to 100)"},
      {R"({"type": "ParticleEmitter", "maxParticles": 1000000})", "", "",
       R"(content/scenes/Arena.json: object "A": component ParticleEmitter, field "maxParticles": 1,000,000 is outside the range 0 to 100,000)"},
      {R"({"type": "ParticleEmitter", "lifetime": -0.5})", "", "",
       R"(content/scenes/Arena.json: object "A": component ParticleEmitter, field "lifetime": -0.5 is outside the range 0 to 86,400)"},
      {R"({"type": "ParticleEmitter", "maxParticles": 2147483648})", "", "",
       R"(content/scenes/Arena.json: object "A": component ParticleEmitter, field "maxParticles": 2,147,483,648 is outside the range 0 to 100,000)"},
      {R"({"type": "ParticleEmitter", "shape": 99})", "", "",
       R"(content/scenes/Arena.json: object "A": component ParticleEmitter, field "shape": an enumeration's numbers go from 0 to 1, got 99)"},
      {"", R"(, "position": [0, 0, 1e7])", "",
       R"(content/scenes/Arena.json: object "A": "position": 10,000,000 is outside the range -10,000 to 10,000)"},
      {"", R"(, "scale": [1, -5000, 1])", "",
       R"(content/scenes/Arena.json: object "A": "scale": -5,000 is outside the range -1,000 to 1,000)"},
      {R"({"type": "Animator", "speed": 1e6})", "", "",
       R"(content/scenes/Arena.json: object "A": component Animator, field "speed": 1,000,000 is outside the range -100,000 to 100,000)"},
      {R"({"type": "Image", "fillAmount": 1.5})", "", "",
       R"(content/scenes/Arena.json: object "A": component Image, field "fillAmount": 1.5 is outside the range 0 to 1)"},
      {R"({"type": "NecroticTower", "percentOfDamageToHeal": 50})", "", "",
       R"(content/scenes/Arena.json: object "A": component NecroticTower, field "percentOfDamageToHeal": 50 is outside the range 0 to 1)"},
      {R"({"type": "WaveSpawner", "waves": [{"rate": -1}]})", "", "",
       R"(content/scenes/Arena.json: object "A": component WaveSpawner, field "waves[0].rate": -1 is outside the range 0 to 86,400)"},
      {"", "", R"({"name": "Gold", "kind": "FloatVariable", "Value": 1e12})",
       R"(content/assets/a.json: asset "Gold", field "Value": 1,000,000,000,000 is outside the range -1,000,000,000 to 1,000,000,000)"},
      // A colour written in bytes where its components go from 0 to 1.
      {R"({"type": "Image", "color": [255, 128, 0]})", "", "",
       R"(content/scenes/Arena.json: object "A": component Image, field "color": 255 is outside the range 0 to 1)"},
      // Each entry of a list, and each component of a vector entry.
      {R"({"type": "LineDrawer", "positions": [[0, 0, 0], [0, 2e4, 0]]})", "", "",
       R"(content/scenes/Arena.json: object "A": component LineDrawer, field "positions[1]": 20,000 is outside the range -10,000 to 10,000)"},
      // A field naming a variable holds the variable's value to the range of the field's use.
      {R"({"type": "EnemyMove", "EnemyDetectionRange": "Sight"})", "",
       R"({"name": "Sight", "kind": "FloatVariable", "Value": -3.5})",
       R"(content/scenes/Arena.json: object "A": component EnemyMove, field "EnemyDetectionRange": names the FloatVariable "Sight", whose Value -3.5 is outside the range 0 to 10,000)"},
      {R"({"type": "PlayerExpManager", "_playerExpNeededToLvl": ["Lvl2", "Lvl3"]})", "",
       R"({"assets": [{"name": "Lvl2", "kind": "FloatVariable", "Value": 10},
                      {"name": "Lvl3", "kind": "FloatVariable", "Value": 0.2}]})",
       R"(content/scenes/Arena.json: object "A": component PlayerExpManager, field "_playerExpNeededToLvl[1]": names the FloatVariable "Lvl3", whose Value 0.2 is outside the range 1 to 1,000,000,000)"},
      {"", "", R"({"name": "Mix", "kind": "AudioMixer", "groups": [{"name": "Music", "volume": 40}]})",
       R"(content/assets/a.json: asset "Mix", field "groups[0].volume": 40 is outside the range -80 to 20)"},
      // A sound of a note every millisecond for two minutes, each held for a minute.
      {"", "",
       R"({"name": "Buzz", "kind": "AudioClip", "tempo": 1000, "duration": 120,
           "tracks": [{"notes": [0], "stepBeats": 0.015625, "voice": {"envelope": {"release": 60}}}]})",
       "content/assets/a.json: audio clip \"Buzz\": its layers and notes sound 7680156 seconds in all, beyond the limit "
       "of 12000"},
  };
  // The sum behind the last case: at tempo 1000 a beat is 0.06 seconds, so a step of 0.015625
  // beats is 0.0009375 seconds and 120 seconds hold 128,000 notes. A release of 60 seconds for
  // each makes 7,680,000, nearly all of the 7,680,156 in the message. The limit is on the summed
  // sound, not on the clip's length of two minutes.
  for (auto& c : cases) EXPECT_EQ(loadError(c.component, c.placement, c.asset), c.expect) << c.component << c.placement;
}

namespace sw::test {
// A data asset with a value, and one that names it for a use of its own.
class Gauge : public Asset {
  SW_TYPE(Gauge)
 public:
  // The starting 0 lies outside the dial's range of 1 to 10, so a dial checked before this gauge
  // is filled would be refused whatever the file says.
  float level = 0;
};
// asValue marks level as the number that stands for the whole gauge when another field names it,
// and the error message quotes it by this field's name.
SW_REGISTER(Gauge, Asset) { t.field("level", &Gauge::level).asValue(); }
class Dial : public Asset {
  SW_TYPE(Dial)
 public:
  Gauge* gauge = nullptr;
};
// The field is a pointer, so the range applies to the value of the gauge it names. The gauge
// itself has no range, and a level of 50 is wrong only for this use.
SW_REGISTER(Dial, Asset) { t.field("gauge", &Dial::gauge).range(1, 10); }
}  // namespace sw::test

TEST(FieldRanges, AnAssetNamingAnotherHoldsItsFilledValueWhateverTheFileOrder) {
  // a.json is read first: the dial's range waits until the gauge it names is filled.
  auto load = [](const std::string& level) -> std::string {
    try {
      Content::fromFiles({{"assets/a.json", R"({"name": "Dial", "kind": "Dial", "gauge": "Tank"})"},
                          {"assets/b.json", R"({"name": "Tank", "kind": "Gauge", "level": )" + level + "}"}});
    } catch (const LoadError& e) {
      return e.what();
    }
    return "(loaded)";
  };
  // Loads only if the check sees the 5 from b.json and not the 0 that a new gauge starts with.
  EXPECT_EQ(load("5"), "(loaded)");
  // The error names a.json, which holds the reference and its range, although the number 50 is
  // written in b.json.
  EXPECT_EQ(load("50"),
            R"(content/assets/a.json: asset "Dial", field "gauge": names the Gauge "Tank", whose level 50 is outside the range 1 to 10)");
}

// The cases cover the edges of the format: 999 is too short for a comma, a fraction follows the
// grouped part, negative zero loses its sign, and very large numbers keep an exponent in place of
// a long row of digits. 0.2f widened to a double is about 0.200000003, yet it must read 0.2, as a
// designer would write it.
TEST(FieldRanges, RangesAreWrittenInFullWithThousandsGrouped) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {{1e9, "1,000,000,000"}, {-1e9, "-1,000,000,000"}, {999, "999"}, {-1000.5, "-1,000.5"},
               {0.015625, "0.015625"}, {0.01, "0.01"},           {0.2f, "0.2"}, {-0.0, "0"},
               {1e300, "1e300"},       {-2.5e20, "-2.5e20"}};
  for (auto& c : cases) EXPECT_EQ(boundText(c.v), c.text) << c.v;
  EXPECT_EQ(rangeText(-80, 20), "-80 to 20");
}

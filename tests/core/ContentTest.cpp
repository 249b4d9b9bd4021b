/*
 * Checks how game data written as JSON becomes assets, templates and scenes, and which message
 * comes back for data that is refused. The tests hand Content::fromFiles a map from path to text,
 * in most cases the small project of baseFiles with a file added or replaced, and then load scenes
 * or copy templates in a World built on that Content. Bad assets, templates and project settings
 * make fromFiles itself throw, while a bad scene is reported only when that scene is asked for.
 * The journal is shared between tests, so it must be cleared just before the step whose entries
 * are compared.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Probe.h"
#include "engine/content/Content.h"
#include "engine/content/ContentFieldTypes.h"
#include "engine/content/ResponseList.h"
#include "engine/core/Log.h"

using namespace sw;
using namespace sw::test;

namespace {

// Returned by value, so a test can change its own copy. Paths in the data start from different
// places: inside the template, "Eye" and "." are looked up from the template's root, while in the
// scene "Placed/Eye" starts among the scene's top objects. The tests rely on these exact names and
// labels, on layer number 10 and on the Score of 100, so a change here shifts what they expect.
std::map<std::string, std::string> baseFiles() {
  return {
      {"project.json", R"({"layers": {"10": "Enemy"}})"},
      {"assets/counters.json",
       R"({"assets": [{"name": "Score", "kind": "Counter", "Value": 100}, {"name": "Lives", "kind": "Counter", "Value": 3}]})"},
      {"templates/Pawn.json", R"({
        "name": "Pawn", "tag": "Enemy", "layer": "Enemy",
        "components": [{"type": "Probe", "label": "pawn", "other": "Eye", "otherProbe": "Eye"}],
        "children": [{"name": "Eye", "position": [0, 1, 0], "components": [{"type": "Probe", "label": "eye", "other": "."}]}]
      })"},
      {"scenes/Arena.json", R"({"objects": [
        {"name": "Spawner", "components": [{"type": "Probe", "label": "spawner", "spawn": "Pawn", "other": "Placed/Eye"}]},
        {"template": "Pawn", "name": "Placed", "position": [5, 0, 0],
         "components": [{"type": "Probe", "label": "placed"}]},
        {"name": "Button", "components": [{"type": "Probe", "label": "button"}]}
      ]})"},
  };
}

TEST(ContentTest, AssetsLoadOnceWithAfterLoadStepsAndOutliveScenes) {
  auto c = Content::fromFiles(baseFiles());
  auto* score = c->asset<Counter>("Score");
  ASSERT_NE(score, nullptr);
  EXPECT_EQ(score->RuntimeValue, 100);  // after-load step
  // 37 differs from the 100 that loading gives, so a scene load that filled the asset again would
  // show below.
  score->RuntimeValue = 37;
  World w(c.get());
  ASSERT_TRUE(w.loadSceneNow("Arena"));
  // The second load replaces a scene that is already there, so the asset has to survive a scene
  // being taken down as well as one being built.
  ASSERT_TRUE(w.loadSceneNow("Arena"));
  EXPECT_EQ(score->RuntimeValue, 37);  // scenes come and go, the asset keeps its value
  // The temporary Content lasts until the end of the whole expression, which is long enough for
  // its asset to be read.
  EXPECT_EQ(Content::fromFiles(baseFiles())->asset<Counter>("Score")->RuntimeValue, 100);  // loaded anew
  // An unknown name is answered with null, not with a LoadError.
  EXPECT_EQ(c->findAsset("Nothing"), nullptr);
}

TEST(ContentTest, CloningPointsInnerReferencesIntoTheCopyAndKeepsOuterOnes) {
  auto c = Content::fromFiles(baseFiles());
  World w(c.get());
  ASSERT_TRUE(w.loadSceneNow("Arena"));
  auto* spawnerObj = w.findByName("Spawner");
  auto* spawner = spawnerObj->getComponent<Probe>();
  ASSERT_NE(spawner->spawn, nullptr);
  GameObject* placed = w.findByName("Placed");
  ASSERT_NE(placed, nullptr);
  // The scene's path leads through the instance to a child that only the template lists, so it can
  // be resolved only once the template has been expanded into the scene.
  EXPECT_EQ(spawner->other, &placed->transform().find("Eye")->gameObject());
  // The instance's override changed the template's component in place.
  EXPECT_EQ(placed->getComponent<Probe>()->label, "placed");
  EXPECT_EQ(placed->transform().position(), Vec3(5, 0, 0));

  // Two copies of one template show that each keeps its references to itself: one left on the
  // template, or moved along to the latest copy, would fail a check below.
  GameObject& a = w.instantiate(*spawner->spawn, {1, 0, 0}, Quat::identity());
  GameObject& b = w.instantiate(*spawner->spawn, {2, 0, 0}, Quat::identity());
  auto* pa = a.getComponent<Probe>();
  auto* pb = b.getComponent<Probe>();
  EXPECT_EQ(pa->other, &a.transform().child(0)->gameObject());
  EXPECT_EQ(pb->other, &b.transform().child(0)->gameObject());
  EXPECT_EQ(pa->otherProbe, a.transform().child(0)->gameObject().getComponent<Probe>());
  EXPECT_EQ(a.transform().child(0)->gameObject().getComponent<Probe>()->other, &a);  // "." is the root
  EXPECT_EQ(a.tag(), "Enemy");
  // The template names its layer; project.json gives that name the number 10, and the object holds
  // the number.
  EXPECT_EQ(a.layer(), 10);
  // position() is in world space: the copy stands at (1, 0, 0) and its Eye is offset by (0, 1, 0),
  // which adds up to (1, 1, 0) without any rotation.
  EXPECT_EQ(a.transform().child(0)->position(), Vec3(1, 1, 0));
}

// The World is never stepped here, so the entries can only have been written during instantiate.
// The parent is both created and enabled before its child is created, so a parent's creation step
// cannot count on its children having run theirs.
TEST(ContentTest, TemplateCopyRunsCreationAndEnablingBeforeReturning) {
  auto c = Content::fromFiles(baseFiles());
  World w(c.get());
  journal().clear();
  w.instantiate(*c->findTemplate("Pawn"));
  EXPECT_EQ(journal(), (std::vector<std::string>{"pawn.create", "pawn.enable", "eye.create", "eye.enable"}));
}

TEST(ContentTest, BadDataIsReportedWithFileObjectAndField) {
  struct Case {
    const char* file;
    const char* text;
    const char* expect;
  } cases[] = {
      {"scenes/Bad.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "content/scenes/Bad.json: object \"A\": unknown kind of behaviour \"Nope\""},
      {"scenes/Bad.json",
       R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "lable": "x"}]}]}]})",
       "content/scenes/Bad.json: object \"A/B\": component Probe: unknown field \"lable\""},
      {"scenes/Bad.json",
       R"({"objects": [{"name": "A", "components": [{"type": "Probe", "number": "three"}]}]})",
       "content/scenes/Bad.json: object \"A\": component Probe, field \"number\": expected a number, got the "
       "text \"three\""},
      {"scenes/Bad.json",
       R"({"objects": [{"name": "A", "components": [{"type": "Probe", "number": 1000.5}]}]})",
       "content/scenes/Bad.json: object \"A\": component Probe, field \"number\": 1,000.5 is outside the "
       "range -1,000 to 1,000"},
      {"scenes/Bad.json",
       R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": "Ghost"}]}]})",
       "content/scenes/Bad.json: object \"A\": component Probe, field \"other\": no object at path "
       "\"Ghost\""},
      {"scenes/Bad.json",
       R"({"objects": [{"name": "A", "components": [{"type": "Probe", "spawn": "Ghost"}]}]})",
       "content/scenes/Bad.json: object \"A\": component Probe, field \"spawn\": no object template is named "
       "\"Ghost\""},
      {"scenes/Bad.json",
       R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Probe", "otherProbe": "A"}]}]})",
       "content/scenes/Bad.json: object \"B\": component Probe, field \"otherProbe\": the object \"A\" has "
       "no Probe"},
      {"scenes/Bad.json", R"({"objects": [{"name": "A", "layer": "Nowhere"}]})",
       "content/scenes/Bad.json: object \"A\": no layer is named \"Nowhere\""},
      {"scenes/Bad.json", R"({"objects": [{"name": "A", "positon": [0, 0, 0]}]})",
       "content/scenes/Bad.json: object \"A\": unknown key \"positon\""},
      {"scenes/Bad.json", R"({"objects": [{"template": "Ghost"}]})",
       "content/scenes/Bad.json: no object template is named \"Ghost\""},
  };
  for (auto& cs : cases) {
    auto files = baseFiles();
    files[cs.file] = cs.text;
    // This stands outside the try block: a set of files with a bad scene must still load, and the
    // fault comes out only at scene().
    auto c = Content::fromFiles(files);
    try {
      c->scene("Bad");
      ADD_FAILURE() << "no error for " << cs.text;
    } catch (const LoadError& e) {
      // The whole message is compared, so a change of wording in the loader has to be made in the
      // table too.
      EXPECT_EQ(std::string(e.what()), cs.expect);
    }
    // A bad scene is not loaded and the current one stays.
    World w(c.get());
    // A good scene must be current first, or nothing could show that the failed load left it
    // alone.
    ASSERT_TRUE(w.loadSceneNow("Arena"));
    // The capture starts after the good load, so the single line counted below belongs to the
    // failed one.
    LogCapture cap;
    // Through the World, the fault that scene() throws becomes a false return and one log line.
    EXPECT_FALSE(w.loadSceneNow("Bad"));
    EXPECT_EQ(w.activeSceneName(), "Arena");
    EXPECT_NE(w.findByName("Spawner"), nullptr);
    EXPECT_EQ(cap.lines().size(), 1u);
  }
}

// Both ends belong to the range. The value -1000.01 is still outside it as a float, whose steps
// near 1000 are about 0.00006, so the refusal does not hang on whether the check comes before or
// after narrowing.
TEST(ContentTest, ARangedFieldTakesItsEndsAndRefusesBeyondThem) {
  const std::pair<double, bool> cases[] = {{-1000, true}, {1000, true}, {-1000.01, false}, {1e9, false}};
  for (auto [v, ok] : cases) {
    auto files = baseFiles();
    nlohmann::json probe = {{"type", "Probe"}, {"number", v}};
    // In nlohmann's brace lists, a list made only of pairs that start with a string becomes an
    // object and other lists become arrays. The extra level of braces after "objects" therefore
    // makes a list holding one object; dropping it would give a bare object.
    files["scenes/Ranged.json"] = nlohmann::json{{"objects", {{{"name", "A"}, {"components", {probe}}}}}}.dump();
    auto c = Content::fromFiles(files);
    if (ok) {
      World w(c.get());
      ASSERT_TRUE(w.loadSceneNow("Ranged"));
      EXPECT_EQ(w.findByName("A")->getComponent<Probe>()->number, static_cast<float>(v));
    } else {
      EXPECT_THROW(c->scene("Ranged"), LoadError) << v;
    }
  }
  // Save data is held to the same range.
  const FieldInfo* f = Probe::staticType().findField("number");
  float n = 5;
  // load receives just the address of a float and the JSON, so the bounds have to travel with the
  // field's type. A refusal here is a false return and not an exception.
  EXPECT_FALSE(f->type->load(&n, SaveJson(2000)));
  EXPECT_TRUE(f->type->load(&n, SaveJson(-7)));
  EXPECT_EQ(n, -7);
}

TEST(ContentTest, BadAssetsAndTemplatesFailTheWholeLoad) {
  struct Case {
    const char* file;
    const char* text;
    // Null for the JSON that breaks off: there the test asks only that the message contain the
    // file's path and the words "not valid JSON".
    const char* expect;
  } cases[] = {
      {"assets/x.json", R"({"name": "X", "kind": "Widget"})",
       "content/assets/x.json: asset \"X\": unknown kind \"Widget\""},
      {"assets/x.json", R"({"name": "X", "kind": "Counter"})",
       "content/assets/x.json: asset \"X\", field \"Value\": missing required value"},
      {"assets/x.json", R"({"name": "X", "kind": "Counter", "Value": 1, "nope": "A"})",
       "content/assets/x.json: asset \"X\", field \"nope\": a data asset cannot refer to scene objects"},
      {"assets/x.json", R"({"name": "Score", "kind": "Counter", "Value": 1})",
       "content/assets/x.json: a data asset named \"Score\" already exists"},
      {"assets/x.json", R"({"name": "X", "kind": )", nullptr},
      {"templates/Loop.json", R"({"name": "Loop", "children": [{"template": "Loop"}]})",
       "content/templates/Loop.json: template \"Loop\" contains itself"},
      {"project.json", R"({"layers": {"10": "Enemy"}, "layerCollisions": {"Enemy": ["Ghost"]}})",
       "content/project.json: \"layerCollisions\": no layer is named \"Ghost\""},
      {"project.json", R"({"layers": {"10": "Enemy"}, "layerCollisions": {"Enemy": "Default"}})",
       "content/project.json: \"layerCollisions\", \"Enemy\": expected a list of layer names, got the text \"Default\""},
  };
  for (auto& cs : cases) {
    auto files = baseFiles();
    // A path that baseFiles already has is replaced, and a new one joins the rest. The duplicate
    // name case depends on this: assets/x.json is loaded together with counters.json, which also
    // holds a Score.
    files[cs.file] = cs.text;
    try {
      Content::fromFiles(files);
      ADD_FAILURE() << "no error for " << cs.text;
    } catch (const LoadError& e) {
      if (cs.expect)
        EXPECT_EQ(std::string(e.what()), cs.expect);
      else
        EXPECT_NE(std::string(e.what()).find("content/assets/x.json: not valid JSON"), std::string::npos);
    }
  }
}

TEST(ContentTest, LayerCollisionsLimitWhichLayersMeetBothWays) {
  auto files = baseFiles();
  files["project.json"] = R"({"layers": {"9": "Player", "10": "Enemy", "14": "Pickup"},
                              "layerCollisions": {"Pickup": ["Player"]}})";
  auto c = Content::fromFiles(files);
  const LayerTable& l = c->layers();
  // Pickup's list is the whole of what it meets, so only 9 is left. Layer 10 has no list and would
  // meet everything, yet it loses 14 because Pickup does not name it; its other layers stay.
  EXPECT_EQ(l.meets(14), LayerMask::of(9));
  EXPECT_FALSE(l.meets(10).contains(14));
  EXPECT_TRUE(l.meets(9).contains(14));
  EXPECT_EQ(l.meets(10), ~LayerMask::of(14));
}

TEST(ContentTest, AssetFieldsGoToJsonAndBack) {
  auto c = Content::fromFiles(baseFiles());
  auto* score = c->asset<Counter>("Score");
  SaveJson j = Content::assetToJson(*score);
  // Value is expected before RuntimeValue, which is not alphabetical, so a JSON type that sorts
  // its keys would fail here.
  EXPECT_EQ(j.dump(), R"({"Value":100.0,"RuntimeValue":100.0})");
  ASSERT_TRUE(Content::assetFromJson(*score, SaveJson::parse(R"({"Value": 7})")));
  EXPECT_EQ(score->Value, 7);
  EXPECT_EQ(score->RuntimeValue, 100);  // no member: unchanged
  // Text in place of a number gives false here, where the same mistake in a content file is a
  // LoadError.
  EXPECT_FALSE(Content::assetFromJson(*score, SaveJson::parse(R"({"Value": "x"})")));
}

}  // namespace

namespace sw::test {
// Lets level data fill a ResponseList that the test can then fire by hand.
class Wiring : public Behaviour {
  SW_TYPE(Wiring)
 public:
  ResponseList calls;
};
SW_REGISTER(Wiring, Behaviour) { t.field("calls", &Wiring::calls); }
}  // namespace sw::test

// The list mixes its receivers: a component's method and a GameObject's method, both reached
// through "target", and a data asset's method reached through "asset". The part of "call" before
// the dot names the type, the part after it the method.
TEST(ContentTest, ResponseListRunsEveryCallInOrder) {
  auto files = baseFiles();
  files["scenes/Calls.json"] = R"({"objects": [
    {"name": "Target", "components": [{"type": "Probe", "label": "t"}]},
    {"name": "Hidden"},
    {"name": "Wiring", "components": [{"type": "Wiring", "calls": [
      {"target": "Target", "call": "Probe.SetNumber", "arg": 2.5},
      {"target": "Hidden", "call": "GameObject.SetActive", "arg": false},
      {"asset": "Score", "call": "Counter.Add", "arg": 5}
    ]}]}
  ]})";
  auto c = Content::fromFiles(files);
  World w(c.get());
  ASSERT_TRUE(w.loadSceneNow("Calls"));
  auto* wiring = w.findByName("Wiring")->getComponent<Wiring>();
  // No value is needed here, since each call brings its own: 2.5, false and 5.
  wiring->calls.invoke();
  EXPECT_EQ(w.findByName("Target")->getComponent<Probe>()->number, 2.5f);
  EXPECT_FALSE(w.findByName("Hidden")->activeSelf());
  // The 100 that RuntimeValue holds after loading, plus the 5 given to Counter.Add.
  EXPECT_EQ(c->asset<Counter>("Score")->RuntimeValue, 105);
  // A call without a fixed number takes the event's value.
  files["scenes/Calls.json"] = R"({"objects": [
    {"name": "Target", "components": [{"type": "Probe"}]},
    {"name": "Wiring", "components": [{"type": "Wiring", "calls": [{"target": "Target", "call": "Probe.SetNumber"}]}]}]})";
  auto c2 = Content::fromFiles(files);
  World w2(c2.get());
  ASSERT_TRUE(w2.loadSceneNow("Calls"));
  w2.findByName("Wiring")->getComponent<Wiring>()->calls.invoke(0.75f);
  EXPECT_EQ(w2.findByName("Target")->getComponent<Probe>()->number, 0.75f);
}

/*
 * Checks the numbers that float up over a hit target, both pooled ones and fresh copies made from
 * a template. Each fixture builds a world from in-memory JSON, loads the scene "Hits" and runs one
 * frame; the tests then call FloatingText and read text, colour and place back from the spawned
 * objects. Pooled numbers are reached through the static ObjectPooler::SharedInstance, so the
 * scene with the Pool object has to be loaded first. Time moves only by explicit steps, which
 * makes lifetimes exact enough to test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "GameFixture.h"
#include "engine/app/App.h"
#include "engine/ui/TextLabel.h"
#include "game/level/ObjectPooler.h"
#include "game/presentation/FloatingText.h"

using namespace sw;
using namespace sw::test;

namespace {

// The pool starts with two copies, so a third number at once forces it to grow. BulletNumber has
// no component that ends it. Enemy is both moved and turned, so a test can tell a copied position
// from a copied rotation.
const std::map<std::string, std::string> kFiles = {
    {"templates/FloatingTxt.json", R"({"name": "FloatingTxt", "tag": "FloatingTxt",
      "components": [{"type": "SetObjUnActiveAfterX", "ObjectLife": 1}],
      "children": [{"name": "Text", "components": [{"type": "TextLabel", "worldSpace": true}]}]})"},
    {"templates/BulletNumber.json", R"({"name": "BulletNumber",
      "children": [{"name": "Text", "components": [{"type": "TextLabel", "worldSpace": true}]}]})"},
    {"scenes/Hits.json", R"({"objects": [
      {"name": "Pool", "components": [{"type": "ObjectPooler", "_itemsToPool": [{"_amountToPool": 2, "_objectToPool": "FloatingTxt"}]}]},
      {"name": "Enemy", "position": [3, 1, 4], "rotation": [0, 45, 0]}
    ]})"},
};

struct FloatingTextTest : ::testing::Test {
  GameWorld g{kFiles};
  void SetUp() override {
    ASSERT_TRUE(g.world->loadSceneNow("Hits"));
    g.world->step(0.1f);
  }
  // Needs a label on the object's first child, as both templates have.
  std::string textOf(GameObject* o) {
    return o->transform().child(0)->gameObject().getComponent<TextLabel>()->text;
  }
};

TEST_F(FloatingTextTest, PooledFormShowsPrefixAndNumberAtTheTargetThenGoesBack) {
  auto& enemy = g.object("Enemy");
  FloatingText::showPooled(12.5f, enemy.transform(), "-", Color32::white());
  FloatingText::showPooled(20, enemy.transform(), "+", Color32::green());
  // Held by reference, so the copy added further down appears here as pooled[2].
  auto& pooled = ObjectPooler::SharedInstance->pooledObjects();
  ASSERT_EQ(pooled.size(), 2u);
  GameObject* a = pooled[0].get();
  GameObject* b = pooled[1].get();
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());  // the first was already active when the second was asked for
  EXPECT_EQ(textOf(a), "-12.5");
  EXPECT_EQ(textOf(b), "+20");
  EXPECT_EQ(a->transform().position(), Vec3(3, 1, 4));
  // The enemy is turned by 45 degrees, but the number stays unrotated.
  EXPECT_NEAR(Quat::angle(a->transform().rotation(), Quat::identity()), 0.0f, 1e-3f);
  EXPECT_EQ(b->transform().child(0)->gameObject().getComponent<TextLabel>()->color, Color::green());
  FloatingText::showPooled(1.0f / 3.0f, enemy.transform(), "-", Color32::red());  // pool grows
  EXPECT_EQ(textOf(pooled[2].get()), "-0.3333333");
  // 1.1 s in all, just past the ObjectLife of 1.
  g.steps(11, 0.1f);
  EXPECT_FALSE(a->activeSelf());  // its template put it away
}

TEST_F(FloatingTextTest, NumbersTakeThePlayersDecimalSeparator) {
  // Set before any number is shown, since the text is read back without another step.
  g.world->system<App>().setNumberText(NumberText::forLocale("de_DE.UTF-8"));
  FloatingText::showPooled(12.5f, g.object("Enemy").transform(), "-", Color32::white());
  // This form takes no prefix and puts the minus there itself: 0.25 becomes "-0,25".
  FloatingText::showFromTemplate(*g.world, g.content->findTemplate("BulletNumber"), 0.25f,
                                 g.object("Enemy").transform(), Color::white());
  EXPECT_EQ(textOf(ObjectPooler::SharedInstance->pooledObjects()[0].get()), "-12,5");
  EXPECT_EQ(textOf(g.world->findByName("BulletNumber")), "-0,25");
}

TEST_F(FloatingTextTest, TemplateFormMakesAFreshCopyWithAMinus) {
  Color crit{1, 0.8f, 0, 1};
  FloatingText::showFromTemplate(*g.world, g.content->findTemplate("BulletNumber"), 20 * 2.0f,
                                 g.object("Enemy").transform(), crit);
  // The copy keeps its template's name, which is how it is found.
  GameObject* shown = g.world->findByName("BulletNumber");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(textOf(shown), "-40");
  EXPECT_EQ(shown->transform().child(0)->gameObject().getComponent<TextLabel>()->color, crit);
  EXPECT_EQ(shown->transform().position(), Vec3(3, 1, 4));
}


// The pooled template with a cap of three numbers at once and a life of one second.
std::map<std::string, std::string> cappedFiles(const std::string& maxShown = "3") {
  // Works on a copy, so kFiles stays uncapped for the other fixture. maxShown is pasted in as raw
  // JSON, which lets a test pass a value the loader refuses.
  auto files = kFiles;
  files["templates/FloatingTxt.json"] = R"({"name": "FloatingTxt", "tag": "FloatingTxt",
      "components": [{"type": "SetObjUnActiveAfterX", "ObjectLife": 1},
                     {"type": "FloatingTextLimit", "MaxShown": )" + maxShown + R"(}],
      "children": [{"name": "Text", "components": [{"type": "TextLabel", "worldSpace": true}]}]})";
  return files;
}

struct CappedFloatingTextTest : ::testing::Test {
  GameWorld g{cappedFiles()};
  void SetUp() override {
    ASSERT_TRUE(g.world->loadSceneNow("Hits"));
    g.world->step(0.1f);
  }
  void show(float v) { FloatingText::showPooled(v, g.object("Enemy").transform(), "-", Color32::white()); }
  // The texts of the numbers showing, in the pool's order.
  std::vector<std::string> showing() {
    std::vector<std::string> out;
    for (auto& o : ObjectPooler::SharedInstance->pooledObjects())
      if (o->activeSelf()) out.push_back(o->transform().child(0)->gameObject().getComponent<TextLabel>()->text);
    // Sorted as text, so "-10" comes before "-8", and the expectations don't depend on which copy
    // shows which number.
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(CappedFloatingTextTest, BelowTheCapEveryHitShowsAndAtItTheOldestGivesWay) {
  show(1);
  show(2);
  show(3);
  EXPECT_EQ(showing(), (std::vector<std::string>{"-1", "-2", "-3"}));
  // Half of the first three numbers' life passes, so -4 starts at 0.5 s and is due to end at 1.5
  // s.
  g.steps(5, 0.1f);
  show(4);  // the copy that showed -1 shows -4 now
  EXPECT_EQ(showing(), (std::vector<std::string>{"-2", "-3", "-4"}));
  EXPECT_EQ(ObjectPooler::SharedInstance->pooledObjects().size(), 3u);
  // The first showing's own end, due now, must not cut the new one short.
  g.steps(6, 0.1f);
  // At 1.1 s, -2 and -3 have run out, while the reused copy is only 0.6 s into its new showing.
  EXPECT_EQ(showing(), (std::vector<std::string>{"-4"}));
  g.steps(5, 0.1f);
  EXPECT_TRUE(showing().empty());
  // A burst in one frame keeps the newest.
  for (int i = 1; i <= 10; ++i) show(static_cast<float>(i));
  // Each call from the fourth on takes over the oldest copy, even with no time between them, so 8,
  // 9 and 10 remain.
  EXPECT_EQ(showing(), (std::vector<std::string>{"-10", "-8", "-9"}));
  EXPECT_EQ(ObjectPooler::SharedInstance->pooledObjects().size(), 3u);
}

TEST(FloatingTextCapTest, ACapOutsideItsRangeIsBadData) {
  try {
    // The range is checked while content loads, so no world or scene is needed.
    Content::fromFiles(cappedFiles("0"));
    ADD_FAILURE() << "a cap of 0 loaded";
  } catch (const LoadError& e) {
    EXPECT_EQ(std::string(e.what()),
              "content/templates/FloatingTxt.json: object \"FloatingTxt\": component FloatingTextLimit, field "
              "\"MaxShown\": 0 is outside the range 1 to 10,000");
  }
}

}  // namespace

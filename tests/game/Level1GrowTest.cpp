// Level1's experience, level-ups and upgrades, as shipped.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "engine/content/Content.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/core/FloatVariable.h"
#include "game/upgrades/RandomUpgradeSelect.h"
#include "game/upgrades/StatBoost.h"
#include "platform/headless/SimRunner.h"

using namespace sw;

namespace {

// Variable assets hold numbers that a run changes, so two runs sharing one Content would not start
// alike.
std::unique_ptr<Content> shipped() { return Content::loadDirectory(std::string(SW_SOURCE_DIR) + "/content"); }

// Returns the whole output: stamped lines, then the JSON report as the last line. No seconds or
// seed is set here, so repeated runs share the defaults of SimOptions.
std::string runGrowScript() {
  auto c = shipped();
  SimOptions o;
  o.command = "sim";
  o.scene = "Level1";
  o.inputFile = std::string(SW_SOURCE_DIR) + "/content/input/Level1-grow.txt";
  std::ostringstream out;
  SimRunner r(*c, o, out);
  EXPECT_EQ(r.run(), 0);
  return out.str();
}

// The stamp of the first line at or after `from` that ends with `text`, and where it ends.
std::pair<std::string, size_t> stampOf(const std::string& out, const std::string& text, size_t from) {
  // Finds the bracket that closes the stamp, then goes back to the one that opens it. The stamp
  // returned keeps its opening bracket and lacks the closing one, which does no harm as stamps are
  // only compared with each other.
  size_t at = out.find("] " + text, from);
  if (at == std::string::npos) return {"", at};
  size_t start = out.rfind('[', at);
  return {out.substr(start, at - start), at + text.size()};
}

// The second test needs these names to match the upgrade cards' targets exactly, so a card for
// another stat needs its name here.
const char* kStats[] = {"BulletDamage", "PlayerFireRate", "CritChance", "CritDamage", "PlayerMoveSpeed", "PlayerMaxHealth"};

TEST(Level1Grow, GatheringLevelsTheHeroUpAndEachChoiceStopsTheGameUntilAnOfferIsTapped) {
  std::string out = runGrowScript();
  EXPECT_NE(out.find("] event ExpGained\n"), std::string::npos);
  EXPECT_NE(out.find("] event SoulArrived\n"), std::string::npos);
  EXPECT_NE(out.find("] Canvas/HeroStatus/LevelTxt: \"Lv 2\"\n"), std::string::npos);
  auto end = out.find_last_not_of('\n');
  auto rep = nlohmann::json::parse(out.substr(out.rfind('\n', end) + 1));
  int levels = rep["events"]["PlayerLeveldUp"];
  ASSERT_GE(levels, 2);
  EXPECT_EQ(rep["assets"]["PlayerLevel"]["Value"], levels);
  // Each opening: the game stops, the panel shows, and game time stands still until the tap
  // resumes it and the panel goes.
  size_t from = 0;
  // Each search starts where the last match ended, which fixes the order of the four lines. A
  // search from npos gives npos again, so checking the last one covers them all.
  for (int i = 0; i < levels; ++i) {
    SCOPED_TRACE(i);
    auto stop = stampOf(out, "time scale 0\n", from);
    auto shown = stampOf(out, "Canvas/UpgradePanel shown\n", stop.second);
    auto resumed = stampOf(out, "time scale 1 after", shown.second);
    auto hidden = stampOf(out, "Canvas/UpgradePanel hidden\n", resumed.second);
    ASSERT_NE(hidden.second, std::string::npos);
    EXPECT_EQ(stop.first, resumed.first);
    EXPECT_EQ(shown.first, hidden.first);
    from = hidden.second;
  }
  int changed = 0;
  // Three level-ups that raised one stat twice would change only two numbers, so equality with
  // levels also rules out a repeat.
  for (const char* s : kStats) changed += rep["assets"][s]["RuntimeValue"] != rep["assets"][s]["Value"];
  EXPECT_EQ(changed, levels);  // one upgrade per level-up, none twice
  EXPECT_EQ(rep["timeScale"], 1.0);
  // The three waves before the archers' are cleared; those are Level1-defend's.
  EXPECT_EQ(rep["assets"]["NextWave"]["RuntimeValue"], 3);
  EXPECT_EQ(out, runGrowScript());
}

TEST(Level1Grow, EveryUpgradeNamesItselfChangesItsNumberAndIsGoneWhenTheLevelLoadsAgain) {
  auto c = shipped();
  // The content is declared before the world that is given a pointer to it, so it is destroyed
  // after it.
  World w(c.get(), 3);
  ASSERT_TRUE(w.loadSceneNow("Level1"));
  w.step(1.0f / 60);
  Transform* at = w.findByName("Canvas")->transform().find("UpgradePanel");
  ASSERT_NE(at, nullptr);
  GameObject* panel = &at->gameObject();
  auto* select = panel->getComponent<RandomUpgradeSelect>();
  std::vector<const ObjectTemplate*> all = select->PowerUpButtons;
  ASSERT_EQ(all.size(), 6u);
  std::set<std::string> targets;
  for (const ObjectTemplate* t : all) {
    SCOPED_TRACE(t->name());
    // The previous round's click set time running and hid the panel. Both are put back, or the
    // checks after this round's click would pass even if it did nothing.
    w.setTimeScale(0);
    panel->setActive(true);
    GameObject& card = w.instantiate(*t, {}, Quat::identity(), &panel->transform());
    for (const char* label : {"Name", "Effect"}) {
      Transform* l = card.transform().find(label);
      ASSERT_NE(l, nullptr);
      EXPECT_FALSE(l->gameObject().getComponent<TextLabel>()->text.empty());
    }
    EXPECT_NE(card.transform().find("Icon")->gameObject().getComponent<Image>()->sprite, ImageSprite::None);
    FloatVariable* n = card.getComponent<StatBoost>()->target;
    targets.insert(n->name());
    float before = n->RuntimeValue;
    card.getComponent<Button>()->click();
    EXPECT_NE(n->RuntimeValue, before);
    EXPECT_EQ(w.timeScale(), 1);
    EXPECT_FALSE(panel->activeSelf());
  }
  // Six cards give six names only if no two of them share a target.
  EXPECT_EQ(targets, std::set<std::string>(std::begin(kStats), std::end(kStats)));
  // The clicks above changed all six numbers, so equality here shows that loading the level puts
  // each RuntimeValue back to its Value.
  ASSERT_TRUE(w.loadSceneNow("Level1"));
  for (const char* s : kStats) EXPECT_EQ(c->asset<FloatVariable>(s)->RuntimeValue, c->asset<FloatVariable>(s)->Value) << s;
}

}  // namespace

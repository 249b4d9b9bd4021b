/*
 * Plays the upgrade choice in a small level whose JSON is built in memory. Turning the panel on
 * makes RandomUpgradeSelect fill three places from its list; a click on one raises a stat, takes
 * that upgrade off the list, closes the panel and sets the time scale to 1. Offers can therefore
 * be read after open(), and each further choice needs another open(). The StatBoost tests at the
 * end reuse the same level data to check the arithmetic and a load error.
 */
#include <gtest/gtest.h>

#include <set>

#include "GameFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"
#include "game/core/FloatVariable.h"
#include "game/upgrades/PowerUpButton.h"
#include "game/upgrades/RandomUpgradeSelect.h"
#include "game/upgrades/StatBoost.h"

using namespace sw;
using namespace sw::test;

namespace {

// Six upgrades, U0 to U5: each one's click adds 1 to its own number, S0 to S5.
std::map<std::string, std::string> files() {
  std::map<std::string, std::string> f;
  std::string assets, list;
  for (int i = 0; i < 6; ++i) {
    std::string n = std::to_string(i);
    // The comma goes in front of each entry but the first, so the joined text forms a valid JSON
    // array.
    assets += std::string(i ? "," : "") + R"({"name": "S)" + n + R"(", "kind": "FloatVariable", "Value": 10})";
    list += std::string(i ? "," : "") + "\"U" + n + "\"";
    f["templates/U" + n + ".json"] = R"({"name": "U)" + n + R"(", "components": [
      {"type": "UIRect", "sizeDelta": [200, 80]},
      {"type": "StatBoost", "target": "S)" + n + R"(", "kind": "add", "amount": 1},
      {"type": "Button", "onClick": [{"target": ".", "call": "StatBoost.Apply"}]},
      {"type": "PowerUpButton"}]})";
  }
  f["project.json"] = R"({"tags": ["UpgradePanel"]})";
  f["assets/stats.json"] = R"({"assets": [)" + assets + "]}";
  // Panel starts inactive because turning it on is what opens the choice. P2 alone sets its own
  // anchors, so the placement test has more to compare than offsets.
  f["scenes/Level.json"] = R"({"objects": [
    {"name": "Panel", "tag": "UpgradePanel", "active": false, "components": [
      {"type": "UIRect"},
      {"type": "RandomUpgradeSelect", "buttonsPos": ["Panel/P0", "Panel/P1", "Panel/P2"], "Parent": "Panel",
       "PowerUpButtons": [)" + list + R"(]}],
     "children": [
      {"name": "P0", "components": [{"type": "UIRect", "anchoredPosition": [-300, 0]}]},
      {"name": "P1", "components": [{"type": "UIRect", "anchoredPosition": [0, 0]}]},
      {"name": "P2", "components": [{"type": "UIRect", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [300, 40]}]}]}
  ]})";
  return f;
}

// Each test builds its own world, and the seed decides which upgrades are drawn. The select
// pointer is fetched once the scene has loaded and serves for all later openings.
struct Choice : GameWorld {
  RandomUpgradeSelect* select = nullptr;
  explicit Choice(uint64_t seed = 1) : GameWorld(files(), seed) {
    world->loadSceneNow("Level");
    world->step(0.02f);
    select = object("Panel").getComponent<RandomUpgradeSelect>();
  }
  // As the level-up does: pause, then open.
  void open() {
    world->setTimeScale(0);
    object("Panel").setActive(true);
  }
  // Reads the three slots as they stand now. The next opening puts new copies in them, so a test
  // that needs an earlier button must keep its pointer.
  std::vector<Button*> offers() { return {select->button1.get(), select->button2.get(), select->button3.get()}; }
  std::vector<std::string> offered() {
    std::vector<std::string> names;
    for (Button* b : offers()) names.push_back(b ? b->gameObject().name() : "none");
    return names;
  }
  // Names what can still be drawn, whereas offered() names the three places on show, where one
  // upgrade may appear more than once.
  std::vector<std::string> onOffer() {
    std::vector<std::string> names;
    for (const ObjectTemplate* t : select->PowerUpButtons) names.push_back(t->name());
    return names;
  }
  // Swaps the leading letter to get from upgrade to number: "U3" reads S3. RuntimeValue is the
  // working value that boosts change.
  float stat(const std::string& upgrade) { return asset<FloatVariable>("S" + upgrade.substr(1)).RuntimeValue; }
};

TEST(UpgradeChoice, SixUpgradesAreOfferedDistinctlyThenRunOutOneChoiceAtATime) {
  for (uint64_t seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
    SCOPED_TRACE(seed);
    Choice c(seed);
    std::set<std::string> taken;
    for (int opening = 0; opening < 6; ++opening) {
      SCOPED_TRACE(opening);
      c.open();
      std::vector<std::string> names = c.offered();
      // Openings 0, 1 and 2 draw from 6, 5 and 4 upgrades and must show three different ones. From
      // opening 3 on, three or fewer are left and repeats are allowed.
      if (opening < 3) {
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 3u);
      }
      for (const auto& n : names) EXPECT_EQ(taken.count(n), 0u) << n << " came back";
      // The clicked place goes 0, 1, 2, 0, 1, 2, so each of the three buttons is tried twice per
      // seed.
      Button* pick = c.offers()[static_cast<size_t>(opening % 3)];
      std::string name = pick->gameObject().name();
      float before = c.stat(name);
      pick->click();
      taken.insert(name);
      EXPECT_EQ(c.stat(name), before + 1);
      EXPECT_EQ(c.world->timeScale(), 1);
      EXPECT_FALSE(c.object("Panel").activeSelf());
      EXPECT_EQ(c.select->PowerUpButtons.size(), 5u - static_cast<size_t>(opening));
      for (const auto& n : c.onOffer()) EXPECT_EQ(taken.count(n), 0u);
    }
    EXPECT_TRUE(c.select->PowerUpButtons.empty());
  }
}

TEST(UpgradeChoice, WithFewLeftThePlacesRepeatAndAChoiceTakesOnlyThatOne) {
  for (uint64_t seed : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(seed);
    Choice one(seed), two(seed);
    // Shrinking keeps the front of the list: U0 alone here, U0 and U1 below.
    one.select->PowerUpButtons.resize(1);
    two.select->PowerUpButtons.resize(2);
    one.open();
    EXPECT_EQ(one.offered(), std::vector<std::string>(3, "U0"));
    two.open();
    std::vector<std::string> names = two.offered();
    EXPECT_LE(std::set<std::string>(names.begin(), names.end()).size(), 2u);
    // The middle place is the one clicked, so the other upgrade must stay, even if all three
    // places happened to show the same one.
    std::string kept = names[1] == "U0" ? "U1" : "U0";
    two.offers()[1]->click();
    EXPECT_EQ(two.onOffer(), std::vector<std::string>{kept});
  }
}

TEST(UpgradeChoice, WithThreeLeftALaterPlaceRetriesOnceAndSoSometimesRepeats) {
  Choice c;
  c.select->PowerUpButtons.resize(3);
  int repeats = 0;
  // A rate of 1/9 gives about 33 repeats in 300, inside the bounds of 15 and 60. Without a retry
  // the rate would be 1/3, about 100 repeats; retrying until distinct would give none.
  const int openings = 300;
  for (int i = 0; i < openings; ++i) {
    c.open();
    std::vector<std::string> n = c.offered();
    if (n[1] == n[0]) ++repeats;
    // Nothing is clicked, so the list keeps its three entries and each opening draws under the
    // same conditions. The panel is turned off by hand because no click does it.
    for (Button* b : c.offers()) c.world->destroy(b->gameObject());
    c.object("Panel").setActive(false);
    c.world->step(0.02f);
  }
  // One retry leaves a repeat of the first place with probability 1/9.
  EXPECT_GT(repeats, openings / 20);
  EXPECT_LT(repeats, openings / 5);
}

TEST(UpgradeChoice, CopiesTakeTheMarkersPlacesUnderTheParent) {
  Choice c;
  c.open();
  const char* markers[] = {"P0", "P1", "P2"};
  for (size_t i = 0; i < 3; ++i) {
    Button* b = c.offers()[i];
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->transform().parent(), &c.object("Panel").transform());
    UIRect* at = c.object(markers[i]).getComponent<UIRect>();
    UIRect* r = b->getComponent<UIRect>();
    EXPECT_EQ(r->anchoredPosition, at->anchoredPosition);
    EXPECT_EQ(r->anchorMin, at->anchorMin);
    // Centres are compared rather than whole rectangles, since the copy keeps the 200 by 80 size
    // of its template.
    EXPECT_EQ(r->screenRect().center(), at->screenRect().center());
    EXPECT_EQ(r->sizeDelta, Vec2(200, 80));
  }
}

TEST(UpgradeChoice, AClickResumesAtFullSpeedWhateverTheScaleWas) {
  Choice c;
  c.open();
  // Neither the 0 set by open() nor this 0.5 may survive the click.
  c.world->setTimeScale(0.5f);
  c.offers()[2]->click();
  EXPECT_EQ(c.world->timeScale(), 1);
  EXPECT_FALSE(c.object("Panel").activeSelf());
}

TEST(UpgradeChoice, AnEmptyListPlacesNothingClosesThePanelAndResumes) {
  Choice c;
  c.select->PowerUpButtons.clear();
  size_t children = c.object("Panel").transform().children().size();
  // Capturing starts after the scene has loaded, so the check at the end covers just the opening
  // and one frame after it: an empty list is not reported.
  LogCapture log;
  c.open();
  EXPECT_FALSE(c.object("Panel").activeSelf());
  EXPECT_EQ(c.world->timeScale(), 1);
  EXPECT_EQ(c.object("Panel").transform().children().size(), children);
  c.world->step(0.02f);
  EXPECT_TRUE(log.lines().empty());
}

TEST(UpgradeChoice, AnEarlierCopyShownAgainNoLongerTakesItsUpgradeOffTheList) {
  Choice c;
  c.open();
  // Kept before the second opening replaces the slot. The click on place 1 closes the panel with
  // this copy still under it, so reopening shows it again.
  Button* old = c.offers()[0];
  c.offers()[1]->click();
  c.open();
  ASSERT_TRUE(old->isActiveAndEnabled());
  float before = c.stat(old->gameObject().name());
  old->click();
  EXPECT_EQ(c.stat(old->gameObject().name()), before + 1);  // its designer action still runs
  // The list went from 6 to 5 with the first click and must stay there, although the old button
  // still boosts its stat and closes the panel.
  EXPECT_EQ(c.select->PowerUpButtons.size(), 5u);
  EXPECT_EQ(c.world->timeScale(), 1);
  EXPECT_FALSE(c.object("Panel").activeSelf());
}

TEST(StatBoost, AddsOrMultipliesTheWorkingValueWithinItsBounds) {
  // The result is held between lowest and highest: 0.9 + 0.3 = 1.2 stops at 1, 0.15 * 0.5 = 0.075
  // is raised to 0.1, and 10 - 20 = -10 stops at -5.
  struct Case {
    BoostKind kind;
    float amount, lowest, highest, from, want;
  } cases[] = {
      {BoostKind::Add, 5, 0, 1000, 10, 15},      {BoostKind::Multiply, 0.8f, 0, 1000, 10, 8},
      {BoostKind::Add, 0.3f, 0, 1, 0.9f, 1},     {BoostKind::Multiply, 0.5f, 0.1f, 1, 0.15f, 0.1f},
      {BoostKind::Add, -20, -5, 1000, 10, -5},
  };
  Choice c;
  FloatVariable& s = c.asset<FloatVariable>("S0");
  GameObject& holder = c.world->createObject("Holder");
  auto& boost = holder.addComponent<StatBoost>();
  for (const auto& k : cases) {
    boost.target = &s;
    boost.kind = k.kind;
    boost.amount = k.amount;
    boost.lowest = k.lowest;
    boost.highest = k.highest;
    s.RuntimeValue = k.from;
    boost.Apply();
    EXPECT_FLOAT_EQ(s.RuntimeValue, k.want);
    // Value is the figure from the level data and must keep its 10 while RuntimeValue moves.
    EXPECT_EQ(s.Value, 10);
  }
}

TEST(StatBoost, AFactorOutsideItsRangeIsAFaultOfTheLevelData) {
  auto f = files();
  f["templates/U0.json"] = R"({"name": "U0", "components": [{"type": "StatBoost", "target": "S0", "amount": 5000}]})";
  try {
    // The error may come from building the content or from looking up the template; both stand
    // inside the try. Its text has to name the template and the field.
    auto c = Content::fromFiles(f);
    c->findTemplate("U0");
    FAIL() << "loaded";
  } catch (const LoadError& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("U0"), std::string::npos) << what;
    EXPECT_NE(what.find("amount"), std::string::npos) << what;
  }
}

}  // namespace

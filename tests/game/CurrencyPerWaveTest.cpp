/*
 * Checks what completed waves add to the player's souls and that the label on screen follows. The
 * scene is wired by events: the spawner raises WaveCompleted, a listener calls AddCurrency, and
 * the CurrencyChanged raised by a payment makes UpdateUIFloat rewrite the label. The second test
 * leaves the waves out and calls AddCurrency directly with a counter of its own.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/TextLabel.h"
#include "game/core/FloatVariable.h"
#include "game/core/GameEvent.h"
#include "game/core/IntVariable.h"
#include "game/level/CurrencyPerWave.h"
#include "game/level/WaveSpawner.h"

using namespace sw;
using namespace sw::test;

namespace {

const std::map<std::string, std::string> kFiles = smallLevel(
    R"({"name": "WaveCompleted", "kind": "GameEvent"}, {"name": "CurrencyChanged", "kind": "GameEvent"})", R"(
      {"name": "Income", "components": [
        {"type": "CurrencyPerWave", "nextWaveNum": "NextWave", "PlayerInGameCurrency": "Souls",
         "UpdateCurrencyTextEvent": "CurrencyChanged",
         "wave": [{"name": "first", "value": 5}, {"name": "second", "value": 8}, {"name": "third", "value": 12}]},
        {"type": "GameEventListener", "Event": "WaveCompleted", "Response": [{"target": "Income", "call": "CurrencyPerWave.AddCurrency"}]}]},
      {"name": "SoulsLabel", "components": [
        {"type": "TextLabel"},
        {"type": "UpdateUIFloat", "TextToUpdate": "SoulsLabel", "FloatNeedingUpdated": "Souls"},
        {"type": "GameEventListener", "Event": "CurrencyChanged",
         "Response": [{"target": "SoulsLabel", "call": "UpdateUIFloat.UpdateText", "arg": {"asset": "Souls"}}]}]},
      {"name": "Spawner", "components": [{"type": "WaveSpawner",
        "waves": [{"name": "A", "enemy": ["Walker"]}, {"name": "B", "enemy": ["Walker"]}, {"name": "C", "enemy": ["Walker"]}],
        "nextWaveNum": "NextWave", "NumberOfActiveEnemies": "ActiveEnemies", "WaveCompletedEvent": "WaveCompleted",
        "timeBeforeFirstWave": 1, "timeBetweenWaves": 1}]}
)",
    1, 2);

struct Level : GameWorld {
  Level() : GameWorld(kFiles) { world->loadSceneNow("Level"); }
  float souls() { return asset<FloatVariable>("Souls").RuntimeValue; }
  int shownRaises() { return asset<GameEvent>("CurrencyChanged").timesRaised(); }
  std::string label() { return object("SoulsLabel").getComponent<TextLabel>()->text; }
  // Runs until the wave's enemy is out, then kills it as a death would, and lets the wave complete.
  void fightWave() {
    std::vector<GameObject*> out;
    // Waits at most 400 * 0.05 = 20 s, so a spawner that sends nobody fails the check below and
    // does not hang the test.
    for (int i = 0; i < 400 && out.empty(); ++i) {
      world->step(0.05f);
      world->findAllWithTag("Walker", out);
    }
    // Returns from fightWave only. The calling test goes on to its own checks.
    ASSERT_EQ(out.size(), 1u);
    // Switching the walker off by hand skips its death code, so the test lowers the shared count
    // of active enemies itself. Otherwise the wave would not count as beaten.
    asset<FloatVariable>("ActiveEnemies").RuntimeValue -= 1;
    out[0]->setActive(false);
    steps(50, 0.05f);  // past the next check
  }
};

TEST(CurrencyPerWave, PaysEachCompletedWaveItsEntryAndNothingAfterTheLast) {
  Level l;
  l.steps(1, 0.05f);
  EXPECT_EQ(l.label(), "2");
  // From 2 souls: 2 + 5 = 7, then 7 + 8 = 15. The third and last wave pays nothing although the
  // table has a 12 for it, and as no payment is made the event is not raised a third time.
  struct Expect {
    float souls;
    int raises;
    const char* shown;
  } after[] = {{7, 1, "7"}, {15, 2, "15"}, {15, 2, "15"}};
  for (const auto& e : after) {
    l.fightWave();
    EXPECT_EQ(l.souls(), e.souls);
    EXPECT_EQ(l.shownRaises(), e.raises);
    EXPECT_EQ(l.label(), e.shown);
  }
  EXPECT_TRUE(l.object("Spawner").getComponent<WaveSpawner>()->allWavesComplete());
}

TEST(CurrencyPerWave, ACounterWithNoEntryPaysNothingAndReports) {
  // 0 and 4 lie just outside the three entries on either side, and -3 is well below them.
  for (int counter : {0, 4, -3}) {
    SCOPED_TRACE(counter);
    Level l;
    LogCapture log;
    l.asset<IntVariable>("NextWave").RuntimeValue = counter;
    l.object("Income").getComponent<CurrencyPerWave>()->AddCurrency();
    EXPECT_EQ(l.souls(), 2);
    // No payment means no event either, so the label is not refreshed for nothing.
    EXPECT_EQ(l.shownRaises(), 0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  }
}

}  // namespace

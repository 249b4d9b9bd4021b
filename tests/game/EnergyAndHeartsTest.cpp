/*
 * Checks the energy refill and the daily heart across several runs of the game, under a clock that
 * the tests set by hand. Runs::open closes the old world and builds a new one on the same data
 * folder, start also loads the menu and runs one frame, and stored prepares the saved values
 * beforehand. State passes from one run to the next through Preferences, while assets begin each
 * run at the values in kFiles.
 */
#include <gtest/gtest.h>

#include "../app/TempFolder.h"
#include "GameFixture.h"
#include "engine/app/App.h"
#include "engine/app/FakeClockSource.h"
#include "engine/app/Preferences.h"
#include "engine/app/WallClock.h"
#include "engine/core/Log.h"
#include "engine/ui/TextLabel.h"
#include "game/core/IntVariable.h"
#include "game/meta/EnergyManagerController.h"

using namespace sw;
using namespace sw::test;

namespace {

const LocalDateTime T = *LocalDateTime::fromFields(2026, 3, 1, 9, 0, 0);
// Equal to restoreDuration in kFiles, so one hour is one unit of energy. The two have to change
// together.
constexpr int kHour = 3600;

const std::map<std::string, std::string> kFiles = {
    {"assets/meta.json", R"({"assets": [{"name": "Hearts", "kind": "IntVariable", "Value": 1}]})"},
    {"scenes/Menu.json", R"({"objects": [
      {"name": "Energy", "components": [{"type": "TextLabel"}]},
      {"name": "Timer", "components": [{"type": "TextLabel"}]},
      {"name": "HeartsTxt", "components": [{"type": "TextLabel"}]},
      {"name": "Meta", "components": [
        {"type": "EnergyManagerController", "textEnergy": "Energy", "textTimer": "Timer", "maxEnergy": 5, "restoreDuration": 3600},
        {"type": "RewardHeartDaily", "hearts": "Hearts"},
        {"type": "UpdateRemainingHeartTxt", "heartText": "HeartsTxt", "hearts": "Hearts"}]}]})"},
};

// Runs of the game on one data folder, each on a clock that stands still unless moved.
struct Runs {
  // Declared before the world so that it is destroyed after it: the folder outlives whatever uses
  // it.
  TempFolder tmp;
  std::unique_ptr<GameWorld> g;
  // Not owned: WallClock holds the source. The pointer is replaced on each open, and one copied
  // earlier dangles after that.
  FakeClockSource* clock = nullptr;

  // Sets up the stored state a run closed with, as that run's Save would have written it.
  void stored(int energy, LocalDateTime next, LocalDateTime last) {
    // Opened without the scene, so no component runs and writes over the values set here.
    open(T);
    auto& p = prefs();
    p.setInt("totalEnergy", energy);
    p.setString("nextEnergyTime", next.toString());
    p.setString("lastAddedTime", last.toString());
  }
  void open(LocalDateTime now, bool load = false) {
    // The old world has to be gone before the new one uses the folder. Assigning alone would build
    // the new one while the old still lived.
    g.reset();
    g = std::make_unique<GameWorld>(kFiles);
    // Folder and clock are in place before the scene loads, so its components start on the test's
    // data and time.
    g->world->system<App>().setDataFolder(tmp.path());
    auto source = std::make_unique<FakeClockSource>(now);
    clock = source.get();
    g->world->system<WallClock>().setSource(std::move(source));
    if (load) {
      ASSERT_TRUE(g->world->loadSceneNow("Menu"));
    }
  }
  void start(LocalDateTime now) {
    open(now, true);
    g->world->step(0.02f);
  }
  Preferences& prefs() { return g->world->system<Preferences>(); }
  EnergyManagerController& energy() { return *g->object("Meta").getComponent<EnergyManagerController>(); }
  std::string text(const char* name) { return g->object(name).getComponent<TextLabel>()->text; }
  int hearts() { return g->asset<IntVariable>("Hearts").Value; }
};

TEST(Energy, CatchesUpForTheTimeTheGameWasClosed) {
  struct Case {
    int energy;
    double dueFactor;  // reopened at T + this many restore durations
    int after;
    std::string timer;
    LocalDateTime next;
  };
  // Units fall due at T and each hour after it. At T + 1.5 h two are due, 1 becomes 3 and the next
  // comes at T + 2 h, 30 minutes away. At T + 3.5 h four are due, but the maximum of 5 lets in
  // three. After 8760 hours the units of hours 0 to 8759 are paid, while the one due exactly now
  // is not.
  for (const Case& c : {
           Case{2, 3.5, 5, "full", T.addSeconds(3 * kHour)},
           Case{1, 1.5, 3, "30:00", T.addSeconds(2 * kHour)},
           // A deep debt and a year away still take one frame.
           Case{-1000000, 24.0 * 365, -1000000 + 24 * 365, "00:00", T.addSeconds(24 * 365 * kHour)},
       }) {
    Runs r;
    r.stored(c.energy, T, T.addSeconds(-600));
    r.start(T.addSeconds(static_cast<std::int64_t>(c.dueFactor * kHour)));
    EXPECT_EQ(r.energy().totalEnergy(), c.after) << c.energy;
    EXPECT_EQ(r.text("Energy"), std::to_string(c.after)) << c.energy;
    EXPECT_EQ(r.text("Timer"), c.timer) << c.energy;
    if (c.after < 5) {
      EXPECT_EQ(r.energy().nextEnergyTime(), c.next);
    }
    EXPECT_EQ(r.prefs().getInt("totalEnergy"), c.after) << c.energy;
  }
}

// With nothing stored, the first unit is due at the start time itself. Being due is not enough,
// the clock must be past it, so one second makes the difference and leaves 3599 s to the next.
TEST(Energy, FirstStartAddsAUnitOnceTheClockMovesOn) {
  Runs r;
  r.start(T);
  EXPECT_EQ(r.energy().totalEnergy(), 0);
  r.clock->advance(1);
  r.g->world->step(0.02f);
  EXPECT_EQ(r.energy().totalEnergy(), 1);
  EXPECT_EQ(r.energy().nextEnergyTime(), T.addSeconds(kHour));
  EXPECT_EQ(r.text("Timer"), "59:59");
}

TEST(Energy, SpendingFollowsTheRefillSchedule) {
  Runs r;
  r.stored(5, T, T);
  r.start(T);
  EXPECT_FALSE(r.energy().restoring());
  EXPECT_EQ(r.text("Timer"), "full");
  r.energy().UseEnergyMethod(1);
  // Energy was full, so the wait for the next unit begins at the moment of spending.
  EXPECT_EQ(r.energy().nextEnergyTime(), T.addSeconds(kHour));
  r.g->world->step(0.02f);
  EXPECT_EQ(r.text("Timer"), "00:00");  // 60 minutes: hours are not shown
  r.clock->advance(15 * 60);
  r.g->world->step(0.02f);
  EXPECT_EQ(r.text("Timer"), "45:00");
  r.clock->advance(30 * 60);
  r.g->world->step(0.02f);
  EXPECT_EQ(r.text("Timer"), "15:00");
  EXPECT_EQ(EnergyManagerController::timerText(75 * 60), "15:00");

  // Nothing spent at 0, nor by a spend of 0 or less.
  r.energy().UseEnergyMethod(0);
  r.energy().UseEnergyMethod(-3);
  EXPECT_EQ(r.energy().totalEnergy(), 4);
  // A spend is allowed while the balance is above 0 and may take it below: 4 - 7 = -3.
  r.energy().UseEnergyMethod(7);
  EXPECT_EQ(r.energy().totalEnergy(), -3);
  r.g->world->step(0.02f);
  // Together with the 45 minutes before, this is one second past the due time, enough for one
  // unit.
  r.clock->advance(15 * 60 + 1);
  r.g->world->step(0.02f);
  EXPECT_EQ(r.energy().totalEnergy(), -2);  // unit by unit
}

TEST(Energy, ASpendAtZeroChangesNothing) {
  Runs r;
  r.start(T);
  r.energy().UseEnergyMethod(1);
  EXPECT_EQ(r.energy().totalEnergy(), 0);
  EXPECT_EQ(r.text("Energy"), "0");
}

TEST(Energy, AStoredDateThatCannotBeReadCountsAsAbsent) {
  Runs r;
  r.open(T);
  r.prefs().setInt("totalEnergy", 3);
  r.prefs().setString("nextEnergyTime", "yesterday-ish");
  LogCapture cap;
  // Ten hours of catching up from a valid date would have filled the energy to 5; it stays at 3.
  r.start(T.addSeconds(10 * kHour));
  EXPECT_EQ(r.energy().totalEnergy(), 3);
  EXPECT_EQ(r.energy().nextEnergyTime(), T.addSeconds(10 * kHour));
  EXPECT_TRUE(cap.contains("energy: the stored nextEnergyTime \"yesterday-ish\" cannot be read; taken as now"));
}

TEST(RewardHeartDaily, GivesAHeartToThePlayerWithNoneAfterAFullDay) {
  struct Case {
    int hearts;
    int hoursLater;
    int after;
    bool renewed;
  };
  // The player with 2 hearts gets none after 25 hours, yet the date is renewed, so the day is used
  // up all the same. A clock set back five hours changes nothing.
  for (const Case& c : {Case{0, 23, 0, false}, Case{0, 25, 1, true}, Case{2, 25, 2, true}, Case{0, -5, 0, false}}) {
    Runs r;
    r.open(T);
    r.prefs().setString("dateLastHeartGiven", T.toString());
    r.prefs().setInt("hearts", c.hearts);
    LocalDateTime now = T.addSeconds(c.hoursLater * kHour);
    r.start(now);
    EXPECT_EQ(r.hearts(), c.after) << c.hoursLater;
    EXPECT_EQ(r.text("HeartsTxt"), std::to_string(c.after));
    EXPECT_EQ(r.prefs().getString("dateLastHeartGiven"), (c.renewed ? now : T).toString()) << c.hoursLater;
  }
}

TEST(RewardHeartDaily, TheFirstRunOnlyRecordsTheDayAndHeartsOutliveTheRun) {
  Runs r;
  r.start(T);
  EXPECT_EQ(r.prefs().getString("dateLastHeartGiven"), T.toString());
  EXPECT_EQ(r.hearts(), 1);
  // A heart spent elsewhere is written at once and does not come back at the next start.
  r.g->asset<IntVariable>("Hearts").Value = 0;
  // Both the asset and the stored value are set, because the next run takes its hearts from the
  // store and not from this asset.
  r.prefs().setInt("hearts", 0);
  r.start(T.addSeconds(kHour));
  EXPECT_EQ(r.hearts(), 0);
  // The granted one is kept too.
  r.start(T.addSeconds(26 * kHour));
  // 26 hours after the date recorded at T, so the heart is due and the date moves on. The run an
  // hour later gives none and still shows 1, which must come from the store.
  EXPECT_EQ(r.hearts(), 1);
  r.start(T.addSeconds(27 * kHour));
  EXPECT_EQ(r.hearts(), 1);
}

}  // namespace

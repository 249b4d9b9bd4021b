#include "game/meta/EnergyManagerController.h"

#include <algorithm>
#include <cstdio>

#include "engine/app/Preferences.h"
#include "engine/app/WallClock.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/scene/World.h"
#include "engine/ui/TextLabel.h"

namespace sw {

void EnergyManagerController::onStart() {
  Load();
  startRefill();
}

LocalDateTime EnergyManagerController::StringToDate(const char* key) {
  LocalDateTime now = world().system<WallClock>().now();
  std::string text = world().system<Preferences>().getString(key);
  if (text.empty()) return now;
  if (auto d = LocalDateTime::parse(text)) return *d;
  // Counted as absent: a fresh schedule from now, and the stored count stays as it is.
  Log::warning("energy: the stored " + std::string(key) + " \"" + text + "\" cannot be read; taken as now");
  return now;
}

void EnergyManagerController::Load() {
  totalEnergy_ = world().system<Preferences>().getInt("totalEnergy", 0);
  nextEnergyTime_ = StringToDate("nextEnergyTime");
  lastAddedTime_ = StringToDate("lastAddedTime");
}

void EnergyManagerController::Save() {
  auto& prefs = world().system<Preferences>();
  prefs.setInt("totalEnergy", totalEnergy_);
  prefs.setString("nextEnergyTime", nextEnergyTime_.toString());
  prefs.setString("lastAddedTime", lastAddedTime_.toString());
}

void EnergyManagerController::startRefill() {
  if (restoring_) return;
  refill_ = startRoutine(RestoreRoutine());
}

void EnergyManagerController::catchUp() {
  LocalDateTime now = world().system<WallClock>().now();
  LocalDateTime counter = nextEnergyTime_;
  if (!(now > counter) || totalEnergy_ >= maxEnergy) return;
  // One unit for the due time that has passed; from there the due times step by restoreDuration
  // (after a jump to the last addition, when that came later). Counted, not walked, so that a
  // long absence with a deep debt costs nothing.
  const std::int64_t step = std::max(1, restoreDuration);
  totalEnergy_ += 1;
  counter = AddDuration(std::max(counter, lastAddedTime_), step);
  std::int64_t due = 0;
  if (now > counter) due = (now.secondsSince(counter) + step - 1) / step;
  due = std::min<std::int64_t>(due, static_cast<std::int64_t>(maxEnergy) - totalEnergy_);
  if (due > 0) {
    totalEnergy_ += static_cast<int>(due);
    counter = AddDuration(counter, due * step);
  }
  nextEnergyTime_ = counter;
  lastAddedTime_ = now;
}

Routine EnergyManagerController::RestoreRoutine() {
  UpdateTimer();
  UpdateEnergy();
  restoring_ = true;
  while (totalEnergy_ < maxEnergy) {
    catchUp();
    UpdateTimer();
    UpdateEnergy();
    Save();
    co_await nextFrame();
  }
  restoring_ = false;
}

void EnergyManagerController::UseEnergyMethod(int energyToLose) {
  // Nothing to spend, or a spend that would give energy: nothing happens.
  if (totalEnergy_ == 0 || energyToLose <= 0) return;
  totalEnergy_ -= energyToLose;
  UpdateEnergy();
  if (!restoring_) {
    if (totalEnergy_ + 1 == maxEnergy)
      nextEnergyTime_ = AddDuration(world().system<WallClock>().now(), restoreDuration);
    startRefill();
  }
  // Written at once: a spend that leads straight into another scene must not be forgotten.
  Save();
}

void EnergyManagerController::UpdateEnergy() {
  if (textEnergy) textEnergy->setText(std::to_string(totalEnergy_));
}

std::string EnergyManagerController::timerText(std::int64_t left) {
  // A due time already past reads 00:00 until the next frame adds its unit.
  left = std::max<std::int64_t>(left, 0);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", static_cast<int>(left / 60 % 60), static_cast<int>(left % 60));
  return buf;
}

void EnergyManagerController::UpdateTimer() {
  if (!textTimer) return;
  if (totalEnergy_ < maxEnergy)
    textTimer->setText(timerText(nextEnergyTime_.secondsSince(world().system<WallClock>().now())));
  else
    textTimer->setText("full");
}

SW_REGISTER(EnergyManagerController, Behaviour) {
  t.field("textEnergy", &EnergyManagerController::textEnergy);
  t.field("textTimer", &EnergyManagerController::textTimer);
  t.field("maxEnergy", &EnergyManagerController::maxEnergy).range(1, 1000);
  t.field("restoreDuration", &EnergyManagerController::restoreDuration).range(1, 31 * 86400);
  t.method("UseEnergyMethod", &EnergyManagerController::UseEnergyMethod);
  t.method("Save", &EnergyManagerController::Save);
}

}  // namespace sw

#pragma once
#include "engine/app/LocalDateTime.h"
#include "engine/scene/Behaviour.h"

namespace sw {

class TextLabel;

// Energy that refills one unit every restoreDuration seconds of wall-clock time up to maxEnergy,
// also while the game is closed; kept in the preferences.
class EnergyManagerController : public Behaviour {
  SW_TYPE(EnergyManagerController)
 public:
  TextLabel* textEnergy = nullptr;
  TextLabel* textTimer = nullptr;
  int maxEnergy = 5;
  int restoreDuration = 10;

  bool restoring() const { return restoring_; }
  int totalEnergy() const { return totalEnergy_; }
  LocalDateTime nextEnergyTime() const { return nextEnergyTime_; }
  LocalDateTime lastAddedTime() const { return lastAddedTime_; }

  void UseEnergyMethod(int energyToLose);
  void Save();

  // "MM:SS" of the minutes and seconds left; hours are not shown.
  static std::string timerText(std::int64_t secondsLeft);

 protected:
  void onStart() override;

 private:
  void Load();
  void UpdateEnergy();
  void UpdateTimer();
  LocalDateTime AddDuration(LocalDateTime time, std::int64_t seconds) const { return time.addSeconds(seconds); }
  LocalDateTime StringToDate(const char* key);
  void startRefill();
  Routine RestoreRoutine();
  void catchUp();

  bool restoring_ = false;
  int totalEnergy_ = 0;
  LocalDateTime nextEnergyTime_;
  LocalDateTime lastAddedTime_;
  RoutineHandle refill_{};
};

}  // namespace sw

#pragma once
#include <string>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ObjectTemplate.h"

namespace sw {

class IntVariable;
class FloatVariable;
class GameEvent;
class TextLabel;
class Animator;

// Drives a level: counts down to each wave, spawns its enemies from the pool at random spawn
// points, waits for the active-enemy counter to reach zero, and moves on to the next wave.
class WaveSpawner : public Behaviour {
  SW_TYPE(WaveSpawner)
 public:
  enum class SpawnState { SPAWNING = 0, WAITING = 1, COUNTING = 2 };

  struct Wave {
    SW_RECORD()
    std::string name;
    std::vector<const ObjectTemplate*> enemy;
    float rate = 0;
  };

  std::vector<Wave> waves;
  IntVariable* nextWaveNum = nullptr;
  FloatVariable* NumberOfActiveEnemies = nullptr;
  float timeBeforeFirstWave = 10;
  float timeBetweenWaves = 5;
  float searchCountdown = 1;
  GameEvent* WaveCompletedEvent = nullptr;
  TextLabel* waveCounterTxt = nullptr;
  TextLabel* currentWaveTxt = nullptr;
  GameObject* buildPromptTxt = nullptr;
  GameObject* UIManager = nullptr;

  SpawnState State() const { return state_; }
  float waveCountdown() const { return waveCountdown_; }
  bool allWavesComplete() const { return allWavesComplete_; }
  float timeTakenToCompleteLevel() const { return timeTakenToCompleteLevel_; }

  void ShowBuildPromptText();

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  Routine BuildPrompt();
  Routine SpawnWave(Wave wave);
  void SpawnEnemy(const ObjectTemplate& enemy);
  void WaveCompleted();
  void setText(TextLabel* label, const std::string& text);
  const Wave* waveAt(int index) const;
  const Wave* currentWave() const;

  SpawnState state_ = SpawnState::COUNTING;
  float waveCountdown_ = 0;
  bool allWavesComplete_ = false;
  float timeTakenToCompleteLevel_ = 0;
  Animator* waveCounterAnim_ = nullptr;
  Animator* cutsceneAnim_ = nullptr;
};

SW_ENUM(WaveSpawner::SpawnState, "SPAWNING", "WAITING", "COUNTING")

}  // namespace sw

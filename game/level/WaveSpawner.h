/*
 * Declares the behaviour that runs a level's waves, with its references set from outside and its
 * running state kept private behind read-only accessors. EndLevel unlocks and saves, then either
 * starts the Cutscene routine or raises AllWavesCompleted itself. The routine raises the same
 * event when it finishes, so listeners get it on both paths.
 */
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
class BoolVariableList;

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

  // The level end.
  GameEvent* AllWavesCompleted = nullptr;
  BoolVariableList* unlockedLevels = nullptr;
  // Zero-based index into the unlock list of the entry EndLevel opens: 2 opens the third entry.
  int currentLevel = 0;
  bool isThereACutscene = false;
  // The three picture flags are read in order, and the first false one ends the cutscene, so a
  // later picture needs the earlier flags set too.
  bool isThereACutscene1Img = false;
  bool isThereACutscene2Img = false;
  bool isThereACutscene3Img = false;
  GameObject* cutsceneImg1 = nullptr;
  GameObject* cutsceneImg2 = nullptr;
  GameObject* cutsceneImg3 = nullptr;
  // Seconds a picture stays up before the fade that leads out of it starts.
  float lengthOfCutscene1 = 0;
  float lengthOfCutscene2 = 0;
  float lengthOfCutscene3 = 0;

  SpawnState State() const { return state_; }
  float waveCountdown() const { return waveCountdown_; }
  bool allWavesComplete() const { return allWavesComplete_; }
  float timeTakenToCompleteLevel() const { return timeTakenToCompleteLevel_; }

  void ShowBuildPromptText();
  void EndLevel();
  void CallAllWavesComplete();

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  Routine BuildPrompt();
  // Takes the wave by value: a coroutine keeps its own copy of such a parameter, which stays valid
  // across suspensions.
  Routine SpawnWave(Wave wave);
  void SpawnEnemy(const ObjectTemplate& enemy);
  void WaveCompleted();
  void ReportLevelComplete();
  Routine Cutscene();
  void Fade();
  void setText(TextLabel* label, const std::string& text);
  const Wave* waveAt(int index) const;
  const Wave* currentWave() const;

  SpawnState state_ = SpawnState::COUNTING;
  float waveCountdown_ = 0;
  bool allWavesComplete_ = false;
  float timeTakenToCompleteLevel_ = 0;
  Animator* waveCounterAnim_ = nullptr;
  Animator* cutsceneAnim_ = nullptr;
  RoutineHandle cutsceneCo_{};
};

SW_ENUM(WaveSpawner::SpawnState, "SPAWNING", "WAITING", "COUNTING")

}  // namespace sw

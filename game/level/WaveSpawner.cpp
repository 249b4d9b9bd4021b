/*
 * Runs the level's waves from onUpdate: a countdown, a routine that releases the wave's enemies
 * one at a time, then a wait until the shared enemy count is back to 0. WaveCompleted then either
 * moves the shared wave counter on and restarts the countdown, or ends the level. Enemies come
 * from ObjectPooler and appear at a randomly picked spawn point. This code only raises the enemy
 * count, so a wave ends only if each death lowers it elsewhere.
 */
#include "game/level/WaveSpawner.h"

#include "engine/anim/Animator.h"
#include "engine/content/ContentFieldTypes.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/scene/World.h"
#include "engine/ui/TextLabel.h"
#include "game/core/BoolVariableList.h"
#include "game/core/FloatVariable.h"
#include "game/core/GameEvent.h"
#include "game/core/IntVariable.h"
#include "game/level/ObjectPooler.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

// Null for an index outside the list, which is how WaveCompleted recognises the last wave and
// onUpdate a counter that points at nothing.
const WaveSpawner::Wave* WaveSpawner::waveAt(int i) const {
  if (i < 0 || i >= static_cast<int>(waves.size())) return nullptr;
  return &waves[static_cast<size_t>(i)];
}

const WaveSpawner::Wave* WaveSpawner::currentWave() const {
  return nextWaveNum ? waveAt(nextWaveNum->RuntimeValue) : nullptr;
}

void WaveSpawner::setText(TextLabel* label, const std::string& text) {
  if (label) label->setText(text);
}

void WaveSpawner::onStart() {
  timeTakenToCompleteLevel_ = 0;
  cutsceneAnim_ = UIManager ? UIManager->getComponent<Animator>() : nullptr;
  if (const Wave* w = currentWave())
    setText(currentWaveTxt, w->name);
  else
    Log::error("WaveSpawner on " + gameObject().name() + ": no wave at the current wave number");
  waveCounterAnim_ = waveCounterTxt ? waveCounterTxt->gameObject().getComponent<Animator>() : nullptr;
  waveCountdown_ = timeBeforeFirstWave;
  // Waits as long as the first countdown, so the prompt goes at about the time the first wave
  // starts.
  startRoutine(BuildPrompt());
}

// Starts the delay that ends with the prompt hidden; it does not switch the prompt on.
void WaveSpawner::ShowBuildPromptText() { startRoutine(BuildPrompt()); }

Routine WaveSpawner::BuildPrompt() {
  co_await waitSeconds(timeBeforeFirstWave);
  if (buildPromptTxt) buildPromptTxt->setActive(false);
}

void WaveSpawner::onUpdate() {
  if (allWavesComplete_) return;
  float dt = world().deltaTime();
  // Counts countdowns as well as fights, and stops once all waves are complete.
  timeTakenToCompleteLevel_ += dt;

  if (state_ == SpawnState::WAITING) {
    searchCountdown -= dt;
    if (searchCountdown > 0) return;
    // The count is looked at once a second, not every frame, so a wave can end up to a second
    // after its last enemy.
    searchCountdown = 1;
    if (NumberOfActiveEnemies && NumberOfActiveEnemies->RuntimeValue > 0) return;
    // No return here: when another wave follows, its countdown already loses this frame's time
    // below.
    WaveCompleted();
  }

  if (waveCountdown_ <= 0) {
    // The countdown stays at or below 0 while a wave is being released, so without this test the
    // same wave would be started again.
    if (state_ == SpawnState::SPAWNING) return;
    const Wave* w = currentWave();
    if (!w) {
      // Nothing left to fight: the level is over, as after its last wave.
      Log::error("WaveSpawner on " + gameObject().name() + ": no wave " +
                 (nextWaveNum ? std::to_string(nextWaveNum->RuntimeValue) : std::string("number")) + " of " +
                 std::to_string(waves.size()) + " to start; the spawner stops");
      allWavesComplete_ = true;
      return;
    }
    setText(waveCounterTxt, "");
    startRoutine(SpawnWave(*w));
    return;
  }

  // The label shows the rounded time, and the animation plays only when that number changes: from
  // 2.6 to 2.4 it goes from 3 to 2. Halves go to the even number, so 2.5 shows 2 and 3.5 shows 4.
  int before = roundHalfEven(waveCountdown_);
  waveCountdown_ -= dt;
  int after = roundHalfEven(waveCountdown_);
  if (before != after && waveCounterAnim_) waveCounterAnim_->play("TextScaleFX");
  setText(waveCounterTxt, std::to_string(after));
}

Routine WaveSpawner::SpawnWave(Wave wave) {
  // The wave is the routine's own copy: it outlives any frame in which the list could change.
  state_ = SpawnState::SPAWNING;
  for (auto* e : wave.enemy) {
    if (e) SpawnEnemy(*e);
    // An empty entry spawns nothing but still takes its wait. The wait also follows the last
    // enemy.
    co_await waitSeconds(wave.rate);
  }
  // The enemy count is ignored until now; otherwise a wave whose first enemies die quickly would
  // pass for finished while more are still to come.
  state_ = SpawnState::WAITING;
}

void WaveSpawner::SpawnEnemy(const ObjectTemplate& enemy) {
  std::vector<GameObject*> points;
  // Looked up for each enemy, so that points activated during the level, as FogManager does, are
  // used from then on.
  world().findAllWithTag("SpawnPoints", points);
  if (points.empty()) {
    Log::error("WaveSpawner: no active spawn point for " + enemy.name());
    return;
  }
  GameObject* point = points[world().random().range(0, static_cast<int>(points.size()))];
  // The pool searches by tag but is given the root's name, so a template can be spawned only if
  // its copies carry a tag equal to that name.
  GameObject* obj = ObjectPooler::Request(enemy.root().name);
  if (!obj) {
    Log::error("WaveSpawner: the pool has no \"" + enemy.root().name + "\" to spawn");
    return;
  }
  Vec3 p = point->transform().position();
  // Placed before it is activated, so that code run on activation finds it at its spawn place,
  // 0.95 below the point.
  obj->transform().setPosition({p.x, p.y - 0.95f, p.z});
  obj->setActive(true);
  // Reached only when an enemy was really placed: a failed spawn must not be counted, or the wave
  // would wait for an enemy that does not exist.
  if (NumberOfActiveEnemies) NumberOfActiveEnemies->RuntimeValue += 1;
}

void WaveSpawner::WaveCompleted() {
  state_ = SpawnState::COUNTING;
  waveCountdown_ = timeBetweenWaves;
  if (!nextWaveNum) return;
  // With 10 waves the counter stops at 9: there is no entry 10, so the level ends, the counter
  // stays and WaveCompletedEvent is not raised.
  if (!waveAt(nextWaveNum->RuntimeValue + 1)) {
    allWavesComplete_ = true;
    ReportLevelComplete();
    EndLevel();
    return;
  }
  // Moved on before the event, because listeners that share this counter rely on the new value.
  // After the first wave it is 1: CurrencyPerWave pays entry 0 and FogManager looks for the
  // threshold 2.
  nextWaveNum->RuntimeValue += 1;
  if (const Wave* w = currentWave()) setText(currentWaveTxt, w->name);
  if (WaveCompletedEvent) WaveCompletedEvent->Raise();
}

SW_REGISTER_RECORD(WaveSpawner::Wave, WaveSpawner_Wave, "WaveSpawner.Wave") {
  t.field("name", &WaveSpawner::Wave::name);
  t.field("enemy", &WaveSpawner::Wave::enemy);
  t.field("rate", &WaveSpawner::Wave::rate).range(0, ranges::kDuration);
}

SW_REGISTER(WaveSpawner, Behaviour) {
  t.field("waves", &WaveSpawner::waves).nonEmpty();
  t.field("nextWaveNum", &WaveSpawner::nextWaveNum).range(0, ranges::kCount).required();
  t.field("NumberOfActiveEnemies", &WaveSpawner::NumberOfActiveEnemies).range(0, ranges::kCount).required();
  t.field("timeBeforeFirstWave", &WaveSpawner::timeBeforeFirstWave).range(0, ranges::kDuration);
  t.field("timeBetweenWaves", &WaveSpawner::timeBetweenWaves).range(0, ranges::kDuration);
  // Content sets only the delay before the first check; after that onUpdate resets it to 1 second.
  t.field("searchCountdown", &WaveSpawner::searchCountdown).range(0, ranges::kDuration);
  t.field("WaveCompletedEvent", &WaveSpawner::WaveCompletedEvent);
  t.field("waveCounterTxt", &WaveSpawner::waveCounterTxt);
  t.field("currentWaveTxt", &WaveSpawner::currentWaveTxt);
  t.field("buildPromptTxt", &WaveSpawner::buildPromptTxt);
  t.field("UIManager", &WaveSpawner::UIManager);
  t.field("AllWavesCompleted", &WaveSpawner::AllWavesCompleted);
  t.field("unlockedLevels", &WaveSpawner::unlockedLevels);
  t.field("currentLevel", &WaveSpawner::currentLevel).range(0, 1000);
  t.field("isThereACutscene", &WaveSpawner::isThereACutscene);
  t.field("isThereACutscene1Img", &WaveSpawner::isThereACutscene1Img);
  t.field("isThereACutscene2Img", &WaveSpawner::isThereACutscene2Img);
  t.field("isThereACutscene3Img", &WaveSpawner::isThereACutscene3Img);
  t.field("cutsceneImg1", &WaveSpawner::cutsceneImg1);
  t.field("cutsceneImg2", &WaveSpawner::cutsceneImg2);
  t.field("cutsceneImg3", &WaveSpawner::cutsceneImg3);
  t.field("lengthOfCutscene1", &WaveSpawner::lengthOfCutscene1).range(0, 600);
  t.field("lengthOfCutscene2", &WaveSpawner::lengthOfCutscene2).range(0, 600);
  t.field("lengthOfCutscene3", &WaveSpawner::lengthOfCutscene3).range(0, 600);
  t.method("ShowBuildPromptText", &WaveSpawner::ShowBuildPromptText);
  t.method("EndLevel", &WaveSpawner::EndLevel);
  t.method("CallAllWavesComplete", &WaveSpawner::CallAllWavesComplete);
}

}  // namespace sw

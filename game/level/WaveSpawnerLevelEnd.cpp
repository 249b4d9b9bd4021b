// The end of a level, after its last wave: the report, the unlock and save, the pictures and the
// victory sound.
#include "engine/anim/Animator.h"
#include "engine/app/Analytics.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/scene/World.h"
#include "game/audio/SFXAudioManager.h"
#include "game/core/BoolVariableList.h"
#include "game/core/FloatVariable.h"
#include "game/core/GameEvent.h"
#include "game/level/WaveSpawner.h"
#include "game/meta/GameSaveManager.h"
#include "game/player/PlayerHealthManager.h"

namespace sw {

// The event goes out even without a hero or health value; it then lacks the "Health Remaining"
// entry and an error is logged.
void WaveSpawner::ReportLevelComplete() {
  AnalyticsData data{{"Level", world().activeSceneName()},
                     {"Time Taken", roundHalfEven(timeTakenToCompleteLevel_)}};
  GameObject* hero = world().findWithTag("Player");
  auto* health = hero ? hero->getComponent<PlayerHealthManager>() : nullptr;
  if (health && health->currentHealth)
    data.emplace("Health Remaining", health->currentHealth->RuntimeValue);
  else
    Log::error("WaveSpawner: no hero with a PlayerHealthManager to report the health remaining");
  world().system<Analytics>().customEvent("Level Complete", std::move(data));
}

// Order matters: the stored list is read first if this run has not done so, then the entry is
// opened, then the list is saved. Saving before reading would replace earlier unlocks with the
// asset's own list.
void WaveSpawner::EndLevel() {
  GameSaveManager* saver = GameSaveManager::instance.get();
  if (unlockedLevels) {
    // A level played without the menu first has not read the file; what it holds must stay.
    if (saver) saver->LoadIfNotYetRead(*unlockedLevels, "unlockedLevels");
    auto& list = unlockedLevels->boolList;
    // With a list of 5, currentLevel 4 opens the last entry, while 5 or -1 logs an error and
    // changes nothing. The save below runs in either case.
    if (currentLevel >= 0 && currentLevel < static_cast<int>(list.size()))
      list[static_cast<size_t>(currentLevel)].locked = false;
    else
      Log::error("WaveSpawner: currentLevel " + std::to_string(currentLevel) + " is outside the unlock list of " +
                 std::to_string(list.size()) + "; nothing is unlocked");
    if (saver)
      saver->SaveGame(*unlockedLevels, "unlockedLevels");
    else
      Log::error("WaveSpawner: no GameSaveManager; the unlock is not saved");
  }
  // With a cutscene the event is left to the routine, so it is not raised twice.
  if (isThereACutscene)
    cutsceneCo_ = startRoutine(Cutscene());
  else if (AllWavesCompleted)
    AllWavesCompleted->Raise();
  if (SFXAudioManager* sfx = SFXAudioManager::instance.get()) sfx->Play("Victory");
}

void WaveSpawner::CallAllWavesComplete() {
  if (AllWavesCompleted) AllWavesCompleted->Raise();
}

void WaveSpawner::Fade() {
  if (cutsceneAnim_) cutsceneAnim_->play("FadeInFadeOut");
}

// Each picture is changed one second after a fade starts. With lengths 3 and 4 and the third flag
// off, fades start at about 0, 4 and 9 seconds, the pictures come up at 1 and 5, and the second
// goes away at 10, when the routine ends early.
Routine WaveSpawner::Cutscene() {
  GameObject* pictures[] = {cutsceneImg1, cutsceneImg2, cutsceneImg3};
  const bool shown[] = {isThereACutscene1Img, isThereACutscene2Img, isThereACutscene3Img};
  const float lengths[] = {lengthOfCutscene1, lengthOfCutscene2, lengthOfCutscene3};
  Fade();
  co_await waitSeconds(1);
  for (int i = 0; i < 3; ++i) {
    // Runs before the flag check, so the last picture shown is also taken down when the sequence
    // finishes early.
    if (i > 0 && pictures[i - 1]) pictures[i - 1]->setActive(false);
    if (!shown[i]) {
      // Finish early: the event comes on the next frame.
      Fade();
      invoke("CallAllWavesComplete", 0);
      co_return;
    }
    if (pictures[i]) pictures[i]->setActive(true);
    // A flagged picture whose object is null still takes up its length.
    co_await waitSeconds(lengths[i]);
    Fade();
    co_await waitSeconds(1);
  }
  // No further pass of the loop follows to hide the third picture.
  if (pictures[2]) pictures[2]->setActive(false);
  CallAllWavesComplete();
}

}  // namespace sw

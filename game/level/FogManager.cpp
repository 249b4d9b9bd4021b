/*
 * Compares each area's threshold with the number of the coming wave, and for a match starts the
 * fog's dissolve and opens its spawn points in the same call, without waiting for the dissolve to
 * end. The dissolve gathers the animators under the fog object, shuffles them, starts them
 * shrinking one by one and finally switches the object off. The member `anim` is shared by all
 * dissolves and used just for gathering and shuffling. A missing fog object, an empty list or an
 * empty list entry ends the whole check, so the areas after it are not looked at.
 */
#include "game/level/FogManager.h"

#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/content/ContentFieldTypes.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldRanges.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/scene/World.h"
#include "game/core/IntVariable.h"

namespace sw {

namespace {
using Fog = Ref<GameObject> FogManager::*;
using Threshold = int FogManager::*;
using Points = std::vector<Ref<GameObject>> FogManager::*;
// The three tables run in parallel and must keep the same order: kFog[2], kThreshold[2] and
// kPoints[2] all belong to area 3.
constexpr Fog kFog[] = {&FogManager::fog1, &FogManager::fog2, &FogManager::fog3, &FogManager::fog4,
                        &FogManager::fog5, &FogManager::fog6, &FogManager::fog7, &FogManager::fog8};
constexpr Threshold kThreshold[] = {&FogManager::RemoveFog1AtWaveX, &FogManager::RemoveFog2AtWaveX,
                                    &FogManager::RemoveFog3AtWaveX, &FogManager::RemoveFog4AtWaveX,
                                    &FogManager::RemoveFog5AtWaveX, &FogManager::RemoveFog6AtWaveX,
                                    &FogManager::RemoveFog7AtWaveX, &FogManager::RemoveFog8AtWaveX};
constexpr Points kPoints[] = {
    &FogManager::SpawnPointsToActivateWithFog1, &FogManager::SpawnPointsToActivateWithFog2,
    &FogManager::SpawnPointsToActivateWithFog3, &FogManager::SpawnPointsToActivateWithFog4,
    &FogManager::SpawnPointsToActivateWithFog5, &FogManager::SpawnPointsToActivateWithFog6,
    &FogManager::SpawnPointsToActivateWithFog7, &FogManager::SpawnPointsToActivateWithFog8};
// Changing kAreas without the tables stops the build here, instead of letting the loops read past
// a table's end.
static_assert(std::size(kFog) == FogManager::kAreas && std::size(kThreshold) == FogManager::kAreas &&
              std::size(kPoints) == FogManager::kAreas);
}  // namespace

void FogManager::CheckForFogToActivate() {
  if (!nextWaveNum) {
    Log::error("FogManager on " + gameObject().name() + ": no wave counter");
    return;
  }
  // Thresholds count waves from one and the counter from zero: a counter of 4 matches the
  // threshold 5.
  const int wave = nextWaveNum->RuntimeValue + 1;
  for (int i = 0; i < kAreas; ++i) {
    const int threshold = this->*kThreshold[i];
    // Equality, not "at least": once the counter has moved past a threshold, later checks leave
    // that area alone.
    if (threshold == 0 || threshold != wave) continue;
    const std::string area = "FogManager on " + gameObject().name() + ": fog area " + std::to_string(i + 1);
    GameObject* fog = (this->*kFog[i]).get();
    if (!fog) {
      Log::error(area + " has no fog object; the check stops");
      return;
    }
    // Started before the list is checked, so the fog clears even when there is nothing to open.
    startRoutine(DespawnFog(fog));
    const auto& points = this->*kPoints[i];
    if (points.empty()) {
      Log::error(area + " has no spawn points to open; the check stops");
      return;
    }
    size_t opened = SpawnPointsToActivateWithFog(points);
    // Opening stops at the first empty entry, so the count is also that entry's index: 2 of 5
    // means that entries 0 and 1 are active and entry 2 is empty.
    if (opened < points.size()) {
      Log::error(area + ": spawn point " + std::to_string(opened) + " of its list is empty; the check stops");
      return;
    }
    Log::info(fog->name() + " clears before wave " + std::to_string(wave) + ", opening " + std::to_string(opened) +
              (opened == 1 ? " spawn point" : " spawn points"));
  }
}

size_t FogManager::SpawnPointsToActivateWithFog(const std::vector<Ref<GameObject>>& spawnPointToActivate) {
  size_t n = 0;
  for (const auto& p : spawnPointToActivate) {
    GameObject* point = p.get();
    if (!point) break;
    point->setActive(true);
    ++n;
  }
  return n;
}

void FogManager::Shuffle() {
  const int n = static_cast<int>(anim.size());
  for (int i = 0; i < n; ++i) {
    // Over the whole array, not only the places from i on.
    int j = world().random().range(0, n);
    tempAnim = anim[static_cast<size_t>(i)];
    anim[static_cast<size_t>(i)] = anim[static_cast<size_t>(j)];
    anim[static_cast<size_t>(j)] = tempAnim;
  }
}

// Takes a Ref because the fog object may be destroyed during the waits; it is looked up again
// before it is switched off.
Routine FogManager::DespawnFog(Ref<GameObject> fogName) {
  anim.clear();
  if (GameObject* f = fogName.get()) f->getComponentsInChildren(anim);
  Shuffle();
  // This dissolve's own order: another area's, started while this one runs, refills `anim`.
  std::vector<Ref<Animator>> pieces(anim.begin(), anim.end());
  for (auto& piece : pieces) {
    if (Animator* a = piece.get()) {
      // The controller goes in first, since it is the one that has the state played next.
      a->setController(fogShrinkController);
      a->play("FogShrink");
    }
    // Waits after a missing piece too. With 200 pieces this adds up to 200 * 0.005 = 1 second, and
    // the area goes a second later.
    co_await waitSeconds(kPieceInterval);
  }
  co_await waitSeconds(kVanishDelay);
  if (GameObject* f = fogName.get()) f->setActive(false);
}

SW_REGISTER(FogManager, Behaviour) {
  t.field("nextWaveNum", &FogManager::nextWaveNum).range(0, ranges::kCount).required();
  // Names and tables use the same index: i = 0 registers "fog1", "RemoveFog1AtWaveX" and
  // "SpawnPointsToActivateWithFog1".
  for (int i = 0; i < FogManager::kAreas; ++i) {
    const std::string n = std::to_string(i + 1);
    t.field(("fog" + n).c_str(), kFog[i]);
    t.field(("RemoveFog" + n + "AtWaveX").c_str(), kThreshold[i]).range(0, 1000);
    t.field(("SpawnPointsToActivateWithFog" + n).c_str(), kPoints[i]);
  }
  t.field("fogShrinkController", &FogManager::fogShrinkController).required();
  t.method("CheckForFogToActivate", &FogManager::CheckForFogToActivate);
  t.method("Shuffle", &FogManager::Shuffle);
}

}  // namespace sw

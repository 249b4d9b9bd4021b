#pragma once
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace sw {

class Animator;
class AnimationController;
class IntVariable;

// Up to eight fog areas, each dissolving when the wave counter reaches its threshold and then
// opening the spawn points that lay under it.
class FogManager : public Behaviour {
  SW_TYPE(FogManager)
 public:
  static constexpr int kAreas = 8;
  static constexpr float kPieceInterval = 0.005f;  // between cloud pieces starting to shrink
  static constexpr float kVanishDelay = 1;         // from the last piece to the area going

  IntVariable* nextWaveNum = nullptr;
  Ref<GameObject> fog1, fog2, fog3, fog4, fog5, fog6, fog7, fog8;
  // 0: the area never dissolves.
  int RemoveFog1AtWaveX = 0, RemoveFog2AtWaveX = 0, RemoveFog3AtWaveX = 0, RemoveFog4AtWaveX = 0,
      RemoveFog5AtWaveX = 0, RemoveFog6AtWaveX = 0, RemoveFog7AtWaveX = 0, RemoveFog8AtWaveX = 0;
  std::vector<Ref<GameObject>> SpawnPointsToActivateWithFog1, SpawnPointsToActivateWithFog2,
      SpawnPointsToActivateWithFog3, SpawnPointsToActivateWithFog4, SpawnPointsToActivateWithFog5,
      SpawnPointsToActivateWithFog6, SpawnPointsToActivateWithFog7, SpawnPointsToActivateWithFog8;
  AnimationController* fogShrinkController = nullptr;  // has a state "FogShrink"
  std::vector<Animator*> anim;  // the cloud pieces being shuffled
  Animator* tempAnim = nullptr;

  // For level wiring (after a wave is completed): dissolves every area whose threshold is the
  // number of the wave about to start, and opens its spawn points.
  void CheckForFogToActivate();
  // The whole-array swap shuffle of `anim`.
  void Shuffle();
  // Activates every object of the list, in order; stops at an empty entry and returns how many
  // it activated.
  static size_t SpawnPointsToActivateWithFog(const std::vector<Ref<GameObject>>& spawnPointToActivate);

 private:
  Routine DespawnFog(Ref<GameObject> fogName);
};

}  // namespace sw

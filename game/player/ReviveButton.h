#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace sw {

class BoolVariable;
class GameEvent;
class GameStateManager;
class IntVariable;
class PlayerHealthManager;

// On the defeat page: spends a heart to bring the hero back, shielded for a while.
class ReviveButton : public Behaviour {
  SW_TYPE(ReviveButton)
 public:
  Ref<GameObject> player;
  PlayerHealthManager* healthManager = nullptr;
  GameObject* defeatScreen = nullptr;
  IntVariable* hearts = nullptr;  // its Value is the count kept between levels
  BoolVariable* playerDead = nullptr;
  GameStateManager* stateManager = nullptr;
  GameObject* joystick = nullptr;
  GameEvent* playerInvincibleEvent = nullptr;
  GameEvent* playerHealthIncreaseEvent = nullptr;

  // Refused, changing nothing, without a heart or while the hero lives.
  void RevivePlayer();

 protected:
  void onStart() override;

 private:
  void FindHero();
};

}  // namespace sw

#pragma once
#include "engine/scene/Behaviour.h"

namespace sw {

class BoolVariable;
class FloatVariable;
class GameEvent;
class Material;
class PlayerHealthBar;
class Renderer;
class TextLabel;

// The hero's life: full health at the start, death noticed once per life, overheal cut back,
// and the hurt flash, revive and timed invincibility for level wiring to call.
class PlayerHealthManager : public Behaviour {
  SW_TYPE(PlayerHealthManager)
 public:
  static constexpr float kInvincibleSeconds = 3;

  FloatVariable* maxHealth = nullptr;
  FloatVariable* currentHealth = nullptr;  // shared with every damage source
  TextLabel* _healthTxt = nullptr;
  GameEvent* PlayerDeath = nullptr;
  class PlayerHealthBar* PlayerHealthBar = nullptr;
  GameObject* modelGeo = nullptr;
  Renderer* renderer = nullptr;
  Material* newMat = nullptr;
  BoolVariable* playerIsDead = nullptr;
  BoolVariable* isPlayerInvincible = nullptr;

  void PlayerDmgFX();
  // Full health and the revive sound; the dead flag is the revive button's to clear.
  void Revive();
  void Invincibility();

 protected:
  void onCreate() override;
  void onUpdate() override;

 private:
  Routine HurtFlash();
  Routine Invincible();
};

}  // namespace sw

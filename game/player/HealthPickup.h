#pragma once
#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

namespace sw {

class FloatVariable;
class GameEvent;

// A collectable that heals the hero who walks into it, then goes.
class HealthPickup : public Behaviour {
  SW_TYPE(HealthPickup)
 public:
  float _damage = 0;  // the health it gives
  FloatVariable* playersCurrentHealth = nullptr;
  GameEvent* PlayerHealthIncreasedEvent = nullptr;

  void FloatingTxt(float damage, const Transform& transformToSpawnTxtAt, const std::string& type,
                   Color32 color);

 protected:
  void onTriggerEnter(Collider& other) override;

 private:
  bool taken_ = false;  // it stays in the scene until the frame's end
};

}  // namespace sw

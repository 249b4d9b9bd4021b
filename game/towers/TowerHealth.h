#pragma once
#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

namespace sw {

class FloatVariable;
class HealthBar;
class Material;
class ObjectTemplate;
class Renderer;

// A tower's health. Enemies hurt it; when it runs out the tower plays its fall, drops a pickup and
// an effect, goes, gives its cost back and shows the ruins on its ground square.
class TowerHealth : public Behaviour {
  SW_TYPE(TowerHealth)
 public:
  static constexpr float kRuinsRayLength = 100;

  float _currentHealth = 0;  // may go below 0
  HealthBar* healthBar = nullptr;
  float myMaxHealth = 0;
  GameObject* model = nullptr;
  bool IHaveAHealthBar = false;
  const ObjectTemplate* deathParticle = nullptr;
  const ObjectTemplate* healthPickup = nullptr;
  FloatVariable* myTowerCost = nullptr;    // its Value comes back on death
  FloatVariable* inGameCurrency = nullptr;  // the souls in hand
  Renderer* renderer = nullptr;
  Material* newMat = nullptr;

  // No lower bound and no death here: the frame step finds it, once, whatever hits came first.
  void HurtEnemy(float damage, bool displayDmg);
  void Death();
  void SpawnHealthPickup();
  void InstantiateDeathParticle(const ObjectTemplate* deathParticle);
  void FloatingTxt(float damage, const Transform& transformToSpawnTxtAt, const std::string& type,
                   Color32 color);

 protected:
  void onStart() override;
  void onEnable() override;
  void onUpdate() override;

 private:
  Routine HurtFlash();
  // The bar, when the tower has one; a tower said to have one that lacks it warns once.
  HealthBar* bar();
  void ShowRuins();
  bool warnedNoBar_ = false;
};

}  // namespace sw

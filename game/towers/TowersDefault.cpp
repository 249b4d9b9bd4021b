#include "game/towers/TowersDefault.h"

#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/scene/World.h"
#include "game/presentation/FloatingText.h"

namespace sw {

void TowersDefault::onStart() { baseTowerDamage = TowerDamage; }

// The entering collider does not matter: anything walking in wakes the tower up.
void TowersDefault::onTriggerEnter(Collider&) { MyTriggerEffect(); }

void TowersDefault::onUpdate() {
  _timer += world().deltaTime();
  if (_timer >= ActivateEveryX) {
    MyCollisions();
    _timer = 0;  // the surplus is dropped, so activations drift with the frame time
  }
  // Activations use the damage of the previous frame's end; this is where the beam shows.
  TowerDamage = powerdUp ? baseTowerDamage + poweredUpDamage : baseTowerDamage;
}

void TowersDefault::FloatingTxt(float damage, const Transform& transformToSpawnTxtAt, const std::string& type,
                                Color32 color) {
  FloatingText::showPooled(damage, transformToSpawnTxtAt, type, color);
}

const std::vector<Collider*>& TowersDefault::EnemiesInRange() {
  Physics& physics = world().system<Physics>();
  const Search now{transform().position(), TowerRadius, EnemyLayerMask, physics.queriesHitTriggers(),
                   physics.version(EnemyLayerMask)};
  if (searched_ == now) return found_;
  physics.overlapSphere(now.at, now.radius, now.layers, found_);
  searched_ = now;
  return found_;
}

SW_REGISTER(TowersDefault, Behaviour) {
  t.field("EnemyLayerMask", &TowersDefault::EnemyLayerMask);
  t.field("TowerDamage", &TowersDefault::TowerDamage);
  t.field("poweredUpDamage", &TowersDefault::poweredUpDamage);
  t.field("TowerRadius", &TowersDefault::TowerRadius);
  t.field("ActivateEveryX", &TowersDefault::ActivateEveryX);
}

}  // namespace sw

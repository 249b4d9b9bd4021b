/*
 * Deals one hit each time an enemy comes into the orb, however many colliders it has. Enter
 * reports list a touch, stay reports renew its step number, and a leave report or a missed step
 * removes it. A hit falls only when no other collider of the same enemy is listed.
 */
#include "game/upgrades/DamagingOrb.h"

#include <algorithm>

#include "engine/content/ContentFieldTypes.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"
#include "engine/scene/World.h"
#include "engine/reflect/FieldRanges.h"
#include "game/core/FloatVariable.h"
#include "game/enemies/EnemyHealthManager.h"
#include "game/presentation/FloatingText.h"

namespace sw {

namespace {
float live(const FloatVariable* v) { return v ? v->RuntimeValue : 0.0f; }
}  // namespace

void DamagingOrb::onPhysicsStep() {
  // Runs before this step's reports: what the last step confirmed is kept until they come.
  ++step_;
  // A touch last reported in step 5 survives step 6, as 6 < 6 is false, and is dropped in step 7,
  // as 6 < 7 is true.
  std::erase_if(touching_, [this](const Touch& t) { return t.step + 1 < step_; });
}

// With the list emptied, an enemy reported as entering after the orb is switched on again is hit
// anew.
void DamagingOrb::onDisable() { touching_.clear(); }

DamagingOrb::Touch* DamagingOrb::touchOf(const Collider& c) {
  for (Touch& t : touching_)
    if (t.collider == &c) return &t;
  return nullptr;
}

bool DamagingOrb::enemyInside(const GameObject& enemy, const Collider& except) const {
  return std::any_of(touching_.begin(), touching_.end(),
                     [&](const Touch& t) { return t.enemy == &enemy && t.collider != &except; });
}

void DamagingOrb::onTriggerEnter(Collider& other) {
  GameObject& enemy = other.gameObject();
  if (enemy.layer() != kEnemyLayer) return;
  // Leaves the entering collider itself out of account, so an old touch of that same collider does
  // not hold back the hit. Other colliders of the enemy do.
  bool inside = enemyInside(enemy, other);
  if (Touch* t = touchOf(other))
    t->step = step_;
  else
    touching_.push_back({&other, &enemy, step_});
  if (!inside) Hit(other);
}

void DamagingOrb::onTriggerStay(Collider& other) {
  if (Touch* t = touchOf(other)) t->step = step_;
}

void DamagingOrb::onTriggerLeave(Collider& other) {
  std::erase_if(touching_, [&](const Touch& t) { return t.collider == &other; });
}

void DamagingOrb::Hit(Collider& other) {
  // Drawn before the health check, so a touch without an EnemyHealthManager also uses up one
  // number of the world's random sequence.
  float r = world().random().value();
  auto* health = other.gameObject().getComponent<EnemyHealthManager>();
  if (!health) {
    Log::warning("orb touched " + other.gameObject().name() + " on the enemy layer, which has no EnemyHealthManager");
    return;
  }
  // With a chance of 0.25, a damage of 10 and a multiplier of 3, a draw of 0.1 deals 30 and a draw
  // of 0.6 deals 10.
  bool crit = r < live(_critChance);
  float damage = crit ? live(_orbDamage) * live(_critDamage) : live(_orbDamage);
  health->HurtEnemy(damage);
  FloatingTxt(damage, other.transform(), crit ? _critDamageColor : _normDmgColor);
}

void DamagingOrb::FloatingTxt(float damage, const Transform& transformToSpawnTxtAt, Color color) {
  FloatingText::showFromTemplate(world(), floatingDmg, damage, transformToSpawnTxtAt, color);
}

SW_REGISTER(DamagingOrb, Behaviour) {
  t.field("_critChance", &DamagingOrb::_critChance).range(0, 1).required();
  t.field("_critDamage", &DamagingOrb::_critDamage).range(0, 1000).required();
  t.field("_orbDamage", &DamagingOrb::_orbDamage).range(0, ranges::kAmount).required();
  t.field("_critDamageColor", &DamagingOrb::_critDamageColor).range(0, 1);
  t.field("_normDmgColor", &DamagingOrb::_normDmgColor).range(0, 1);
  t.field("floatingDmg", &DamagingOrb::floatingDmg).required();
}

}  // namespace sw

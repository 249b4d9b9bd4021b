/*
 * Hurts each enemy in range and turns part of that damage into health for the player. Player
 * health lives in shared assets, which MyCollisions changes directly and announces by event; the
 * player object itself only gives the place for the healing number.
 */
#include "game/towers/NecroticTower.h"

#include "engine/content/ContentFieldTypes.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"
#include "engine/reflect/FieldRanges.h"
#include "game/core/FloatVariable.h"
#include "game/core/GameEvent.h"
#include "game/enemies/EnemyHealthManager.h"

namespace sw {

void NecroticTower::onCreate() { player = world().findWithTag("Player"); }

void NecroticTower::MyCollisions() {
  for (Collider* c : EnemiesInRange()) {
    if (auto* health = c->gameObject().getComponent<EnemyHealthManager>()) health->HurtEnemy(TowerDamage);
    FloatingTxt(TowerDamage, c->transform(), "-", Color32::white());
    // Without both health assets only the healing is skipped; the enemy has already been hurt.
    if (!PlayerCurrentHealth || !PlayerMaxHealth) continue;
    // Checked per enemy and not capped: the hero's health behaviour clamps it next frame.
    if (PlayerCurrentHealth->RuntimeValue < PlayerMaxHealth->RuntimeValue) {
      // Based on the tower's damage, not on what the enemy lost: 20 at 0.5 heals 10. At 95 of 100
      // the first enemy brings 105, and the rest then heal nothing.
      float heal = TowerDamage * percentOfDamageToHeal;
      PlayerCurrentHealth->RuntimeValue += heal;
      // Without a hero in the level the number shows over the tower that healed.
      GameObject* at = player.get();
      FloatingTxt(heal, at ? at->transform() : transform(), "+", Color32::green());
      // Raised once per healing enemy, so one activation can raise it several times.
      if (IncreasePlayerHealthEvent) IncreasePlayerHealthEvent->Raise();
    }
  }
}

SW_REGISTER(NecroticTower, TowersDefault) {
  t.field("PlayerCurrentHealth", &NecroticTower::PlayerCurrentHealth).range(0, ranges::kAmount);
  t.field("PlayerMaxHealth", &NecroticTower::PlayerMaxHealth).range(1, ranges::kAmount);
  t.field("IncreasePlayerHealthEvent", &NecroticTower::IncreasePlayerHealthEvent);
  t.field("percentOfDamageToHeal", &NecroticTower::percentOfDamageToHeal).range(0, 1);
}

}  // namespace sw

#include "game/enemies/DamagePlayerWhileColliding.h"

#include "engine/content/ContentFieldTypes.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"
#include "game/audio/SFXAudioManager.h"
#include "game/core/BoolVariable.h"
#include "game/core/FloatVariable.h"
#include "game/core/GameEvent.h"
#include "game/presentation/FloatingText.h"
#include "game/towers/TowerHealth.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

namespace {
// What the enemy stands against is a body. Trigger volumes (a tower's search volume reaching far
// beyond its walls, another enemy's contact volume) are not the tower or the hero themselves.
bool isBody(const Collider& c) { return !c.isTrigger; }
}  // namespace

void DamagePlayerWhileColliding::onTriggerStay(Collider& other) {
  if (!isBody(other)) return;
  GameObject& o = other.gameObject();
  if (o.compareTag("Player")) {
    _timer += world().deltaTime();
    if (_timer <= _CollidingDamageEveryX) return;
    // The timer keeps growing meanwhile, so the first step after the shield drops hits.
    if (isPlayerInvincible && isPlayerInvincible->Value) return;
    if (playersCurrentHealth) playersCurrentHealth->RuntimeValue -= _damage;
    FloatingTxt(_damage, other.transform(), "-", Color32::red());
    if (PlayerHealthDecreasedEvent) PlayerHealthDecreasedEvent->Raise();
    AfterHit();
  } else if (o.compareTag("DamageableTower")) {
    _timer += world().deltaTime();
    if (_timer <= _CollidingDamageEveryX) return;
    auto* tower = o.getComponent<TowerHealth>();
    if (!tower) {
      if (!warnedNoHealth_) {
        warnedNoHealth_ = true;
        Log::warning(gameObject().name() + " cannot hurt " + o.name() + ": it is tagged DamageableTower but has no TowerHealth");
      }
      return;
    }
    FloatingTxt(_damage, other.transform(), "-", Color32::red());
    tower->HurtEnemy(_damage, true);
    AfterHit();
  }
}

void DamagePlayerWhileColliding::AfterHit() {
  _timer = 0;
  if (auto* s = SFXAudioManager::instance.get()) s->Play("SFX_Default_Attack");
  AttackAnimation();
}

void DamagePlayerWhileColliding::onTriggerLeave(Collider& other) {
  if (!isBody(other)) return;
  // Coming back hits on the first step of the new contact.
  GameObject& o = other.gameObject();
  if (o.compareTag("Player") || o.compareTag("DamageableTower")) _timer = _CollidingDamageEveryX;
}

void DamagePlayerWhileColliding::FloatingTxt(float damage, const Transform& transformToSpawnTxtAt,
                                             const std::string& type, Color32 color) {
  FloatingText::showPooled(damage, transformToSpawnTxtAt, type, color);
}

SW_REGISTER(DamagePlayerWhileColliding, Behaviour) {
  t.field("_CollidingDamageEveryX", &DamagePlayerWhileColliding::_CollidingDamageEveryX).range(0, ranges::kDuration);
  t.field("_damage", &DamagePlayerWhileColliding::_damage).range(0, ranges::kAmount);
  t.field("playersCurrentHealth", &DamagePlayerWhileColliding::playersCurrentHealth).range(0, ranges::kAmount).required();
  t.field("PlayerHealthDecreasedEvent", &DamagePlayerWhileColliding::PlayerHealthDecreasedEvent);
  t.field("isPlayerInvincible", &DamagePlayerWhileColliding::isPlayerInvincible).required();
}

}  // namespace sw

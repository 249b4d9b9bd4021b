/*
 * Keeps the isWalking animation flag in step with contact damage: on when enabled, off when a hit
 * lands, on again when a collider leaves.
 */
#include "game/enemies/BarbarianDamageWhileColliding.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneFieldTypes.h"

namespace sw {

void BarbarianDamageWhileColliding::onEnable() {
  if (anim) anim->setBool("isWalking", true);
}

void BarbarianDamageWhileColliding::onTriggerLeave(Collider& other) {
  DamagePlayerWhileColliding::onTriggerLeave(other);
  if (anim) anim->setBool("isWalking", true);
}

// Later hits in the same contact just set the flag to false again.
void BarbarianDamageWhileColliding::AttackAnimation() {
  if (anim) anim->setBool("isWalking", false);
}

SW_REGISTER(BarbarianDamageWhileColliding, DamagePlayerWhileColliding) {
  t.field("anim", &BarbarianDamageWhileColliding::anim);
}

}  // namespace sw

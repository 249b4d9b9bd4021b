#include "game/enemies/MilitiaDamageWhileColliding.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/TypeBuilder.h"

namespace sw {

void MilitiaDamageWhileColliding::onTriggerLeave(Collider& other) {
  DamagePlayerWhileColliding::onTriggerLeave(other);
  if (anim) anim->setBool("isWalking", true);
}

void MilitiaDamageWhileColliding::AttackAnimation() {
  if (anim) anim->setBool("isWalking", false);
}

SW_REGISTER(MilitiaDamageWhileColliding, DamagePlayerWhileColliding) {
  t.field("anim", &MilitiaDamageWhileColliding::anim);
}

}  // namespace sw

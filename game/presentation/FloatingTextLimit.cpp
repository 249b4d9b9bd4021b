/*
 * Ties a number's place in the queue to its object's state: enabling joins, disabling or
 * destruction leaves.
 */
#include "game/presentation/FloatingTextLimit.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "game/presentation/FloatingTextQueue.h"

namespace sw {

FloatingTextLimit::~FloatingTextLimit() {
  // A world going away drops its objects without disabling them.
  if (queue_) queue_->leave(*this);
}

void FloatingTextLimit::onEnable() {
  if (auto* q = FloatingTextQueue::ofPool(true)) q->join(*this);
}

void FloatingTextLimit::onDisable() {
  if (queue_) queue_->leave(*this);
}

void FloatingTextLimit::giveWay() {
  // Covers every component, since the call that would end this showing may have been scheduled by
  // another behaviour on the object.
  for (auto& c : gameObject().components()) c.behaviour->cancelInvoke();
  gameObject().setActive(false);
}

SW_REGISTER(FloatingTextLimit, Behaviour) {
  t.field("MaxShown", &FloatingTextLimit::MaxShown).range(1, 10000);
}

}  // namespace sw

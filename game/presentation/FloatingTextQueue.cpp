/*
 * Keeps the showing numbers in a doubly linked list whose links sit in the numbers themselves, so
 * one can leave from the middle without a search.
 */
#include "game/presentation/FloatingTextQueue.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/level/ObjectPooler.h"
#include "game/presentation/FloatingTextLimit.h"

namespace sw {

FloatingTextQueue::~FloatingTextQueue() {
  // Whichever goes first when a world goes, no number keeps pointing here.
  while (oldest_) leave(*oldest_);
}

FloatingTextQueue* FloatingTextQueue::ofPool(bool make) {
  ObjectPooler* pool = ObjectPooler::SharedInstance.get();
  if (!pool) return nullptr;
  auto* q = pool->getComponent<FloatingTextQueue>();
  if (!q && make) q = &pool->gameObject().addComponent<FloatingTextQueue>();
  return q;
}

void FloatingTextQueue::join(FloatingTextLimit& n) {
  if (n.queue_) return;
  n.queue_ = this;
  n.older_ = newest_;
  n.newer_ = nullptr;
  (newest_ ? newest_->newer_ : oldest_) = &n;
  newest_ = &n;
  ++count_;
  cap_ = n.MaxShown;
}

void FloatingTextQueue::leave(FloatingTextLimit& n) {
  // Makes a second leave harmless, as when a number is disabled and later destroyed; otherwise the
  // count would drop twice.
  if (n.queue_ != this) return;
  (n.older_ ? n.older_->newer_ : oldest_) = n.newer_;
  (n.newer_ ? n.newer_->older_ : newest_) = n.older_;
  n.queue_ = nullptr;
  n.older_ = n.newer_ = nullptr;
  --count_;
}

void FloatingTextQueue::makeRoom() {
  // With a cap of 3 and 3 showing, one gives way and 2 remain, leaving room for the next. Before
  // the first join the cap is the largest int, so nothing gives way.
  while (count_ >= cap_ && oldest_) {
    FloatingTextLimit* o = oldest_;
    o->giveWay();
    if (oldest_ == o) leave(*o);  // never loop on one that would not go
  }
}

SW_REGISTER(FloatingTextQueue, Behaviour) {}

}  // namespace sw

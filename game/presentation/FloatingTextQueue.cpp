#include "game/presentation/FloatingTextQueue.h"

#include "game/presentation/FloatingTextLimit.h"

namespace sw {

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
  if (n.queue_ != this) return;
  (n.older_ ? n.older_->newer_ : oldest_) = n.newer_;
  (n.newer_ ? n.newer_->older_ : newest_) = n.older_;
  n.queue_ = nullptr;
  n.older_ = n.newer_ = nullptr;
  --count_;
}

void FloatingTextQueue::makeRoom() {
  while (count_ >= cap_ && oldest_) {
    FloatingTextLimit* o = oldest_;
    o->giveWay();
    if (oldest_ == o) leave(*o);  // never loop on one that would not go
  }
}

}  // namespace sw

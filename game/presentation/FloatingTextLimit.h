#pragma once
#include "engine/scene/Behaviour.h"

namespace sw {

class FloatingTextQueue;

// On the root of the pooled floating-text template: at most MaxShown of its copies show at once.
// While it shows, a copy stands in the level's queue (FloatingTextQueue) in the order shown; the
// pooled form of the floating-text routine makes the oldest give way before a number would go over
// the cap.
class FloatingTextLimit : public Behaviour {
  SW_TYPE(FloatingTextLimit)
 public:
  int MaxShown = 200;

  ~FloatingTextLimit() override;

  // Ends this showing at once: the copy goes back to the pool, and the calls its template set up
  // to end it later are dropped so that they cannot cut short the copy's next showing.
  void giveWay();

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class FloatingTextQueue;
  FloatingTextQueue* queue_ = nullptr;  // set while it stands in one
  FloatingTextLimit* older_ = nullptr;
  FloatingTextLimit* newer_ = nullptr;
};

}  // namespace sw

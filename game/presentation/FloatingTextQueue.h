#pragma once
#include <limits>

#include "engine/scene/Behaviour.h"

namespace sw {

class FloatingTextLimit;

// The capped floating numbers of a level that are showing, oldest first, kept on the pool's object
// (the pooled form's home). Numbers join as they are shown and leave as they go, however that
// happens, so the count is always exact.
class FloatingTextQueue : public Behaviour {
  SW_TYPE(FloatingTextQueue)
 public:
  ~FloatingTextQueue() override;

  // The queue on the shared pool's object, made there when `make` and missing; null without a pool.
  static FloatingTextQueue* ofPool(bool make);

  void join(FloatingTextLimit& n);
  void leave(FloatingTextLimit& n);
  // The oldest give way until one more number fits under the cap.
  void makeRoom();

  int count() const { return count_; }
  // The cap of the number that joined last.
  int cap() const { return cap_; }

 private:
  FloatingTextLimit* oldest_ = nullptr;
  FloatingTextLimit* newest_ = nullptr;
  int count_ = 0;
  int cap_ = std::numeric_limits<int>::max();
};

}  // namespace sw

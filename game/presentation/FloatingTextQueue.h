#pragma once
#include <limits>

#include "engine/scene/Subsystem.h"

namespace sw {

class FloatingTextLimit;

// The capped floating numbers of one world that are showing, oldest first. Numbers join as they
// are shown and leave as they go, however that happens, so the count is always exact.
class FloatingTextQueue : public Subsystem {
 public:
  using Subsystem::Subsystem;

  void join(FloatingTextLimit& n);
  void leave(FloatingTextLimit& n);
  // The oldest give way until one more number fits under the cap.
  void makeRoom();

  int count() const { return count_; }
  // The cap of the number that joined last.
  int cap() const { return cap_; }
  const FloatingTextLimit* oldest() const { return oldest_; }

 private:
  FloatingTextLimit* oldest_ = nullptr;
  FloatingTextLimit* newest_ = nullptr;
  int count_ = 0;
  int cap_ = std::numeric_limits<int>::max();
};

}  // namespace sw

#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/scene/Subsystem.h"

namespace sw {

// The world's subsystems in the order of their priority (low first; equal ones in the order made),
// each found by the key of its class.
class Subsystems {
 public:
  Subsystems() = default;
  Subsystems(const Subsystems&) = delete;
  Subsystems& operator=(const Subsystems&) = delete;

  Subsystem* find(const void* key) const;
  void add(std::unique_ptr<Subsystem> s, const void* key);

  // Calls f on each subsystem there was when the walk began: one made during the walk (a facility
  // made on first need from another's hook) takes part from the next walk on.
  template <class F>
  void each(F f) {
    if (walking_ == 0 && stale_) refreshOrder();
    ++walking_;
    const size_t n = order_.size();
    for (size_t i = 0; i < n; ++i) f(*order_[i]);
    --walking_;
  }

 private:
  void refreshOrder();

  struct Entry {
    const void* key;
    std::unique_ptr<Subsystem> system;
  };
  std::vector<Entry> entries_;   // in priority order
  std::vector<Subsystem*> order_;  // the entries' subsystems as of the last walk's start
  bool stale_ = false;
  int walking_ = 0;
};

}  // namespace sw

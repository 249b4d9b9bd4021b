/*
 * Keeps the subsystems sorted in `entries_`, while walks use the separate `order_`. Adding only
 * marks that copy stale, so an insertion during a walk shifts nothing under it.
 */
#include "engine/scene/Subsystems.h"

#include <algorithm>
#include <utility>

namespace sw {

Subsystem* Subsystems::find(const void* key) const {
  for (auto& e : entries_)
    if (e.key == key) return e.system.get();
  return nullptr;
}

void Subsystems::add(std::unique_ptr<Subsystem> s, const void* key) {
  int pr = s->priority();
  // Equal priorities keep their order: a new 5 among 0, 5, 10 goes just before the 10.
  auto it =
      std::find_if(entries_.begin(), entries_.end(), [&](auto& e) { return e.system->priority() > pr; });
  entries_.insert(it, Entry{key, std::move(s)});
  stale_ = true;
}

void Subsystems::refreshOrder() {
  order_.clear();
  for (auto& e : entries_) order_.push_back(e.system.get());
  stale_ = false;
}

}  // namespace sw

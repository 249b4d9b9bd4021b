#include "engine/scene/BehaviourLists.h"

#include <algorithm>

#include "engine/scene/Behaviour.h"

namespace sw {

namespace {
bool bySerial(const Behaviour* a, const Behaviour* b) { return a->serial() < b->serial(); }
}  // namespace

BehaviourLists::BehaviourLists()
    : moments_{{Behaviour::kPhysicsStep, {}}, {Behaviour::kUpdate, {}}, {Behaviour::kLateUpdate, {}}} {}

uint64_t BehaviourLists::adopt(Behaviour& b) {
  all_.push_back(&b);
  return nextSerial_++;
}

void BehaviourLists::becameLive(Behaviour& b) {
  if (!b.started()) {
    pendingStart_.push_back(&b);
    return;
  }
  for (Moment& m : moments_) {
    if (!b.usesMoment(m.moment) || !b.enterMoment(m.moment)) continue;
    if (!m.list.empty() && m.list.back()->serial() > b.serial()) m.unsorted = true;
    m.list.push_back(&b);
  }
}

void BehaviourLists::runStarts() {
  std::vector<Behaviour*> list = std::move(pendingStart_);
  pendingStart_.clear();
  // Usually already in order: behaviours mostly come to life in the order they were made.
  if (!std::is_sorted(list.begin(), list.end(), bySerial)) std::sort(list.begin(), list.end(), bySerial);
  for (Behaviour* b : list) {
    if (!b->isActiveAndEnabled() || b->started()) continue;
    b->start();
    if (b->isActiveAndEnabled()) becameLive(*b);
  }
}

template <class F>
void BehaviourLists::walk(Moment& m, F step) {
  auto& list = m.list;
  if (m.unsorted) {
    // Only the entries appended since the last walk can be out of place: sort them and merge.
    auto tail = list.begin() + static_cast<std::ptrdiff_t>(m.sorted);
    std::sort(tail, list.end(), bySerial);
    mergeScratch_.resize(list.size());
    std::merge(list.begin(), tail, tail, list.end(), mergeScratch_.begin(), bySerial);
    list.swap(mergeScratch_);
    m.unsorted = false;
  }
  m.sorted = list.size();
  // Behaviours that join during the walk wait for the next one.
  size_t n = list.size();
  for (size_t i = 0; i < n; ++i)
    if (Behaviour* b = list[i]; b->isActiveAndEnabled()) step(*b);
}

void BehaviourLists::physicsStep() {
  walk(moments_[0], [](Behaviour& b) { b.onPhysicsStep(); });
}
void BehaviourLists::update() {
  walk(moments_[1], [](Behaviour& b) { b.onUpdate(); });
}
void BehaviourLists::lateUpdate() {
  walk(moments_[2], [](Behaviour& b) { b.onLateUpdate(); });
}

void BehaviourLists::compact() {
  for (Moment& m : moments_) {
    auto& list = m.list;
    size_t out = 0, sorted = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      Behaviour* b = list[i];
      if (b->isActiveAndEnabled() && !b->dead())
        list[out++] = b;
      else
        b->leaveMoment(m.moment);
      if (i + 1 == m.sorted) sorted = out;
    }
    list.resize(out);
    // Closing up keeps the order; entries appended since the last walk may still be out of it.
    m.sorted = m.unsorted ? sorted : out;
  }
}

void BehaviourLists::removeGone(uint64_t oldest) {
  // The dead are mostly young: the pass over the whole list starts at the oldest of them. A
  // behaviour goes with its object, also one added to it after it was destroyed.
  auto gone = [](Behaviour* b) { return !b->gameObject().lifeToken(); };
  auto from = std::lower_bound(all_.begin(), all_.end(), oldest,
                               [](Behaviour* b, uint64_t s) { return b->serial() < s; });
  all_.erase(std::remove_if(from, all_.end(), gone), all_.end());
  std::erase_if(pendingStart_, gone);
}

Behaviour* BehaviourLists::findFirst(const TypeInfo& t, bool includeInactive) const {
  for (Behaviour* b : all_)
    if (!b->dead() && b->type().isA(t) && (includeInactive || b->gameObject().activeInHierarchy())) return b;
  return nullptr;
}

}  // namespace sw

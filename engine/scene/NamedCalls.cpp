#include "engine/scene/NamedCalls.h"

#include <algorithm>
#include <bit>

#include "engine/core/FloatBits.h"
#include "engine/scene/Behaviour.h"

namespace sw {

namespace {
// Lanes of first calls and of repeats are kept apart: a repeat's new due time follows from its
// old one, not from the time it goes back in line.
constexpr uint64_t kRepeatLane = uint64_t{1} << 32;
// std's heaps keep the greatest on top; ours keeps the earliest.
constexpr auto kHeapOrder = [](const auto& a, const auto& b) { return b < a; };
}  // namespace

void NamedCalls::schedule(Behaviour& owner, const MethodInfo& method, double now, float delay, float rate,
                          bool repeat) {
  if (!(delay > 0)) delay = 0;
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(calls_.size());
    calls_.emplace_back();
  }
  Call& c = calls_[slot];
  c.id = nextId_++;
  c.owner = &owner;
  c.method = &method;
  c.due = now + delay;
  c.rate = rate;
  c.repeat = repeat;
  c.queued = true;
  c.prev = kNone;
  c.next = owner.firstCall_;
  if (c.next != kNone) calls_[c.next].prev = slot;
  owner.firstCall_ = slot;
  push({c.due, c.id, slot}, floatBits(delay));
}

void NamedCalls::free(uint32_t slot) {
  Call& c = calls_[slot];
  c.id = 0;
  c.owner = nullptr;
  c.queued = false;
  c.prev = c.next = kNone;
  freeSlots_.push_back(slot);
}

void NamedCalls::cancelAll(Behaviour& owner) {
  for (uint32_t s = owner.firstCall_; s != kNone;) {
    uint32_t next = calls_[s].next;
    if (calls_[s].queued) ++stale_;
    free(s);
    s = next;
  }
  owner.firstCall_ = kNone;
  if (stale_ > 64 && stale_ * 2 > queued_) sweep();
}

void NamedCalls::release(uint32_t slot) {
  Call& c = calls_[slot];
  if (c.prev != kNone)
    calls_[c.prev].next = c.next;
  else
    c.owner->firstCall_ = c.next;
  if (c.next != kNone) calls_[c.next].prev = c.prev;
  free(slot);
}

void NamedCalls::requeue(uint32_t slot) {
  Call& c = calls_[slot];
  c.queued = true;
  push({c.due, c.id, slot}, kRepeatLane | floatBits(c.rate));
}

void NamedCalls::push(const Entry& e, uint64_t key) {
  ++queued_;
  Lane* lane = nullptr;
  if (lastLane_ < lanes_.size() && lanes_[lastLane_].key == key) {
    lane = &lanes_[lastLane_];
  } else {
    for (size_t i = 0; i < lanes_.size() && !lane; ++i)
      if (lanes_[i].key == key) lane = &lanes_[i];
    if (!lane && lanes_.size() < kMaxLanes) {
      lanes_.emplace_back();
      lane = &lanes_.back();
      lane->key = key;
    }
    for (size_t i = 0; i < lanes_.size() && !lane; ++i)
      if (lanes_[i].empty()) {
        lane = &lanes_[i];
        lane->key = key;
      }
    if (lane) lastLane_ = static_cast<size_t>(lane - lanes_.data());
  }
  if (lane && (lane->empty() || !(e < lane->items.back()))) {
    lane->items.push_back(e);
    return;
  }
  heap_.push_back(e);
  std::push_heap(heap_.begin(), heap_.end(), kHeapOrder);
}

void NamedCalls::takeDue(double now, uint64_t madeBefore, std::vector<Ticket>& out) {
  size_t first = out.size();
  // A call made this frame is due at the earliest now, after every older call due by now.
  auto ready = [&](const Entry& e) { return e.id < madeBefore && e.due <= now; };
  for (;;) {
    // The earliest head, and the earliest of the others: the chosen lane's calls come first up to
    // that one, so a run of them is taken without choosing again.
    const Entry* best = nullptr;
    const Entry* next = nullptr;
    size_t where = 0;
    for (size_t i = 0; i < lanes_.size(); ++i) {
      const Lane& l = lanes_[i];
      if (l.empty()) continue;
      const Entry& e = l.items[l.head];
      if (!best || e < *best) {
        next = best;
        best = &e;
        where = i;
      } else if (!next || e < *next) {
        next = &e;
      }
    }
    if (!heap_.empty()) {
      const Entry& top = heap_.front();
      if (!best || top < *best) {
        next = best;
        best = &top;
        where = lanes_.size();
      } else if (!next || top < *next) {
        next = &top;
      }
    }
    if (!best || !ready(*best)) break;
    if (where == lanes_.size()) {
      out.push_back({best->slot, best->id});
      std::pop_heap(heap_.begin(), heap_.end(), kHeapOrder);
      heap_.pop_back();
      --queued_;
      continue;
    }
    Lane& l = lanes_[where];
    size_t end = l.head + 1;
    while (end < l.items.size() && (!next || l.items[end] < *next) && ready(l.items[end])) ++end;
    for (size_t i = l.head; i < end; ++i) out.push_back({l.items[i].slot, l.items[i].id});
    queued_ -= end - l.head;
    l.head = end;
    if (l.head == l.items.size()) {
      l.items.clear();
      l.head = 0;
    } else if (l.head >= 1024 && l.head * 2 >= l.items.size()) {
      l.items.erase(l.items.begin(), l.items.begin() + static_cast<std::ptrdiff_t>(l.head));
      l.head = 0;
    }
  }
  // Cancelled calls are dropped only now: looking at the records one by one while choosing would
  // wait on each in turn.
  size_t kept = first;
  for (size_t i = first; i < out.size(); ++i) {
    Call& c = calls_[out[i].slot];
    if (c.id != out[i].id) {
      --stale_;
      continue;
    }
    c.queued = false;
    out[kept++] = out[i];
  }
  out.resize(kept);
}

void NamedCalls::sweep() {
  auto stale = [this](const Entry& e) { return calls_[e.slot].id != e.id; };
  queued_ = 0;
  for (auto& l : lanes_) {
    l.items.erase(l.items.begin(), l.items.begin() + static_cast<std::ptrdiff_t>(l.head));
    l.head = 0;
    std::erase_if(l.items, stale);
    queued_ += l.items.size();
  }
  std::erase_if(heap_, stale);
  std::make_heap(heap_.begin(), heap_.end(), kHeapOrder);
  queued_ += heap_.size();
  stale_ = 0;
}

}  // namespace sw

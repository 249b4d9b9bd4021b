#include "engine/scene/NamedCalls.h"

#include <algorithm>
#include <string>

#include "engine/core/FloatBits.h"
#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Clock.h"

namespace sw {

namespace {
// Lanes of first calls and of repeats are kept apart: a repeat's new due time follows from its
// old one, not from the time it goes back in line.
constexpr uint64_t kRepeatLane = uint64_t{1} << 32;
// std's heaps keep the greatest on top; ours keeps the earliest.
constexpr auto kHeapOrder = [](const auto& a, const auto& b) { return b < a; };
}  // namespace

void NamedCalls::schedule(Behaviour& behaviour, Owner& owner, std::string_view method, float delay,
                          float rate, bool repeat) {
  const TypeInfo& type = behaviour.type();
  const MethodInfo* m = type.findMethod(method, ArgKind::None);
  if (!m) {
    Log::warning("named call " + std::string(method) + " is not an operation of " + type.name);
    return;
  }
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
  c.behaviour = &behaviour;
  c.owner = &owner;
  c.method = m;
  c.due = clock_.time() + delay;
  c.rate = rate;
  c.repeat = repeat;
  c.queued = true;
  c.prev = kNone;
  c.next = owner.first_;
  if (c.next != kNone) calls_[c.next].prev = slot;
  owner.first_ = slot;
  push({c.due, c.id, slot}, floatBits(delay));
}

void NamedCalls::free(uint32_t slot) {
  Call& c = calls_[slot];
  c.id = 0;
  c.behaviour = nullptr;
  c.owner = nullptr;
  c.queued = false;
  c.prev = c.next = kNone;
  freeSlots_.push_back(slot);
}

void NamedCalls::cancelAll(Owner& owner) {
  if (!owner.any()) return;
  for (uint32_t s = owner.first_; s != kNone;) {
    uint32_t next = calls_[s].next;
    if (calls_[s].queued) ++stale_;
    free(s);
    s = next;
  }
  owner.first_ = kNone;
  if (stale_ > 64 && stale_ * 2 > queued_) sweep();
}

void NamedCalls::release(uint32_t slot) {
  Call& c = calls_[slot];
  if (c.prev != kNone)
    calls_[c.prev].next = c.next;
  else
    c.owner->first_ = c.next;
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
  if (lane && (lane->empty() || !(e < lane->items.back()))) {
    lane->items.push_back(e);
    return;
  }
  heap_.push_back(e);
  std::push_heap(heap_.begin(), heap_.end(), kHeapOrder);
}

void NamedCalls::runDue() {
  if (!(clock_.frameDeltaTime() > 0)) return;
  // Take every call due this frame first, so that calls scheduled by them wait for a later frame.
  std::vector<Ticket> due;
  takeDue(clock_.time(), firstOfFrame_, due);
  static const CallArg kNoArg{};
  for (const Ticket& t : due) {
    Call* c = find(t);
    if (!c) continue;  // cancelled by an earlier call
    Behaviour* behaviour = c->behaviour;
    const MethodInfo* method = c->method;
    if (c->repeat)
      c->due = c->rate > 0 ? c->due + c->rate : clock_.time();
    else
      release(t.slot);
    method->call(static_cast<void*>(behaviour), kNoArg);
  }
  for (const Ticket& t : due)
    if (Call* c = find(t); c && !c->queued) requeue(t.slot);
}

void NamedCalls::takeDue(double now, uint64_t madeBefore, std::vector<Ticket>& out) {
  size_t first = out.size();
  // A call made this frame is due at the earliest now, after every older call due by now.
  auto ready = [&](const Entry& e) { return e.id < madeBefore && e.due <= now; };
  for (;;) {
    // The earliest entry of the lanes' heads and the heap's top, and the earliest of the others.
    const Entry* best = nullptr;
    const Entry* next = nullptr;
    size_t where = 0;
    auto consider = [&](const Entry& e, size_t from) {
      if (!best || e < *best) {
        next = best;
        best = &e;
        where = from;
      } else if (!next || e < *next) {
        next = &e;
      }
    };
    for (size_t i = 0; i < lanes_.size(); ++i)
      if (!lanes_[i].empty()) consider(lanes_[i].items[lanes_[i].head], i);
    if (!heap_.empty()) consider(heap_.front(), lanes_.size());
    if (!best || !ready(*best)) break;
    if (where < lanes_.size()) {
      takeRun(lanes_[where], next, ready, out);
      continue;
    }
    out.push_back({best->slot, best->id});
    std::pop_heap(heap_.begin(), heap_.end(), kHeapOrder);
    heap_.pop_back();
    --queued_;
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

template <class Ready>
void NamedCalls::takeRun(Lane& lane, const Entry* next, Ready ready, std::vector<Ticket>& out) {
  size_t end = lane.head + 1;
  while (end < lane.items.size() && (!next || lane.items[end] < *next) && ready(lane.items[end])) ++end;
  for (size_t i = lane.head; i < end; ++i) out.push_back({lane.items[i].slot, lane.items[i].id});
  queued_ -= end - lane.head;
  lane.head = end;
  if (lane.head == lane.items.size()) {
    lane.items.clear();
    lane.head = 0;
  } else if (lane.head >= 1024 && lane.head * 2 >= lane.items.size()) {
    lane.items.erase(lane.items.begin(), lane.items.begin() + static_cast<std::ptrdiff_t>(lane.head));
    lane.head = 0;
  }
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

#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace sw {

class Behaviour;
class Clock;
struct MethodInfo;

// The pending named calls of a world, run in order of (due time, scheduling order).
//
// Records are held by value in a pool and found by index. Calls made with the same delay fall due
// in the order they were made, so each distinct delay gets a first-in-first-out lane and
// scheduling costs no search; the earliest call is the earliest of the lanes' heads. A call that
// would land out of order in its lane (a repeat, or one of too many distinct delays) goes to a
// heap that takes part in the same choice. Cancelled calls are forgotten at once and their queue
// entries skipped when they come up, or swept out when they crowd the queue.
class NamedCalls {
 public:
  static constexpr uint32_t kNone = 0xffffffffu;

  // What a behaviour holds of its named calls: the first of its pending ones, which link to the
  // rest, so that cancelling them all reads nothing else.
  class Owner {
   public:
    bool any() const { return first_ != kNone; }

   private:
    friend class NamedCalls;
    uint32_t first_ = kNone;
  };

  explicit NamedCalls(const Clock& clock) : clock_(clock) {}
  NamedCalls(const NamedCalls&) = delete;
  NamedCalls& operator=(const NamedCalls&) = delete;

  // Calls the operation of that name of the behaviour's kind after `delay` seconds (below zero or
  // not a number counts as zero), and then every `rate` seconds if it repeats. The operation is
  // found when the call is made, and a name the kind lacks is reported then.
  void schedule(Behaviour& behaviour, Owner& owner, std::string_view method, float delay, float rate,
                bool repeat);
  void cancelAll(Owner& owner);

  // Calls made from now on wait for a later frame.
  void beginFrame() { firstOfFrame_ = nextId_; }
  // Runs every call due by now that was made before this frame, earliest first; a repeating call
  // then goes back in line. In a frame in which no game time passes none falls due.
  void runDue();

 private:
  struct Call {
    uint64_t id = 0;  // 0 while the record is free
    Behaviour* behaviour = nullptr;
    Owner* owner = nullptr;
    const MethodInfo* method = nullptr;
    double due = 0;
    float rate = 0;
    bool repeat = false;
    bool queued = false;                  // has an entry in a lane or the heap
    uint32_t prev = kNone, next = kNone;  // the owner's other pending calls
  };
  // A call taken out of the queue to run: its record and the id it had then.
  struct Ticket {
    uint32_t slot;
    uint64_t id;
  };
  struct Entry {
    double due;
    uint64_t id;
    uint32_t slot;
    bool operator<(const Entry& o) const { return due != o.due ? due < o.due : id < o.id; }
  };
  struct Lane {
    uint64_t key = 0;
    std::vector<Entry> items;
    size_t head = 0;
    bool empty() const { return head == items.size(); }
  };
  static constexpr size_t kMaxLanes = 16;

  void push(const Entry& e, uint64_t key);
  // Moves to `out`, earliest first, every call due by `now` that was made before call `madeBefore`.
  void takeDue(double now, uint64_t madeBefore, std::vector<Ticket>& out);
  // Takes the calls at the head of the lane that are ready and come before `next`, the earliest
  // entry elsewhere: they are the next ones due, with no need to choose again.
  template <class Ready>
  void takeRun(Lane& lane, const Entry* next, Ready ready, std::vector<Ticket>& out);
  // The record of a taken call, or null once that call has been cancelled.
  Call* find(Ticket t) { return calls_[t.slot].id == t.id ? &calls_[t.slot] : nullptr; }
  // A one-off call that is about to run leaves its owner's list and its record is freed.
  void release(uint32_t slot);
  // A repeating call goes back in line at its new due time.
  void requeue(uint32_t slot);
  void sweep();
  void free(uint32_t slot);

  const Clock& clock_;
  std::vector<Call> calls_;
  std::vector<uint32_t> freeSlots_;
  std::vector<Lane> lanes_;
  std::vector<Entry> heap_;  // a min-heap
  size_t queued_ = 0;  // entries in lanes and heap, cancelled ones included
  size_t stale_ = 0;   // entries whose call was cancelled
  uint64_t nextId_ = 1;
  uint64_t firstOfFrame_ = 1;
};

}  // namespace sw

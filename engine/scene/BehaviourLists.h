#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sw {

class Behaviour;
struct TypeInfo;

// The world's behaviours: all of them in creation order, those waiting for their start, and for
// each frame moment the started, live behaviours whose kind uses it. Each walk goes in creation
// order over the behaviours there were when it began.
class BehaviourLists {
 public:
  BehaviourLists();
  BehaviourLists(const BehaviourLists&) = delete;
  BehaviourLists& operator=(const BehaviourLists&) = delete;

  // A behaviour joins the world; its serial orders every walk.
  uint64_t adopt(Behaviour& b);
  // A behaviour came to life: it waits for its start, or joins the moments it uses.
  void becameLive(Behaviour& b);

  // The before-first-frame steps of the behaviours that came to life since the last time.
  void runStarts();
  void physicsStep();
  void update();
  void lateUpdate();
  // At the end of a frame: behaviours no longer live leave the moments' lists.
  void compact();
  // Behaviours whose objects have gone leave the lists; none of them is older than `oldest`.
  void removeGone(uint64_t oldest);

  const std::vector<Behaviour*>& all() const { return all_; }
  Behaviour* findFirst(const TypeInfo& t, bool includeInactive) const;

 private:
  // Entries appended since the last walk may be out of order; the ones before `sorted` are not.
  struct Moment {
    uint8_t moment;
    std::vector<Behaviour*> list;
    bool unsorted = false;
    size_t sorted = 0;
  };
  template <class F>
  void walk(Moment& m, F step);

  uint64_t nextSerial_ = 1;
  std::vector<Behaviour*> all_;
  std::vector<Behaviour*> pendingStart_;  // may hold one twice: its start runs once
  std::vector<Behaviour*> mergeScratch_;
  Moment moments_[3];
};

}  // namespace sw

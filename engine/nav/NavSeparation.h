#pragma once
#include <vector>

#include "engine/nav/NavBuckets.h"
#include "engine/nav/NavCrowdAgent.h"

namespace sw {

// Keeps crowd agents apart. Each pair of overlapping discs is found through buckets as wide as
// the widest pair and worked out once, from where the agents stood when the update began; what
// it gives one agent the other gets reversed, so the order of agents does not matter.
class NavSeparation {
 public:
  // What keeping apart gives an agent this update, summed over every agent it overlaps.
  struct Push {
    float pushX = 0, pushZ = 0;        // away from each, weighted by how deep the overlap is
    float overlapX = 0, overlapZ = 0;  // half of each overlap, to be undone directly
    bool crossTraffic = false;         // one of them is going somewhere else
  };

  // For the live agents in `order`.
  void compute(const std::vector<NavCrowdAgent>& agents, const std::vector<int>& order);
  // The push of the agent at k in that order.
  const Push& of(size_t k) const { return push_[k]; }

 private:
  // What keeping apart reads of an agent.
  struct Disc {
    float x, z, radius;
    int goal;  // the goal cell
    int key;   // the goal cell, or none without a destination
    int id;
    int k;  // place in order
  };

  NavBuckets buckets_;
  std::vector<float> standX_, standZ_;  // where the agents stood, in order, to sort into buckets
  std::vector<Disc> discs_;             // in bucket order
  std::vector<Push> push_;              // in order
};

}  // namespace sw

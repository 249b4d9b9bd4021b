#pragma once
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Gradient.h"
#include "engine/scene/Behaviour.h"

namespace sw {

// A ribbon behind a moving object: remembers where the object was over the last `lifetime`
// seconds of game time (at most `maxPoints` places, each at least `minDistance` from the one
// before). Recorded after every frame's movement. Switching it off hides the ribbon; switching it
// on starts a fresh one, so that a pooled object does not streak from its last place.
class Trail : public Behaviour {
  SW_TYPE(Trail)
 public:
  float lifetime = 0.5f;
  int maxPoints = 32;
  float minDistance = 0.1f;
  float width = 0.2f;
  Gradient color;  // from the head (0) to the tail (1)

  struct Point {
    Vec3 position;
    double time;
  };
  // Oldest first; the object's current place is the newest.
  const std::vector<Point>& points() const { return points_; }
  void clear() { points_.clear(); }

 protected:
  void onEnable() override { clear(); }
  void onLateUpdate() override;

 private:
  std::vector<Point> points_;
};

}  // namespace sw

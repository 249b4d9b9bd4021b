#pragma once

namespace sw {

class World;
class GameObject;

// An engine facility that takes part in the frame (physics, navigation, animation, UI, audio).
// The World calls the hooks of every subsystem, in the order of `priority` (low first), at the
// moments its frame loop names.
class Subsystem {
 public:
  explicit Subsystem(World& w) : world_(w) {}
  virtual ~Subsystem() = default;
  virtual int priority() const { return 0; }

  virtual void beginFrame() {}        // before starts: input is dispatched here
  virtual void physicsStep(float) {}  // after the behaviours' physics step
  virtual void update(float) {}       // after routines and named calls, before after-frame steps
  virtual void lateUpdate(float) {}   // after the after-frame steps
  virtual void endFrame() {}          // after end-of-frame routines and destruction
  virtual void onSceneUnloaded() {}

  World& world() const { return world_; }

 private:
  World& world_;
};

}  // namespace sw

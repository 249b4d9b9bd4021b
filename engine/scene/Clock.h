#pragma once
#include <cstdint>

namespace sw {

// Game time. Frame time is the raw frame time capped at maxDeltaTime and scaled by the time scale;
// at time scale 0 it is 0. Physics runs in fixed steps of fixedDeltaTime game seconds.
class Clock {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

  double time() const { return time_; }
  float deltaTime() const { return inPhysics_ ? kFixedDeltaTime : delta_; }
  float frameDeltaTime() const { return delta_; }
  float unscaledDeltaTime() const { return unscaledDelta_; }
  double unscaledTime() const { return unscaledTime_; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  float fixedDeltaTime() const { return kFixedDeltaTime; }
  uint64_t frameCount() const { return frame_; }
  bool inPhysicsStep() const { return inPhysics_; }

 private:
  friend class World;
  double time_ = 0;
  double unscaledTime_ = 0;
  double physicsAccumulator_ = 0;
  float delta_ = 0;
  float unscaledDelta_ = 0;
  float timeScale_ = 1;
  uint64_t frame_ = 0;
  bool inPhysics_ = false;
};

}  // namespace sw

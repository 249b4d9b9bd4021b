#pragma once
#include <algorithm>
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

  // Starts a frame that took rawDeltaTime seconds of real time.
  void beginFrame(float rawDeltaTime) {
    if (rawDeltaTime < 0) rawDeltaTime = 0;
    frame_++;
    unscaledDelta_ = std::min(rawDeltaTime, kMaxDeltaTime);
    unscaledTime_ += rawDeltaTime;
    delta_ = unscaledDelta_ * timeScale_;
    time_ += delta_;
    physicsAccumulator_ += delta_;
  }
  // Whether another fixed physics step is due this frame; if so, it begins. Frame time reads as
  // the fixed step until endPhysicsStep.
  bool beginPhysicsStep() {
    if (!(physicsAccumulator_ >= kFixedDeltaTime && delta_ > 0)) return false;
    physicsAccumulator_ -= kFixedDeltaTime;
    inPhysics_ = true;
    return true;
  }
  void endPhysicsStep() { inPhysics_ = false; }

 private:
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

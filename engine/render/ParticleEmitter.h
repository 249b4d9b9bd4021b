#pragma once
#include <vector>

#include "engine/core/Random.h"
#include "engine/math/Color.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/EmitterShape.h"
#include "engine/render/Gradient.h"
#include "engine/render/Particle.h"
#include "engine/scene/Behaviour.h"

namespace sw {

// Emits and simulates particles, advanced by the Particles subsystem with the scaled frame time
// (so a pause freezes them). Each play draws one number from the world's random numbers to seed
// the emitter's own, so an effect plays the same way for the same run seed without drawing from
// the game's numbers per particle.
class ParticleEmitter : public Behaviour {
  SW_TYPE(ParticleEmitter)
 public:
  bool playOnEnable = true;
  bool looping = true;
  float duration = 1;  // seconds of one cycle; a one-shot effect emits for one cycle
  float rate = 10;     // particles per second
  int burst = 0;       // particles at the start of every cycle
  float lifetime = 1;
  float speedMin = 1, speedMax = 1;
  float sizeStart = 0.2f, sizeEnd = 0.2f;
  Gradient colorOverLife;
  EmitterShape shape = EmitterShape::Sphere;
  float radius = 0;
  float coneAngle = 25;  // degrees from the forward axis
  float gravity = 0;     // units per second squared, downwards
  int maxParticles = 200;
  bool worldSpace = true;
  WhenEffectDone whenDone = WhenEffectDone::Nothing;  // one-shot effects only

  void play();
  // Stops emitting; live particles run out unless `clear`.
  void stop(bool clear = false);
  // Emits n particles now (within maxParticles).
  void emit(int n);
  bool isPlaying() const { return playing_; }
  // Playing, or particles still alive.
  bool isAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  Color colorOf(const Particle& p) const { return colorOverLife.evaluate(p.life()); }
  float sizeOf(const Particle& p) const { return sizeStart + (sizeEnd - sizeStart) * p.life(); }

  // Advances by dt seconds of game time.
  void simulate(float dt);

  void Play() { play(); }
  void Stop() { stop(); }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  void finish();

  std::vector<Particle> particles_;
  Random random_;
  bool playing_ = false;
  bool burstDue_ = false;
  bool finished_ = true;  // the done action has been taken (or nothing was played)
  float cycleTime_ = 0;
  float toEmit_ = 0;  // fractions of a particle carried between frames
  bool registered_ = false;

 public:
  ~ParticleEmitter() override;
};

}  // namespace sw

#pragma once
#include <vector>

#include "engine/scene/Subsystem.h"

namespace sw {

class ParticleEmitter;

// Simulates every live particle emitter in the update hook, in creation order. An emitter may
// deactivate or destroy its object when a one-shot effect ends; emitters switched off that way
// during the pass are skipped.
class Particles : public Subsystem {
 public:
  explicit Particles(World& w) : Subsystem(w) {}
  int priority() const override { return 60; }
  void update(float dt) override;

  void add(ParticleEmitter& e);
  void remove(ParticleEmitter& e);
  const std::vector<ParticleEmitter*>& emitters() const { return emitters_; }

 private:
  std::vector<ParticleEmitter*> emitters_;  // by serial
};

}  // namespace sw

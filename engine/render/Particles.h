#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/Subsystem.h"

namespace sw {

class ParticleEmitter;

// Simulates every live particle emitter in the update hook, in creation order. An emitter may
// deactivate or destroy its object when a one-shot effect ends; emitters switched off that way
// during the pass are skipped, and emitters switched on during it first run on the next frame.
class Particles : public Subsystem {
 public:
  explicit Particles(World& w) : Subsystem(w) {}
  int priority() const override { return 60; }
  void update(float dt) override;

  void add(ParticleEmitter& e);
  void remove(ParticleEmitter& e);
  // The live emitters, in creation order.
  const std::vector<ParticleEmitter*>& emitters();

 private:
  std::size_t find(uint64_t serial) const;
  void compact();

  std::vector<ParticleEmitter*> emitters_;  // by serial; null where one went
  std::vector<uint64_t> serials_;           // of each place in emitters_, holes too
  std::vector<ParticleEmitter*> arrived_;   // added during a pass, joined after it
  bool passing_ = false;
  bool holes_ = false;
};

}  // namespace sw

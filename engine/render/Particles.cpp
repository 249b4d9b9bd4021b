#include "engine/render/Particles.h"

#include <algorithm>

#include "engine/render/ParticleEmitter.h"

namespace sw {

void Particles::update(float dt) {
  std::vector<ParticleEmitter*> pass = emitters_;
  for (auto* e : pass)
    if (std::find(emitters_.begin(), emitters_.end(), e) != emitters_.end()) e->simulate(dt);
}

void Particles::add(ParticleEmitter& e) {
  auto at = std::lower_bound(
      emitters_.begin(), emitters_.end(), &e,
      [](const ParticleEmitter* x, const ParticleEmitter* y) { return x->serial() < y->serial(); });
  if (at == emitters_.end() || *at != &e) emitters_.insert(at, &e);
}

void Particles::remove(ParticleEmitter& e) {
  emitters_.erase(std::remove(emitters_.begin(), emitters_.end(), &e), emitters_.end());
}

}  // namespace sw

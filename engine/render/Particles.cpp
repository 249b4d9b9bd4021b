#include "engine/render/Particles.h"

#include <algorithm>

#include "engine/render/ParticleEmitter.h"

namespace sw {

std::size_t Particles::find(uint64_t serial) const {
  return static_cast<std::size_t>(std::lower_bound(serials_.begin(), serials_.end(), serial) -
                                  serials_.begin());
}

void Particles::update(float dt) {
  // Holes left since the last pass close first: an emitter switched back on after it went waits
  // for its turn as a new one would, whenever it went.
  compact();
  // Nothing is inserted or erased while the pass runs, so it goes by index: an emitter that goes
  // leaves a hole, one that comes back into its own place before the pass gets there is run.
  passing_ = true;
  const std::size_t n = emitters_.size();
  for (std::size_t i = 0; i < n; ++i)
    if (ParticleEmitter* e = emitters_[i]) e->simulate(dt);
  passing_ = false;
  compact();
  for (ParticleEmitter* e : arrived_) add(*e);
  arrived_.clear();
}

const std::vector<ParticleEmitter*>& Particles::emitters() {
  if (!passing_) compact();
  return emitters_;
}

void Particles::compact() {
  if (!holes_) return;
  std::size_t out = 0;
  for (std::size_t i = 0; i < emitters_.size(); ++i)
    if (emitters_[i]) {
      emitters_[out] = emitters_[i];
      serials_[out++] = serials_[i];
    }
  emitters_.resize(out);
  serials_.resize(out);
  holes_ = false;
}

void Particles::add(ParticleEmitter& e) {
  std::size_t at = find(e.serial());
  bool listed = at < serials_.size() && serials_[at] == e.serial();
  if (listed) {
    emitters_[at] = &e;  // back in its place (a hole left during this pass)
  } else if (passing_) {
    if (std::find(arrived_.begin(), arrived_.end(), &e) == arrived_.end()) arrived_.push_back(&e);
  } else {
    emitters_.insert(emitters_.begin() + static_cast<std::ptrdiff_t>(at), &e);
    serials_.insert(serials_.begin() + static_cast<std::ptrdiff_t>(at), e.serial());
  }
}

void Particles::remove(ParticleEmitter& e) {
  std::size_t at = find(e.serial());
  // A hole, closed up once a frame: effects on pooled objects come and go by the thousand, and
  // erasing each would shift the whole list.
  if (at < serials_.size() && serials_[at] == e.serial() && emitters_[at] == &e) {
    emitters_[at] = nullptr;
    holes_ = true;
  }
  arrived_.erase(std::remove(arrived_.begin(), arrived_.end(), &e), arrived_.end());
}

}  // namespace sw

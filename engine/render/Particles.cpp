#include "engine/render/Particles.h"

#include <algorithm>

#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Transform.h"

namespace sw {

std::size_t Particles::find(uint64_t serial) const {
  return static_cast<std::size_t>(std::lower_bound(serials_.begin(), serials_.end(), serial) -
                                  serials_.begin());
}

namespace {
// Emitters live apart in memory, so the pass asks for what each will need a few emitters before it
// gets there, in stages that each follow pointers the stage before brought in: the emitter, then
// its particles, then for one about to emit its transform, then its parent's. Inlined by force: on
// its own the compiler takes a function that only fetches for one that does nothing.
constexpr std::size_t kEmitterAhead = 16, kParticlesAhead = 8, kPlacementAhead = 4, kParentAhead = 2;

[[gnu::always_inline]] inline void fetch(const void* p, std::size_t bytes) {
  const char* c = static_cast<const char*>(p);
  for (std::size_t at = 0; at < bytes; at += 64) __builtin_prefetch(c + at, 1, 3);
  __builtin_prefetch(c + bytes - 1, 1, 3);
}

// The first and last lines of a run: the hardware follows on from the first.
[[gnu::always_inline]] inline void fetchEnds(const void* p, std::size_t bytes) {
  const char* c = static_cast<const char*>(p);
  __builtin_prefetch(c, 1, 3);
  __builtin_prefetch(c + bytes - 1, 1, 3);
}
}  // namespace

void Particles::update(float dt) {
  // Nothing is inserted or erased while the pass runs, so it goes by index: an emitter that goes
  // leaves a hole, one that comes back into its own place before the pass gets there is run.
  passing_ = true;
  const std::size_t n = emitters_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i + kEmitterAhead < n)
      if (const ParticleEmitter* e = emitters_[i + kEmitterAhead]) fetch(e, sizeof(ParticleEmitter));
    if (i + kParticlesAhead < n)
      if (const ParticleEmitter* e = emitters_[i + kParticlesAhead]; e && !e->particles_.empty())
        fetchEnds(e->particles_.data(), e->particles_.size() * sizeof(Particle));
    if (i + kPlacementAhead < n)
      if (const ParticleEmitter* e = emitters_[i + kPlacementAhead]; e && e->emitsSoon(dt))
        fetch(&e->transform(), sizeof(Transform));
    if (i + kParentAhead < n)
      if (const ParticleEmitter* e = emitters_[i + kParentAhead]; e && e->emitsSoon(dt))
        if (const Transform* p = e->transform().parent()) fetch(p, sizeof(Transform));
    if (ParticleEmitter* e = emitters_[i]) e->simulate(dt);
  }
  passing_ = false;
  if (holes_) {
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
  for (ParticleEmitter* e : arrived_) add(*e);
  arrived_.clear();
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
  if (at < serials_.size() && serials_[at] == e.serial() && emitters_[at] == &e) {
    if (passing_) {
      emitters_[at] = nullptr;
      holes_ = true;
    } else {
      emitters_.erase(emitters_.begin() + static_cast<std::ptrdiff_t>(at));
      serials_.erase(serials_.begin() + static_cast<std::ptrdiff_t>(at));
    }
  }
  arrived_.erase(std::remove(arrived_.begin(), arrived_.end(), &e), arrived_.end());
}

}  // namespace sw

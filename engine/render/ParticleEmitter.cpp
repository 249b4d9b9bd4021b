/*
 * Runs an emitter's life from play to its done action. Enabling adds it to the Particles
 * subsystem, whose pass calls simulate; that ages and moves the live particles, then emits the
 * burst and the steady flow through emit. Once nothing is playing or alive, finish runs once for
 * that play.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Particles.h"
#include "engine/scene/World.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

SW_REGISTER(ParticleEmitter, Behaviour) {
  t.field("playOnEnable", &ParticleEmitter::playOnEnable);
  t.field("looping", &ParticleEmitter::looping);
  t.field("duration", &ParticleEmitter::duration).range(0, ranges::kDuration);
  t.field("rate", &ParticleEmitter::rate).range(0, ranges::kRate);
  t.field("burst", &ParticleEmitter::burst).range(0, ranges::kCount);
  t.field("lifetime", &ParticleEmitter::lifetime).range(0, ranges::kDuration);
  t.field("speedMin", &ParticleEmitter::speedMin).range(0, ranges::kSpeed);
  t.field("speedMax", &ParticleEmitter::speedMax).range(0, ranges::kSpeed);
  t.field("sizeStart", &ParticleEmitter::sizeStart).range(0, ranges::kExtent);
  t.field("sizeEnd", &ParticleEmitter::sizeEnd).range(0, ranges::kExtent);
  t.field("colorOverLife", &ParticleEmitter::colorOverLife);
  t.field("shape", &ParticleEmitter::shape);
  t.field("radius", &ParticleEmitter::radius).range(0, ranges::kExtent);
  t.field("coneAngle", &ParticleEmitter::coneAngle).range(0, 180);
  t.field("gravity", &ParticleEmitter::gravity).range(-ranges::kExtent, ranges::kExtent);
  t.field("maxParticles", &ParticleEmitter::maxParticles).range(0, ranges::kCount);
  t.field("worldSpace", &ParticleEmitter::worldSpace);
  t.field("whenDone", &ParticleEmitter::whenDone);
  t.method("Play", &ParticleEmitter::Play);
  t.method("Stop", &ParticleEmitter::Stop);
}

ParticleEmitter::~ParticleEmitter() {
  // The subsystem keeps a plain pointer, so an emitter destroyed while still listed has to take
  // itself out.
  if (registered_)
    if (auto* p = world().findSystem<Particles>()) p->remove(*this);
}

void ParticleEmitter::onEnable() {
  world().system<Particles>().add(*this);
  registered_ = true;
  if (playOnEnable) play();
}

void ParticleEmitter::onDisable() {
  // This can happen inside the subsystem's own pass, when finish switches the object off; remove
  // then leaves a hole instead of shifting the list.
  if (auto* p = world().findSystem<Particles>()) p->remove(*this);
  registered_ = false;
  stop(true);
}

void ParticleEmitter::play() {
  random_.reseed(world().random().nextU32());
  playing_ = true;
  // The burst waits for the next simulate. Particles from an earlier play are kept and still count
  // towards maxParticles.
  burstDue_ = true;
  finished_ = false;
  cycleTime_ = 0;
  toEmit_ = 0;
}

void ParticleEmitter::stop(bool clear) {
  playing_ = false;
  burstDue_ = false;
  if (clear) particles_.clear();
}

void ParticleEmitter::emit(int n) {
  if (n <= 0 || particleCount() >= maxParticles) return;
  Quat rot = Quat::identity();
  Vec3 origin = Vec3::zero();
  if (worldSpace) {
    // Filled in by the call but not used: the object's scale changes neither offsets nor speeds.
    Vec3 scale;
    transform().worldPlacement(origin, rot, scale);  // one walk up the chain for both
  }
  constexpr float kTau = 6.28318530718f;
  for (int i = 0; i < n && particleCount() < maxParticles; ++i) {
    Vec3 dir, offset;
    if (shape == EmitterShape::Sphere) {
      // A uniform height z with a uniform angle spreads directions evenly over the sphere, where
      // uniform angles for both would crowd the poles.
      float z = random_.range(-1.0f, 1.0f), phi = random_.range(0.0f, kTau);
      // Rounding could take 1 - z * z just below zero, and the root would then be NaN.
      float r = std::sqrt(std::max(0.0f, 1 - z * z));
      dir = {r * std::cos(phi), r * std::sin(phi), z};
      offset = dir * (radius * random_.value());
    } else {
      float cosMax = std::cos(std::clamp(coneAngle, 0.0f, 180.0f) * kDeg2Rad);
      // A uniform cosine covers the cap evenly. At 180 degrees cosMax is -1 and the cone becomes
      // the full sphere.
      float c = random_.range(cosMax, 1.0f), phi = random_.range(0.0f, kTau);
      float s = std::sqrt(std::max(0.0f, 1 - c * c));
      dir = {s * std::cos(phi), s * std::sin(phi), c};
      // The square root evens out the disc: a draw of 0.25 lands at half the radius, within which
      // a quarter of the area lies.
      float rr = radius * std::sqrt(random_.value()), a = random_.range(0.0f, kTau);
      offset = {rr * std::cos(a), rr * std::sin(a), 0};
    }
    Particle p;
    p.position = origin + rot * offset;
    p.velocity = rot * dir * random_.range(speedMin, speedMax);
    p.lifetime = lifetime;
    particles_.push_back(p);
  }
}

void ParticleEmitter::simulate(float dt) {
  if (dt <= 0) return;
  // Reached when stop(true) emptied the emitter between steps; the done action is still due then.
  if (!playing_ && particles_.empty()) {
    if (!finished_) finish();
    return;
  }
  // Age and move the particles there are in one sweep that closes up behind the dead, then add
  // this frame's new ones at their start.
  Vec3 fall{0, -gravity * dt, 0};
  // out never gets ahead of the particle being read, so survivors move down in place and keep
  // their order.
  Particle* out = particles_.data();
  for (const Particle& in : particles_) {
    Particle p = in;
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity += fall;
    p.position += p.velocity * dt;
    *out++ = p;
  }
  particles_.resize(static_cast<std::size_t>(out - particles_.data()));
  if (playing_) {
    if (burstDue_) {
      emit(burst);
      burstDue_ = false;
    }
    float cycle = std::max(duration, 1e-3f);
    // A one-shot effect emits just for what is left of its cycle: with 0.05 s left, a 0.1 s step
    // at rate 10 adds 0.5, not 1.
    float active = looping ? dt : std::min(dt, cycle - cycleTime_);
    toEmit_ += rate * active;
    // No more than the emitter can hold, before the count becomes an int.
    int n = static_cast<int>(std::min(toEmit_, static_cast<float>(std::max(0, maxParticles))));
    // The fraction carries over: 1.3 emits one and keeps 0.3. At the cap the rest is dropped, so
    // no backlog builds up.
    toEmit_ = n < maxParticles ? toEmit_ - static_cast<float>(n) : 0.0f;
    emit(n);
    cycleTime_ += dt;
    if (cycleTime_ >= cycle) {
      if (looping) {
        // Keeping the overshoot holds the rhythm: 1.05 s into a 1 s cycle restarts at 0.05. A step
        // spanning several cycles still yields one burst.
        cycleTime_ = std::fmod(cycleTime_, cycle);
        burstDue_ = burst > 0;
      } else {
        playing_ = false;
      }
    }
  }
  if (!isAlive() && !finished_) finish();
}

void ParticleEmitter::finish() {
  finished_ = true;
  if (looping) return;
  if (whenDone == WhenEffectDone::Deactivate)
    gameObject().setActive(false);
  else if (whenDone == WhenEffectDone::Destroy)
    world().destroy(gameObject());
}

}  // namespace sw

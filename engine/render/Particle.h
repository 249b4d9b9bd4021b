#pragma once
#include "engine/math/Vec3.h"

namespace sw {

// One live particle, in world space (or the emitter's space when it does not simulate in world
// space). Its colour and size follow from its age through the emitter's settings.
struct Particle {
  Vec3 position;
  Vec3 velocity;
  float age = 0;
  float lifetime = 1;

  float life() const { return lifetime > 0 ? age / lifetime : 1.0f; }  // 0 new .. 1 gone
};

}  // namespace sw

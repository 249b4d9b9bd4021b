#pragma once
#include <variant>

#include "engine/physics/Capsule.h"
#include "engine/physics/OrientedBox.h"
#include "engine/physics/Sphere.h"

namespace sw {

// Any collider shape in world space.
using Shape = std::variant<Sphere, OrientedBox, Capsule>;

inline Aabb boundsOf(const Shape& s) {
  return std::visit([](const auto& v) { return v.bounds(); }, s);
}

// Same shape moved by `d`.
inline Shape translated(const Shape& s, Vec3 d) {
  Shape r = s;
  if (auto* sp = std::get_if<Sphere>(&r)) {
    sp->center += d;
  } else if (auto* bx = std::get_if<OrientedBox>(&r)) {
    bx->center += d;
  } else if (auto* c = std::get_if<Capsule>(&r)) {
    c->a += d;
    c->b += d;
  }
  return r;
}

}  // namespace sw

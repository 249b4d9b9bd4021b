#pragma once
#include "engine/anim/AnimatedTint.h"
#include "engine/math/Color.h"
#include "engine/scene/GameObject.h"

namespace sw {

inline Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The animated tint that applies to an object: its own, or the nearest one above it, so that a
// fading floating number or a flashing model part follows the animator on its root.
inline Color tintOf(const GameObject& g) {
  for (const Transform* t = &g.transform(); t; t = t->parent())
    if (auto* tint = t->gameObject().getComponent<AnimatedTint>())
      if (tint->isActiveAndEnabled()) return tint->color;
  return Color::white();
}

}  // namespace sw

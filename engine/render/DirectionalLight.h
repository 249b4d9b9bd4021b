#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Behaviour.h"

namespace sw {

class World;

// Sunlight shining along its object's forward axis. The first live light also gives the scene
// its ambient colour.
class DirectionalLight : public Behaviour {
  SW_TYPE(DirectionalLight)
 public:
  Color color = Color::white();
  float intensity = 1;
  Color ambientColor{0.35f, 0.38f, 0.45f, 1};

  Vec3 direction() const { return transform().forward(); }
  static DirectionalLight* main(World& w);
};

}  // namespace sw

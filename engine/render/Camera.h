#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Mat4.h"
#include "engine/scene/Behaviour.h"

namespace sw {

class World;

// A view of the scene from its object, looking along the object's forward (+z) axis with its up
// (+y). Screen points are in pixels from the bottom-left corner, with z the distance in front of
// the camera along its forward axis.
class Camera : public Behaviour {
  SW_TYPE(Camera)
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view's height in world units
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  int depth = 0;  // cameras draw in increasing depth
  // A world box that the view shows from side to side on any screen: where the screen is too
  // narrow for it (a phone held upright), the view backs away along the camera's axis until the
  // box fits its width, keeping the angle of view and the framing's centre. Lighting and fog still
  // see the camera where it stands. A zero size asks for nothing; orthographic views never back
  // away.
  Vec3 fitCenter;
  Vec3 fitSize;

  // The live camera on the first active object tagged "MainCamera", or null.
  static Camera* main(World& w);

  Vec3 worldToScreen(Vec3 world, float screenWidth, float screenHeight) const;
  Vec3 screenToWorld(Vec3 screen, float screenWidth, float screenHeight) const;

  // For the renderer, in GL conventions: view space looks down -z, clip z runs -1 to 1. The
  // projection includes the backing away for the box.
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix(float aspect) const;
  // How far behind the camera the view is taken from at this aspect (width / height).
  float fitBackOff(float aspect) const;

 private:
  // Half the view's width and height at distance 1 (perspective) or overall (orthographic).
  void halfExtents(float aspect, float& hw, float& hh) const;
};

}  // namespace sw

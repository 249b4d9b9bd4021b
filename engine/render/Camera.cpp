#include "engine/render/Camera.h"

#include <cmath>
#include <vector>

#include "engine/scene/World.h"

namespace sw {

SW_REGISTER(Camera, Behaviour) {
  t.field("fieldOfView", &Camera::fieldOfView);
  t.field("nearClip", &Camera::nearClip);
  t.field("farClip", &Camera::farClip);
  t.field("orthographic", &Camera::orthographic);
  t.field("orthographicSize", &Camera::orthographicSize);
  t.field("backgroundColor", &Camera::backgroundColor);
  t.field("depth", &Camera::depth);
}

Camera* Camera::main(World& w) {
  std::vector<GameObject*> tagged;
  w.findAllWithTag("MainCamera", tagged);
  for (auto* g : tagged) {
    if (!g->activeInHierarchy()) continue;
    std::vector<Camera*> cams;
    g->getComponents(cams);
    for (auto* c : cams)
      if (c->isActiveAndEnabled()) return c;
  }
  return nullptr;
}

void Camera::halfExtents(float aspect, float& hw, float& hh) const {
  hh = orthographic ? orthographicSize : std::tan(fieldOfView * kDeg2Rad * 0.5f);
  hw = hh * aspect;
}

Vec3 Camera::worldToScreen(Vec3 p, float w, float h) const {
  const Transform& t = transform();
  Vec3 local = t.rotation().inverse() * (p - t.position());
  float hw, hh;
  halfExtents(w / h, hw, hh);
  float scale = 1;
  if (!orthographic) scale = std::fabs(local.z) > 1e-6f ? local.z : 1e-6f;
  float nx = local.x / (hw * scale), ny = local.y / (hh * scale);
  return {(nx + 1) * 0.5f * w, (ny + 1) * 0.5f * h, local.z};
}

Vec3 Camera::screenToWorld(Vec3 s, float w, float h) const {
  const Transform& t = transform();
  float hw, hh;
  halfExtents(w / h, hw, hh);
  float nx = s.x / w * 2 - 1, ny = s.y / h * 2 - 1;
  float scale = orthographic ? 1 : s.z;
  Vec3 local{nx * hw * scale, ny * hh * scale, s.z};
  return t.position() + t.rotation() * local;
}

Mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  // The inverse of the camera's placement, then a flip of z so that forward becomes -z.
  Mat4 inv = Mat4::rotation(t.rotation().inverse()) * Mat4::translation(-t.position());
  return Mat4::scaling({1, 1, -1}) * inv;
}

Mat4 Camera::projectionMatrix(float aspect) const {
  return orthographic ? Mat4::orthographic(orthographicSize, aspect, nearClip, farClip)
                      : Mat4::perspective(fieldOfView, aspect, nearClip, farClip);
}

}  // namespace sw

#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/World.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

SW_REGISTER(Camera, Behaviour) {
  t.field("fieldOfView", &Camera::fieldOfView).range(1, 179);
  t.field("nearClip", &Camera::nearClip).range(0, ranges::kExtent);
  t.field("farClip", &Camera::farClip).range(0, ranges::kExtent);
  t.field("orthographic", &Camera::orthographic);
  t.field("orthographicSize", &Camera::orthographicSize).range(0, ranges::kExtent);
  t.field("backgroundColor", &Camera::backgroundColor).range(0, 1);
  t.field("depth", &Camera::depth).range(-ranges::kCount, ranges::kCount);
  t.field("fitCenter", &Camera::fitCenter).range(-ranges::kExtent, ranges::kExtent);
  t.field("fitSize", &Camera::fitSize).range(-ranges::kExtent, ranges::kExtent);
}

// Stops at the first live camera: objects made in quantity look it up as they come to life, among
// tens of thousands of others, and the camera is made with its scene, before them.
Camera* Camera::main(World& w) {
  for (auto& o : w.objects()) {
    GameObject* g = o.get();
    if (g->destroyed() || g->tag() != "MainCamera" || !g->activeInHierarchy()) continue;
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

float Camera::fitBackOff(float aspect) const {
  if (orthographic || fitSize == Vec3{}) return 0;
  float hw, hh;
  halfExtents(aspect, hw, hh);
  if (!(hw > 0)) return 0;
  const Transform& t = transform();
  Quat toLocal = t.rotation().inverse();
  float back = 0;
  // Every corner must satisfy |x| <= hw * (z + back).
  for (int i = 0; i < 8; ++i) {
    Vec3 corner = fitCenter + Vec3{(i & 1 ? 0.5f : -0.5f) * fitSize.x, (i & 2 ? 0.5f : -0.5f) * fitSize.y,
                                   (i & 4 ? 0.5f : -0.5f) * fitSize.z};
    Vec3 local = toLocal * (corner - t.position());
    back = std::max(back, std::fabs(local.x) / hw - local.z);
  }
  return back;
}

Vec3 Camera::worldToScreen(Vec3 p, float w, float h) const {
  const Transform& t = transform();
  Vec3 local = t.rotation().inverse() * (p - t.position());
  local.z += fitBackOff(w / h);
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
  Vec3 local{nx * hw * scale, ny * hh * scale, s.z - fitBackOff(w / h)};
  return t.position() + t.rotation() * local;
}

Mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  // The inverse of the camera's placement, then a flip of z so that forward becomes -z.
  Mat4 inv = Mat4::rotation(t.rotation().inverse()) * Mat4::translation(-t.position());
  return Mat4::scaling({1, 1, -1}) * inv;
}

Mat4 Camera::projectionMatrix(float aspect) const {
  if (orthographic) return Mat4::orthographic(orthographicSize, aspect, nearClip, farClip);
  // Backing away along the axis is a move along view space's -z, done before projecting.
  return Mat4::perspective(fieldOfView, aspect, nearClip, farClip) *
         Mat4::translation({0, 0, -fitBackOff(aspect)});
}

}  // namespace sw

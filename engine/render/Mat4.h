#pragma once
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace sw {

// 4x4 matrix of floats, column-major (m[column * 4 + row]) as the GL renderer uploads it.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 identity() { return {}; }
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }

  Mat4 operator*(const Mat4& b) const;
  // Point (w = 1) with the perspective divide; direction (w = 0) without translation.
  Vec3 transformPoint(Vec3 p) const;
  Vec3 transformDirection(Vec3 d) const;

  static Mat4 translation(Vec3 t);
  static Mat4 scaling(Vec3 s);
  static Mat4 rotation(Quat q);
  // Translation * rotation * scale: a transform's placement.
  static Mat4 trs(Vec3 t, Quat r, Vec3 s);
  // GL clip space (z from -1 at near to 1 at far), looking down -z; fov is vertical, in degrees.
  static Mat4 perspective(float fovDegrees, float aspect, float nearClip, float farClip);
  static Mat4 orthographic(float halfHeight, float aspect, float nearClip, float farClip);
};

}  // namespace sw

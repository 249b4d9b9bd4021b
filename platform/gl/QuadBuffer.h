#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/ui/Rect.h"

namespace sw {

// How the overlay shader colours a quad. The shapes are drawn inside the quad's uv square, which
// may run past the quad (a half-filled bar shows half of its shape).
enum class QuadKind : uint8_t {
  Solid = 0,
  Text = 1,
  OutlinedText = 2,
  SoftDot = 3,
  Circle = 4,
  Ring = 5,
  SoftCircle = 6,
  RoundedRect = 7,
};

// Camera-facing and screen-space quads collected on the CPU for one overlay draw: particles,
// lines, trails, text and UI. Runs of quads sharing a scissor rectangle draw together.
class QuadBuffer {
 public:
  struct Vertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
    float kind;
  };
  struct Run {
    size_t firstIndex = 0;
    size_t indexCount = 0;
    std::optional<Rect> scissor;  // screen pixels
  };

  void clear();
  // Corners counter-clockwise from the bottom-left; uv (u0, v1) at the bottom-left.
  void quad(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Color c, QuadKind kind, float u0 = 0, float v0 = 0,
            float u1 = 1, float v1 = 1);
  // An axis-aligned rectangle on the plane z = 0 (screen space).
  void rect(float x0, float y0, float x1, float y1, Color c, QuadKind kind = QuadKind::Solid, float u0 = 0,
            float v0 = 0, float u1 = 1, float v1 = 1);
  // Quads from now on are clipped to `r` (or not, with nullopt).
  void setScissor(std::optional<Rect> r);

  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<Run>& runs() const { return runs_; }
  size_t quadCount() const { return vertices_.size() / 4; }

 private:
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<Run> runs_;
};

}  // namespace sw

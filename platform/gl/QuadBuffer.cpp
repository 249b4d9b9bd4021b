/*
 * Stores each quad as four vertices and six indices and counts the indices into the current run. A
 * scissor change opens a new run only when the current one already holds quads.
 */
#include "platform/gl/QuadBuffer.h"

namespace sw {

void QuadBuffer::clear() {
  vertices_.clear();
  indices_.clear();
  runs_.clear();
}

void QuadBuffer::setScissor(std::optional<Rect> r) {
  if (!runs_.empty()) {
    Run& last = runs_.back();
    if (last.scissor == r) return;
    // A run without quads yet is given the new rectangle instead of being left behind as an empty
    // draw.
    if (last.indexCount == 0) {
      last.scissor = r;
      return;
    }
  }
  runs_.push_back({indices_.size(), 0, r});
}

void QuadBuffer::quad(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Color c, QuadKind kind, float u0, float v0, float u1,
                      float v1) {
  // Quads added before any setScissor call go into an unclipped run.
  if (runs_.empty()) runs_.push_back({});
  auto base = static_cast<uint32_t>(vertices_.size());
  float k = static_cast<float>(kind);
  vertices_.push_back({p0.x, p0.y, p0.z, u0, v1, c.r, c.g, c.b, c.a, k});
  vertices_.push_back({p1.x, p1.y, p1.z, u1, v1, c.r, c.g, c.b, c.a, k});
  vertices_.push_back({p2.x, p2.y, p2.z, u1, v0, c.r, c.g, c.b, c.a, k});
  vertices_.push_back({p3.x, p3.y, p3.z, u0, v0, c.r, c.g, c.b, c.a, k});
  // Two triangles share the p0-p2 diagonal; the second quad gets 4, 5, 6 and 4, 6, 7.
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  runs_.back().indexCount += 6;
}

void QuadBuffer::rect(float x0, float y0, float x1, float y1, Color c, QuadKind kind, float u0, float v0, float u1,
                      float v1) {
  quad({x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, c, kind, u0, v0, u1, v1);
}

}  // namespace sw

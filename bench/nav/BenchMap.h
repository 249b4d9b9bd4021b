#pragma once
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavGrid.h"

namespace sw {

// The benchmark level: 200 x 200 m of ground round the origin scattered with boxes (some turned)
// and round pillars, from a fixed seed.
struct BenchMap {
  static constexpr float kHalf = 100.0f;
  NavGeometry geometry;
  NavGrid grid;
  std::mt19937 rng{12345};

  float uniform(float lo, float hi) { return uniform(rng, lo, hi); }
  static float uniform(std::mt19937& r, float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(r);
  }

  BenchMap() {
    geometry.addArea({0, 0}, {2 * kHalf, 2 * kHalf});
    for (int i = 0; i < 160; ++i) {
      Vec2 c{uniform(-95, 95), uniform(-95, 95)};
      Vec2 size{uniform(1, 10), uniform(1, 10)};
      float yaw = i % 3 == 0 ? uniform(0, 90) : 0;
      geometry.addBox(c, size, yaw);
    }
    for (int i = 0; i < 80; ++i) geometry.addCircle({uniform(-95, 95), uniform(-95, 95)}, uniform(0.5f, 3));
    NavGrid::Settings s;
    s.min = {-kHalf, -kHalf};
    s.max = {kHalf, kHalf};
    s.cellSize = 0.5f;
    s.agentRadius = 0.5f;
    grid.build(geometry, s);
  }

  Vec3 randomWalkable() { return randomWalkable(rng); }
  // From a generator of the caller's own, so that what it draws does not hang on who drew before.
  Vec3 randomWalkable(std::mt19937& r) const {
    while (true) {
      Vec3 p{uniform(r, -kHalf + 1, kHalf - 1), 0, uniform(r, -kHalf + 1, kHalf - 1)};
      if (grid.walkableAt(p)) return p;
    }
  }
};

}  // namespace sw

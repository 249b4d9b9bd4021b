#pragma once
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/Shape.h"

namespace sw {

// The benchmark workload: 2,000 colliders of mixed shapes over a 200 x 200 field (enemies,
// towers, walls, pickups at ground height), query spheres of radius 5 to 8 and rays of 50 units.
struct BenchScene {
  static constexpr int kColliders = 2000;
  static constexpr int kQueries = 4096;
  static constexpr float kRayLength = 50.0f;

  std::vector<Shape> shapes;
  std::vector<Vec3> centers;
  std::vector<float> radii;
  std::vector<Vec3> rayOrigins;
  std::vector<Vec3> rayDirs;

  BenchScene() {
    Random rng(2024);
    auto f = [&](float lo, float hi) { return lo + (hi - lo) * rng.value(); };
    for (int i = 0; i < kColliders; ++i) {
      Vec3 c{f(-100, 100), f(0, 1.5f), f(-100, 100)};
      int kind = i % 3;
      if (kind == 0) {
        shapes.push_back(Sphere{c, f(0.3f, 1.0f)});
      } else if (kind == 1) {
        shapes.push_back(
            OrientedBox{c, {f(0.3f, 2.5f), f(0.5f, 2), f(0.3f, 2.5f)}, Quat::euler(0, f(0, 360), 0)});
      } else {
        Vec3 up = Quat::euler(f(-10, 10), 0, f(-10, 10)) * Vec3::up();
        shapes.push_back(Capsule::along(c + Vec3{0, 1, 0}, up, f(1.5f, 2.2f), f(0.3f, 0.6f)));
      }
    }
    for (int i = 0; i < kQueries; ++i) {
      centers.push_back({f(-100, 100), f(0, 2), f(-100, 100)});
      radii.push_back(f(5, 8));
      rayOrigins.push_back({f(-100, 100), f(0.2f, 2), f(-100, 100)});
      rayDirs.push_back(Vec3{f(-1, 1), f(-0.05f, 0.05f), f(-1, 1)}.normalized());
    }
  }
};

}  // namespace sw

#pragma once
#include <DetourNavMesh.h>

#include <vector>

#include "bench/nav/BenchMap.h"
#include "bench/nav/DetourMap.h"
#include "engine/nav/NavPathfinder.h"

namespace sw {

// The one benchmark level of the navigation benchmarks and its Detour mesh, made on first use.
BenchMap& benchMap();
DetourMap& detourMap();

// A pair of walkable points, with where Detour puts them on its mesh.
struct Query {
  Vec3 a, b;
  dtPolyRef ra = 0, rb = 0;
  float pa[3], pb[3];
};
// 256 pairs at least 50 m apart, all reachable for both navigators.
const std::vector<Query>& queries();

// One path query each way, and the length of the path found along the ground (0 for none).
struct OurPath {
  NavPathfinder pf{benchMap().grid};
  std::vector<Vec3> corners;
  float find(const Query& q);
};
struct DetourPath {
  std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(4096);
  std::vector<float> straight = std::vector<float>(256 * 3);
  std::vector<unsigned char> flags = std::vector<unsigned char>(256);
  std::vector<dtPolyRef> refs = std::vector<dtPolyRef>(256);
  int polyCount = 0, cornerCount = 0;
  float find(const Query& q);
};

}  // namespace sw

/*
 * Supplies the navigation benchmarks with one level, one Detour mesh of it and a fixed list of
 * path queries, and runs a query through either navigator. The shared objects are function-local
 * statics built on first use: queries() calls detourMap(), which calls benchMap(). Both find()
 * methods return the length of the path, so their results compare directly.
 */
#include "bench/nav/BenchQueries.h"

#include <DetourNavMeshQuery.h>

#include <cmath>
#include <cstdio>

namespace sw {

BenchMap& benchMap() {
  static BenchMap m;
  return m;
}

DetourMap& detourMap() {
  static DetourMap d(benchMap());
  static bool said = false;
  if (!said) {
    said = true;
    std::printf("Detour navmesh: %d polygons, built in %.0f ms\n", d.polyCount(), d.buildMs());
  }
  return d;
}

const std::vector<Query>& queries() {
  static std::vector<Query> qs = [] {
    BenchMap& m = benchMap();
    DetourMap& d = detourMap();
    std::vector<Query> out;
    NavPathfinder pf(m.grid);
    std::vector<Vec3> path;
    std::mt19937 rng(2468);  // the same pairs whichever benchmarks ran first
    const float ext[3] = {1, 2, 1};
    while (out.size() < 256) {
      Query q;
      q.a = m.randomWalkable(rng);
      q.b = m.randomWalkable(rng);
      if (Vec3::distance(q.a, q.b) < 50 || !pf.findPath(q.a, q.b, path)) continue;
      const float a[3] = {q.a.x, 0, q.a.z}, b[3] = {q.b.x, 0, q.b.z};
      d.query()->findNearestPoly(a, ext, &d.filter(), &q.ra, q.pa);
      d.query()->findNearestPoly(b, ext, &d.filter(), &q.rb, q.pb);
      // A zero reference means that no polygon lay within the search box, so another pair is
      // drawn.
      if (!q.ra || !q.rb) continue;
      out.push_back(q);
    }
    return out;
  }();
  return qs;
}

float OurPath::find(const Query& q) {
  if (!pf.findPath(q.a, q.b, corners)) return 0;
  float length = 0;
  for (size_t k = 1; k < corners.size(); ++k) length += Vec3::distance(corners[k - 1], corners[k]);
  return length;
}

float DetourPath::find(const Query& q) {
  DetourMap& d = detourMap();
  polyCount = cornerCount = 0;
  d.query()->findPath(q.ra, q.rb, q.pa, q.pb, &d.filter(), polys.data(), &polyCount, 4096);
  float end[3] = {q.pb[0], q.pb[1], q.pb[2]};
  // A path that stops short of the goal's polygon ends at the point of its last polygon nearest
  // the goal.
  if (polyCount > 0 && polys[polyCount - 1] != q.rb)
    d.query()->closestPointOnPoly(polys[polyCount - 1], q.pb, end, nullptr);
  d.query()->findStraightPath(q.pa, end, polys.data(), polyCount, straight.data(), flags.data(), refs.data(),
                              &cornerCount, 256);
  float length = 0;
  // Corners are x, y, z triples: k = 1 takes x from 3 and 0, z from 5 and 2, leaving height out.
  for (int k = 1; k < cornerCount; ++k)
    length += std::hypot(straight[k * 3] - straight[k * 3 - 3], straight[k * 3 + 2] - straight[k * 3 - 1]);
  return length;
}

}  // namespace sw

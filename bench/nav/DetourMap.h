#pragma once
#include <vector>

#include "bench/nav/BenchMap.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace sw {

// A Detour navigation mesh built from the same ground and obstacles as a BenchMap, for comparison.
class DetourMap {
 public:
  explicit DetourMap(const BenchMap& map, float cellSize = 0.25f);
  ~DetourMap();
  DetourMap(const DetourMap&) = delete;
  DetourMap& operator=(const DetourMap&) = delete;

  dtNavMesh* mesh() const { return mesh_; }
  dtNavMeshQuery* query() const { return query_; }
  const dtQueryFilter& filter() const { return *filter_; }
  int polyCount() const { return polys_; }
  double buildMs() const { return buildMs_; }

 private:
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  dtQueryFilter* filter_ = nullptr;
  int polys_ = 0;
  double buildMs_ = 0;
};

}  // namespace sw

/*
 * Turns the ground and obstacles of a BenchMap into a Detour navmesh with a query object and
 * filter, timing the whole build. The constructor runs the Recast steps in a fixed order, each
 * working on the result of the one before: voxels, compact heightfield, obstacles cut out,
 * erosion, regions, contours, polygons. Detour's tile is then made from the polygons, and the
 * Recast data is freed. A failed step that goes through check() ends the program, so no half-built
 * map is left to measure.
 */
#include "bench/nav/DetourMap.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/math/Quat.h"

namespace sw {

DetourMap::DetourMap(const BenchMap& map, float cs) {
  auto t0 = std::chrono::steady_clock::now();
  const float h = BenchMap::kHalf;
  // Ground: two triangles facing up.
  const float verts[] = {-h, 0, -h, h, 0, -h, h, 0, h, -h, 0, h};
  // The winding decides which way a triangle faces: 0, 2, 1 gives a normal along +y. Reversed, the
  // ground would face down and not be marked walkable.
  const int tris[] = {0, 2, 1, 0, 3, 2};
  const float ch = 0.1f, radius = 0.5f, height = 2.0f, climb = 0.4f;

  rcConfig cfg{};
  cfg.cs = cs;
  cfg.ch = ch;
  cfg.walkableSlopeAngle = 45;
  // Recast wants these limits in cells. Height and radius round up and climb rounds down, so
  // rounding does not make the agent smaller or more agile: with cs = 0.25 they come to 20, 4 and
  // 2 cells.
  cfg.walkableHeight = static_cast<int>(std::ceil(height / ch));
  cfg.walkableClimb = static_cast<int>(std::floor(climb / ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(radius / cs));
  cfg.maxEdgeLen = static_cast<int>(12 / cs);
  cfg.maxSimplificationError = 1.3f;
  // Region areas count cells, so they shrink on the ground with cs: at 0.25 m, 64 cells are 4
  // square metres and 400 are 25.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cs * 6;
  cfg.detailSampleMaxError = ch;
  cfg.bmin[0] = -h;
  cfg.bmin[1] = -1;
  cfg.bmin[2] = -h;
  cfg.bmax[0] = h;
  cfg.bmax[1] = 3;
  cfg.bmax[2] = h;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  rcContext ctx(false);
  rcHeightfield* hf = rcAllocHeightfield();
  rcCompactHeightfield* chf = rcAllocCompactHeightfield();
  rcContourSet* cset = rcAllocContourSet();
  rcPolyMesh* pmesh = rcAllocPolyMesh();
  rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
  auto check = [](bool ok, const char* what) {
    if (!ok) {
      std::fprintf(stderr, "Detour map: %s failed\n", what);
      std::abort();
    }
  };
  check(rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch),
        "heightfield");
  unsigned char areas[2] = {0, 0};
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, 4, tris, 2, areas);
  check(rcRasterizeTriangles(&ctx, verts, 4, tris, areas, 2, *hf, cfg.walkableClimb), "rasterise");
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
  check(rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf), "compact");
  // Obstacles are cut out of the ground before erosion, so erosion grows them by the radius.
  for (auto& o : map.geometry.obstacles()) {
    if (o.kind == NavGeometry::Obstacle::Kind::Circle) {
      // The cylinder starts at y = -1 and is 4 high, so it encloses the ground at y = 0.
      const float pos[3] = {o.center.x, -1, o.center.y};
      rcMarkCylinderArea(&ctx, pos, o.radius, 4, RC_NULL_AREA, *chf);
    } else {
      float poly[12];
      const float a = o.yaw * kDeg2Rad, c = std::cos(a), s = std::sin(a);
      // Corners go round the box in order; swapping two would make the outline cross itself, and
      // the marking call needs a convex polygon.
      const float lx[4] = {-o.halfSize.x, o.halfSize.x, o.halfSize.x, -o.halfSize.x};
      const float lz[4] = {-o.halfSize.y, -o.halfSize.y, o.halfSize.y, o.halfSize.y};
      for (int k = 0; k < 4; ++k) {
        // Turns the corner by the yaw and moves it to the centre, whose y is world z. At 90
        // degrees a local (2, 0) lands 2 m towards -z.
        poly[k * 3] = o.center.x + lx[k] * c + lz[k] * s;
        poly[k * 3 + 1] = 0;
        poly[k * 3 + 2] = o.center.y - lx[k] * s + lz[k] * c;
      }
      rcMarkConvexPolyArea(&ctx, poly, 4, -1, 3, RC_NULL_AREA, *chf);
    }
  }
  check(rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf), "erode");
  // The region step below partitions the ground by this distance field, so it must come first.
  check(rcBuildDistanceField(&ctx, *chf), "distance field");
  check(rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea), "regions");
  check(rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset), "contours");
  check(rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh), "poly mesh");
  check(rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh),
        "detail mesh");
  // The filter set up below accepts polygons with flag bit 1, so a polygon left at 0 could not be
  // used by any query made with it.
  for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;
  polys_ = pmesh->npolys;

  dtNavMeshCreateParams p{};
  p.verts = pmesh->verts;
  p.vertCount = pmesh->nverts;
  p.polys = pmesh->polys;
  p.polyAreas = pmesh->areas;
  p.polyFlags = pmesh->flags;
  p.polyCount = pmesh->npolys;
  p.nvp = pmesh->nvp;
  p.detailMeshes = dmesh->meshes;
  p.detailVerts = dmesh->verts;
  p.detailVertsCount = dmesh->nverts;
  p.detailTris = dmesh->tris;
  p.detailTriCount = dmesh->ntris;
  // Unlike the cell counts in cfg, these three are in metres.
  p.walkableHeight = height;
  p.walkableRadius = radius;
  p.walkableClimb = climb;
  rcVcopy(p.bmin, pmesh->bmin);
  rcVcopy(p.bmax, pmesh->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  check(dtCreateNavMeshData(&p, &data, &size), "navmesh data");
  mesh_ = dtAllocNavMesh();
  // With DT_TILE_FREE_DATA the mesh takes ownership of the tile data and frees it with itself, so
  // it must not be freed here.
  check(dtStatusSucceed(mesh_->init(data, size, DT_TILE_FREE_DATA)), "navmesh init");
  query_ = dtAllocNavMeshQuery();
  check(dtStatusSucceed(query_->init(mesh_, 65535)), "query init");
  filter_ = new dtQueryFilter();
  filter_->setIncludeFlags(1);

  rcFreeHeightField(hf);
  rcFreeCompactHeightfield(chf);
  rcFreeContourSet(cset);
  rcFreePolyMesh(pmesh);
  rcFreePolyMeshDetail(dmesh);
  buildMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

DetourMap::~DetourMap() {
  // The query refers to the mesh, so it goes before the mesh does.
  delete filter_;
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

}  // namespace sw

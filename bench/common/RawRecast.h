/*
 * Turns a floor rectangle and a list of boxes into a single-tile Detour mesh in one run of the
 * Recast pipeline. Two floor triangles become a heightfield and then its compact form, where the
 * boxes and a margin of the agent's radius are cut out of the walkable area. Regions, contours,
 * polygons and detail heights are built from what is left. Each stage reads the result of an
 * earlier one, so the order is fixed and an intermediate is freed after its last reader.
 */
#pragma once
// The raw side of navigation benchmarks: a Recast and Detour build of a floor rectangle minus upright
// boxes, written as a Recast user writes it, with the parameters the engine's NavMesh uses. Benchmarks
// that compare the engine's mesh build against the library call this, so they all measure the same work.
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <vector>

#include "engine/base/Math.h"
#include "engine/nav/NavMesh.h"

namespace rawnav {

inline constexpr float kRadius = 0.5f, kHeight = 2, kClimb = 0.4f, kCs = kRadius / 2, kCh = 0.1f;

/// The mesh of the floor [lo, hi] without the boxes; free it with dtFreeNavMesh.
inline dtNavMesh* BuildRaw(eng::Vec2 lo, eng::Vec2 hi, const std::vector<eng::NavObstacle>& obstacles) {
    rcConfig cfg{};
    cfg.cs = kCs;
    cfg.ch = kCh;
    cfg.walkableSlopeAngle = 45;
    // Recast takes these limits in cells. The height rounds up and the climb down, so rounding
    // errs on the strict side: 2 / 0.1 gives 20, 0.4 / 0.1 gives 4, and the radius 0.5 / 0.25
    // gives 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(kHeight / kCh));
    cfg.walkableClimb = static_cast<int>(std::floor(kClimb / kCh));
    cfg.walkableRadius = static_cast<int>(std::ceil(kRadius / kCs));
    cfg.maxEdgeLen = static_cast<int>(12 / kCs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 64;
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = kCs * 6;
    cfg.detailSampleMaxError = kCh;
    const float bmin[3] = {lo.x, -10 * kCh, lo.y}, bmax[3] = {hi.x, kHeight + 10 * kCh, hi.y};
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Half a cell below zero keeps the floor off a cell boundary. With the grid's bottom at -1 it
    // lies 9.5 cells up and fills cell 9, whose top is the walkable surface at 0.
    const float y = -kCh / 2;
    const float verts[12] = {lo.x, y, lo.y, lo.x, y, hi.y, hi.x, y, hi.y, hi.x, y, lo.y};
    // This winding makes both normals point up; reversed, the slope test would leave the areas at
    // 0, unwalkable.
    const int tris[6] = {0, 1, 2, 0, 2, 3};
    unsigned char areas[2] = {0, 0};

    rcContext ctx(false);
    rcHeightfield* hf = rcAllocHeightfield();
    rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, 4, tris, 2, areas);
    rcRasterizeTriangles(&ctx, verts, 4, tris, areas, 2, *hf, cfg.walkableClimb);
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf);
    rcFreeHeightField(hf);
    for (const eng::NavObstacle& o : obstacles) {
        float c = std::cos(o.yaw * eng::kDeg2Rad), s = std::sin(o.yaw * eng::kDeg2Rad);
        float hx = o.size.x / 2, hz = o.size.z / 2;
        const float lx[4] = {-hx, -hx, hx, hx}, lz[4] = {-hz, hz, hz, -hz};
        float poly[12];
        for (int i = 0; i < 4; ++i) {
            poly[i * 3] = o.center.x + lx[i] * c + lz[i] * s;
            poly[i * 3 + 1] = 0;
            poly[i * 3 + 2] = o.center.z - lx[i] * s + lz[i] * c;
        }
        // The range spans the whole grid height, so a box's own height and vertical position do
        // not matter, only its rotated footprint.
        rcMarkConvexPolyArea(&ctx, poly, 4, cfg.bmin[1], cfg.bmax[1], RC_NULL_AREA, *chf);
    }
    // Comes after the boxes are marked, so the two-cell margin runs around them as well as along
    // the floor's edge.
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    rcBuildDistanceField(&ctx, *chf);
    rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    rcContourSet* cset = rcAllocContourSet();
    rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    // Recast leaves the flags at 0, and a Detour filter passes a polygon only if the two share a
    // flag.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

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
    p.walkableHeight = kHeight;
    p.walkableRadius = kRadius;
    p.walkableClimb = kClimb;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    dtCreateNavMeshData(&p, &data, &size);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
    dtNavMesh* mesh = dtAllocNavMesh();
    // The flag hands data over to the mesh, which releases it in dtFreeNavMesh.
    mesh->init(data, size, DT_TILE_FREE_DATA);
    return mesh;
}

}  // namespace rawnav

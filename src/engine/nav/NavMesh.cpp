/*
 * Builds a walkable mesh with Recast from a flat rectangular floor minus box footprints, and moves
 * agents over it with Detour's crowd. An agent's slot_ is its crowd index, mirrored by the slots
 * table; agents that cannot be placed go on a waiting list that Build retries. Update first feeds
 * outside moves of the objects into the crowd, then steps it, then writes the results back to the
 * transforms. lastWritten_ links the first and last of these steps: a position that differs from
 * it was changed by something else.
 */
#include "engine/nav/NavMesh.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace eng {
namespace {

// Agents moved by something else by less than this slide along the mesh and keep their path; farther
// moves (teleports, long knock-backs) put them down afresh.
constexpr float kSlideLimit = 1.0f;
// Bounds both the polygons and the corners of a path in PathLength, whose buffers are on the
// stack.
constexpr int kMaxPath = 256;

// Height is ignored, because agents keep the height of their object rather than that of the mesh.
float Dist2D(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
float Dist2D(const float* a, const float* b) {
    return std::hypot(a[0] - b[0], a[2] - b[2]);
}
Vec3 FromDt(const float* p) {
    return {p[0], p[1], p[2]};
}
// Brings an angle into the range from -180 to 180, so that a turn goes the short way round: 350
// becomes -10. fmod keeps the sign of its input, hence the correction for negative results.
float WrapDegrees(float d) {
    d = std::fmod(d + 180.0f, 360.0f);
    if (d < 0) d += 360.0f;
    return d - 180.0f;
}
float RandomUnit() {
    // Detour expects random numbers below 1, and this is the largest float under 1.
    return std::min(Random::Value(), 0.99999994f);
}

// Frees a Recast object on every way out of Build, the early returns included. Copying is deleted
// because two owners would free the same object twice.
template <class T, void (*Free)(T*)>
struct Owned {
    T* p = nullptr;
    explicit Owned(T* x) : p(x) {}
    ~Owned() { Free(p); }
    Owned(const Owned&) = delete;
    T* operator->() const { return p; }
    T& operator*() const { return *p; }
};

}  // namespace

struct NavMesh::Impl {
    // The crowd and the query both point into the mesh, so the mesh goes last.
    ~Impl() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }

    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;                    // what agents walk on
    std::vector<NavMeshAgent*> slots;        // crowd index -> agent
    std::vector<Ref<NavMeshAgent>> waiting;  // enabled before the mesh (or a free slot) existed
    // Half the size of the box searched for a polygon near a point; Build scales it to the agent.
    float placeExtents[3] = {2, 4, 2};
    // The last destination looked up: a horde chasing one hero asks for the same point many times a frame.
    struct Placed {
        bool valid = false;
        Vec3 target{};
        dtPolyRef ref = 0;
        float nearest[3] = {};
    } lastPlaced;

    dtQueryFilter Filter(std::uint32_t areaMask) const {
        dtQueryFilter f;
        // Detour's polygon flags are 16 bits wide, so the upper half of the mask has no effect.
        f.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
        return f;
    }
    // Returns 0 when no polygon lies in the box. The search itself counts as a success in that
    // case and leaves nearest unset, so callers must test the result before reading it.
    dtPolyRef Nearest(Vec3 p, const float* ext, const dtQueryFilter& f, float* nearest) const {
        dtPolyRef ref = 0;
        float pos[3] = {p.x, p.y, p.z};
        if (dtStatusFailed(query->findNearestPoly(pos, ext, &f, &ref, nearest))) return 0;
        return ref;
    }
};

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {
    impl_->filter.setIncludeFlags(kNavWalkable);
}

NavMesh::~NavMesh() {
    for (NavMeshAgent* a : impl_->slots)
        if (a) {
            // An agent that outlives the mesh must not keep a pointer to it or an index into its
            // crowd.
            a->nav_ = nullptr;
            a->slot_ = -1;
        }
    for (auto& r : impl_->waiting)
        if (r) r->nav_ = nullptr;
}

NavMesh& NavMesh::Current() {
    return Engine::Get().scene().Service<NavMesh>();
}

bool NavMesh::built() const {
    return impl_->mesh != nullptr;
}

std::vector<NavObstacle> NavMesh::StaticBoxObstacles(const Scene& scene) {
    std::vector<NavObstacle> out;
    for (BoxCollider* b : scene.FindObjectsOfType<BoxCollider>()) {
        // Boxes under a Rigidbody can move, and the mesh is only cut once, so they are left out.
        if (b->isTrigger() || !b->isActiveAndEnabled() || b->gameObject().GetComponentInParent<Rigidbody>())
            continue;
        const Transform& t = b->transform();
        Vec3 s = t.lossyScale();
        float yaw = t.rotation().Yaw();
        Vec3 c = Vec3::Scale(b->center(), s);
        // Only the yaw is kept; pitch and roll are dropped, since an obstacle is an upright box.
        // The offset is scaled before it is turned: 1 along x at a scale of 2 ends up 2 units from
        // the object's position.
        Vec3 flat = Quat::AngleAxis(yaw, Vec3::Up()) * Vec3{c.x, 0, c.z};
        NavObstacle o;
        o.center = t.position() + Vec3{flat.x, c.y, flat.z};
        // A mirrored object has a negative scale, but Build needs positive sizes to tell bottom
        // from top.
        o.size = {std::fabs(b->size().x * s.x), std::fabs(b->size().y * s.y), std::fabs(b->size().z * s.z)};
        o.yaw = yaw;
        out.push_back(o);
    }
    return out;
}

// On failure it returns false and leaves the previous mesh, crowd and agents as they were: the new
// mesh and query are complete before anything old is released.
bool NavMesh::Build(Vec2 floorMin, Vec2 floorMax, const std::vector<NavObstacle>& obstacles,
                    const NavMeshSettings& settings, float floorY) {
    // The comparisons are written negated so that NaN is rejected as well.
    if (!(floorMax.x > floorMin.x) || !(floorMax.y > floorMin.y) || !(settings.agentRadius > 0) ||
        !(settings.agentHeight > 0)) {
        Log::Error("Navigation mesh not built: empty floor or agent size");
        return false;
    }
    // Without an explicit size a cell is half the agent's radius, within limits: a radius of 0.5
    // gives 0.25, a radius of 2 gives 0.5.
    const float cs =
        settings.cellSize > 0 ? settings.cellSize : std::clamp(settings.agentRadius / 2, 0.05f, 0.5f);
    const float ch = settings.cellHeight > 0 ? settings.cellHeight : 0.1f;

    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = 45;
    // Height and radius round up and climb rounds down, so that the grid does not grant agents
    // more room than they need. A radius of 0.6 in cells of 0.25 becomes 3 cells, or 0.75 units.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs));
    cfg.maxEdgeLen = static_cast<int>(12 / cs);
    cfg.maxSimplificationError = 1.3f;
    // Both areas are counted in cells. With cells of 0.25, 64 cells are 4 square units, and
    // smaller isolated patches of floor are dropped.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cs * 6;
    cfg.detailSampleMaxError = ch;
    // The floor's Vec2 corners carry world z in their y. Vertically the grid gets ten cells of
    // margin on both sides.
    cfg.bmin[0] = floorMin.x;
    cfg.bmin[1] = floorY - 10 * ch;
    cfg.bmin[2] = floorMin.y;
    cfg.bmax[0] = floorMax.x;
    cfg.bmax[1] = floorY + settings.agentHeight + 10 * ch;
    cfg.bmax[2] = floorMax.y;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    // Recast puts a surface on top of the cell it falls in; half a cell down, that top is the floor itself.
    const float fy = floorY - ch / 2;
    const float verts[12] = {floorMin.x, fy, floorMin.y, floorMin.x, fy, floorMax.y,
                             floorMax.x, fy, floorMax.y, floorMax.x, fy, floorMin.y};
    const int tris[6] = {0, 1, 2, 0, 2, 3};  // wound so the floor faces up
    unsigned char areas[2] = {0, 0};

    rcContext ctx(false);
    Owned<rcHeightfield, rcFreeHeightField> hf(rcAllocHeightfield());
    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    Owned<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
    Owned<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    bool ok = hf.p && chf.p && cset.p && pmesh.p && dmesh.p &&
              rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    if (ok) {
        // Sets the entries of areas, which start at 0, to walkable for triangles that face up and
        // are not too steep.
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, 4, tris, 2, areas);
        ok = rcRasterizeTriangles(&ctx, verts, 4, tris, areas, 2, *hf, cfg.walkableClimb);
    }
    if (ok) {
        // These filters work on the solid heightfield, so they have to run before it is compacted.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
        ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf);
    }
    if (ok) {
        // Obstacles cut their footprint out of the floor before erosion, so the agent radius is kept from
        // them too. Footprints rather than rasterised boxes: no obstacle top can become a walkable island.
        for (const NavObstacle& o : obstacles) {
            // With the floor at 0 and an agent height of 2, a box from 2 to 3 is ignored, while
            // one from 1.9 to 3 cuts the floor.
            float bottom = o.center.y - o.size.y / 2, top = o.center.y + o.size.y / 2;
            if (bottom >= floorY + settings.agentHeight || top <= floorY) continue;  // overhead or below
            Vec3 hx = Quat::AngleAxis(o.yaw, Vec3::Up()) * Vec3{o.size.x / 2, 0, 0};
            Vec3 hz = Quat::AngleAxis(o.yaw, Vec3::Up()) * Vec3{0, 0, o.size.z / 2};
            // The corners go round the outline in order; swapping two would describe a crossed
            // shape instead of the box.
            Vec3 corners[4] = {o.center - hx - hz, o.center - hx + hz, o.center + hx + hz,
                               o.center + hx - hz};
            float poly[12];
            for (int i = 0; i < 4; ++i) {
                poly[i * 3] = corners[i].x;
                poly[i * 3 + 1] = floorY;
                poly[i * 3 + 2] = corners[i].z;
            }
            rcMarkConvexPolyArea(&ctx, poly, 4, cfg.bmin[1], cfg.bmax[1], RC_NULL_AREA, *chf);
        }
        // Each stage reads what the one before it produced, and the first failure skips the rest.
        // Erosion shrinks the floor by the agent's radius, which lets agents be treated as points
        // on the mesh.
        ok =
            rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) && rcBuildDistanceField(&ctx, *chf) &&
            rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
            rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) &&
            rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) &&
            rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    }
    // A fully blocked floor can pass every stage and still yield no polygons, so the count is
    // tested too. The order of the test also keeps a failed allocation from being dereferenced.
    if (!ok || pmesh->npolys == 0) {
        Log::Error("Navigation mesh not built: Recast found no walkable area");
        return false;
    }
    // Recast leaves the flags for the caller to fill in. Detour's filters go by them, so without
    // this no polygon would count as walkable.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kNavWalkable : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike their namesakes in cfg, which are in cells.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    // The result is one buffer with its own copy of the polygons, so the Recast objects may go
    // when Build returns.
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Log::Error("Navigation mesh not built: Detour rejected the polygons");
        return false;
    }
    dtNavMesh* mesh = dtAllocNavMesh();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    // With DT_TILE_FREE_DATA a mesh that has taken the tile frees the buffer along with itself.
    // The 2048 is the number of search nodes the query may use.
    if (!mesh || !query || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA)) ||
        dtStatusFailed(query->init(mesh, 2048))) {
        if (!mesh) dtFree(data);
        dtFreeNavMesh(mesh);
        dtFreeNavMeshQuery(query);
        Log::Error("Navigation mesh not built: out of memory");
        return false;
    }

    // A new mesh replaces the old one; agents rejoin on it from where they stand.
    std::vector<NavMeshAgent*> moved;
    for (NavMeshAgent* a : impl_->slots)
        if (a) moved.push_back(a);
    // This calls into the old crowd, so it has to happen before that is freed. It also clears the
    // agents' paths: they come back without a destination.
    for (NavMeshAgent* a : moved) RemoveAgent(*a);
    dtFreeCrowd(impl_->crowd);
    // With no crowd, the first AddAgent below creates one for the new mesh and settings.
    impl_->crowd = nullptr;
    impl_->slots.clear();
    dtFreeNavMeshQuery(impl_->query);
    dtFreeNavMesh(impl_->mesh);
    impl_->mesh = mesh;
    impl_->query = query;
    // The cached polygon reference belongs to the mesh just freed.
    impl_->lastPlaced.valid = false;
    settings_ = settings;
    float r = std::max(settings.agentRadius * 4, 2.0f);
    impl_->placeExtents[0] = impl_->placeExtents[2] = r;
    impl_->placeExtents[1] = std::max(settings.agentHeight, 2.0f);
    for (NavMeshAgent* a : moved) AddAgent(*a);
    std::vector<Ref<NavMeshAgent>> waiting;
    // Swapped out first, because AddAgent may put an agent back on the waiting list while this
    // loop runs.
    waiting.swap(impl_->waiting);
    for (auto& w : waiting)
        if (w) AddAgent(*w);
    return true;
}

bool NavMesh::SamplePosition(Vec3 source, float maxDistance, Vec3* hit, std::uint32_t areaMask) const {
    if (!impl_->query || !(maxDistance >= 0)) return false;
    float ext[3] = {maxDistance, maxDistance, maxDistance};
    float nearest[3];
    if (!impl_->Nearest(source, ext, impl_->Filter(areaMask), nearest)) return false;
    Vec3 p = FromDt(nearest);
    // With a maxDistance of 1, a point at offset (0.9, 0, 0.9) is inside the box but about 1.27
    // away.
    if (Vec3::Distance(p, source) > maxDistance) return false;  // the search box reaches past the sphere
    if (hit) *hit = p;
    return true;
}

bool NavMesh::RandomPoint(Vec3 center, float radius, Vec3* out, std::uint32_t areaMask) const {
    if (!impl_->query || !(radius >= 0)) return false;
    dtQueryFilter f = impl_->Filter(areaMask);
    // The extra height lets a centre given at body height still find the floor, even with a small
    // radius.
    float ext[3] = {radius, settings_.agentHeight + radius, radius};
    float start[3];
    dtPolyRef startRef = impl_->Nearest(center, ext, f, start);
    if (!startRef || Dist2D(FromDt(start), center) > radius) return false;
    // The circle stays around the requested centre, not around the nearest mesh point; only the
    // height comes from the mesh.
    const float c[3] = {center.x, start[1], center.z};
    // Detour's pick may land on a polygon that only reaches into the circle; draw again in that case.
    for (int attempt = 0; attempt < 16; ++attempt) {
        dtPolyRef ref = 0;
        float pt[3];
        if (dtStatusFailed(
                impl_->query->findRandomPointAroundCircle(startRef, c, radius, &f, RandomUnit, &ref, pt)))
            return false;
        if (Dist2D(FromDt(pt), center) <= radius) {
            if (out) *out = FromDt(pt);
            return true;
        }
    }
    // After 16 misses the start point serves as the answer, as it was checked above to lie within
    // the radius.
    if (out) *out = FromDt(start);
    return true;
}

// Measures along the mesh, and returns -1 without a mesh, when either end has no polygon nearby,
// or when no complete path is found.
float NavMesh::PathLength(Vec3 from, Vec3 to) const {
    if (!impl_->query) return -1;
    float a[3], b[3];
    dtPolyRef ra = impl_->Nearest(from, impl_->placeExtents, impl_->filter, a);
    dtPolyRef rb = impl_->Nearest(to, impl_->placeExtents, impl_->filter, b);
    if (!ra || !rb) return -1;
    dtPolyRef path[kMaxPath];
    int n = 0;
    impl_->query->findPath(ra, rb, a, b, &impl_->filter, path, &n, kMaxPath);
    // For an unreachable goal Detour returns a path to the closest polygon it could reach, so the
    // last polygon has to be the goal's. A path cut off at kMaxPath fails here too.
    if (n == 0 || path[n - 1] != rb) return -1;
    float pts[kMaxPath * 3];
    int np = 0;
    impl_->query->findStraightPath(a, b, path, n, pts, nullptr, nullptr, &np, kMaxPath);
    float len = 0;
    for (int i = 1; i < np; ++i) len += dtVdist(&pts[(i - 1) * 3], &pts[i * 3]);
    return len;
}

// Waiting agents are not counted, as they hold no slot.
int NavMesh::activeAgentCount() const {
    return static_cast<int>(
        std::count_if(impl_->slots.begin(), impl_->slots.end(), [](auto* a) { return a; }));
}

// ---- agents ----

static dtCrowdAgentParams AgentParams(const NavMeshAgent& a) {
    dtCrowdAgentParams p{};
    p.radius = a.radius();
    p.height = a.height();
    p.maxAcceleration = a.acceleration();
    p.maxSpeed = a.speed();
    // Both ranges grow with the agent: a radius of 0.5 looks for neighbours within 6 units and for
    // path shortcuts within 15.
    p.collisionQueryRange = a.radius() * 12;
    p.pathOptimizationRange = a.radius() * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    // Index 0 is the avoidance profile, and below it the filter, that AddAgent sets up when it
    // creates the crowd.
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}

// Gives the agent a crowd slot or puts it on the waiting list. Calling it for an agent that
// already has a slot changes nothing but nav_.
void NavMesh::AddAgent(NavMeshAgent& a) {
    a.nav_ = this;
    if (a.slot_ >= 0) return;
    Impl& m = *impl_;
    if (!m.mesh) {
        m.waiting.push_back(&a);
        return;
    }
    if (!m.crowd) {
        m.crowd = dtAllocCrowd();
        if (!m.crowd ||
            !m.crowd->init(settings_.maxAgents, std::max(settings_.agentRadius * 2, 1.0f), m.mesh)) {
            dtFreeCrowd(m.crowd);
            m.crowd = nullptr;
            Log::Error("Navigation crowd could not be created");
            m.waiting.push_back(&a);
            return;
        }
        dtObstacleAvoidanceParams oa = *m.crowd->getObstacleAvoidanceParams(0);
        oa.velBias = 0.5f;
        oa.adaptiveDivs = 7;
        oa.adaptiveRings = 2;
        oa.adaptiveDepth = 3;
        m.crowd->setObstacleAvoidanceParams(0, &oa);
        *m.crowd->getEditableFilter(0) = m.filter;
        // One entry per possible crowd index, so whatever addAgent returns fits.
        m.slots.assign(settings_.maxAgents, nullptr);
    }
    Vec3 p = a.transform().position();
    float pos[3] = {p.x, p.y, p.z};
    dtCrowdAgentParams params = AgentParams(a);
    int idx = m.crowd->addAgent(pos, &params);
    if (idx < 0) {
        Log::Warn("Navigation crowd is full ({} agents); '{}' waits", settings_.maxAgents, a.name());
        m.waiting.push_back(&a);
        return;
    }
    a.slot_ = idx;
    m.slots[idx] = &a;
    const dtCrowdAgent* ag = m.crowd->getAgent(idx);
    // The crowd may have moved the agent to the nearest point on the mesh. The object follows in x
    // and z and keeps its height.
    a.lastWritten_ = {ag->npos[0], p.y, ag->npos[2]};
    if (!(a.lastWritten_ == p)) a.transform().setPosition(a.lastWritten_);
    // Read back because the transform may return a slightly different value than was set; Update
    // would take the difference for an outside move.
    a.lastWritten_ = a.transform().position();
}

void NavMesh::RemoveAgent(NavMeshAgent& a) {
    Impl& m = *impl_;
    // Entries whose agent no longer exists are dropped along the way.
    std::erase_if(m.waiting, [&](const Ref<NavMeshAgent>& r) { return !r || r.Get() == &a; });
    if (a.slot_ >= 0 && m.crowd) {
        m.crowd->removeAgent(a.slot_);
        m.slots[a.slot_] = nullptr;
    }
    a.slot_ = -1;
    a.hasPath_ = a.arrived_ = a.retarget_ = false;
}

// A slot alone is not enough: the crowd also accepts agents with no polygon nearby and marks them
// invalid.
bool NavMesh::OnMesh(const NavMeshAgent& a) const {
    return a.slot_ >= 0 && impl_->crowd &&
           impl_->crowd->getAgent(a.slot_)->state != DT_CROWDAGENT_STATE_INVALID;
}

void NavMesh::UpdateParams(NavMeshAgent& a) {
    // A waiting agent needs nothing here, as AddAgent reads its current values when it is placed.
    if (a.slot_ < 0) return;
    dtCrowdAgentParams params = AgentParams(a);
    impl_->crowd->updateAgentParameters(a.slot_, &params);
}

// Returns false if the agent is off the mesh or the target has no polygon nearby, leaving the
// current path alone. True means the target was accepted; the path itself is worked out during
// later crowd updates.
bool NavMesh::SetDestination(NavMeshAgent& a, Vec3 target) {
    if (!OnMesh(a)) return false;
    Impl& m = *impl_;
    Impl::Placed& placed = m.lastPlaced;
    // A failed lookup is remembered as well, with a reference of 0, so it is not repeated for the
    // same target.
    if (!placed.valid || !(placed.target == target)) {
        placed.ref = m.Nearest(target, m.placeExtents, m.filter, placed.nearest);
        placed.target = target;
        placed.valid = true;
    }
    dtPolyRef ref = placed.ref;
    float nearest[3] = {placed.nearest[0], placed.nearest[1], placed.nearest[2]};
    if (!ref) return false;
    Vec3 dest = FromDt(nearest);
    dtCrowdAgent* ag = m.crowd->getEditableAgent(a.slot_);
    a.wanted_ = dest;
    a.retarget_ = false;
    bool small = a.hasPath_ && Vec3::Distance(dest, a.destination_) < 0.5f;
    // An agent resting close enough stays at rest. The limit is the one Update uses for arrival,
    // so the two agree.
    if (small && a.arrived_ && Dist2D(dest, FromDt(ag->npos)) <= std::max(a.stoppingDistance, 0.05f))
        return true;
    if (small && !a.arrived_) {
        if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) {
            a.retarget_ = true;  // a path is on its way; nudge its end once it is there
            return true;
        }
        // A target that moved a little (a chased hero) only shifts the end of the path.
        if (ag->corridor.moveTargetPosition(nearest, m.query, &m.filter)) {
            // The corridor's end slides along the mesh and may stop short of the request, so the
            // stored target is read back from it.
            dtVcopy(ag->targetPos, ag->corridor.getTarget());
            ag->targetRef = ag->corridor.getLastPoly();
            a.destination_ = FromDt(ag->corridor.getTarget());
            return true;
        }
    }
    // A full new path: for distant targets, for agents without a path, and for those that arrived
    // but are now too far away.
    if (!m.crowd->requestMoveTarget(a.slot_, ref, nearest)) return false;
    a.destination_ = dest;
    a.hasPath_ = true;
    a.arrived_ = false;
    return true;
}

void NavMesh::ResetPath(NavMeshAgent& a) {
    if (a.slot_ >= 0) impl_->crowd->resetMoveTarget(a.slot_);
    a.hasPath_ = a.arrived_ = a.retarget_ = false;
}

// Only x and z of the position are used. The agent loses its path, so a caller that wants to keep
// it must set the destination again, as Update does.
bool NavMesh::Warp(NavMeshAgent& a, Vec3 position) {
    if (a.slot_ < 0) return false;
    // Out of the crowd and back in: a fresh corridor, boundary and velocity at the new place.
    float y = a.transform().position().y;
    a.transform().setPosition({position.x, y, position.z});
    RemoveAgent(a);
    AddAgent(a);
    return OnMesh(a);
}

Vec3 NavMesh::Velocity(const NavMeshAgent& a) const {
    if (a.slot_ < 0) return {};
    return FromDt(impl_->crowd->getAgent(a.slot_)->vel);
}

// Adds up the legs to the next corners. The crowd knows only a few corners ahead, so the rest is
// taken as a straight line and the result can be too short on winding paths. Legs of 3 and 4 with
// the destination 5 beyond the last corner give 12.
float NavMesh::RemainingDistance(const NavMeshAgent& a) const {
    if (a.slot_ < 0 || !a.hasPath_) return 0;
    const dtCrowdAgent* ag = impl_->crowd->getAgent(a.slot_);
    if (a.arrived_ || ag->ncorners == 0) return Dist2D(FromDt(ag->npos), a.destination_);
    float len = Dist2D(ag->npos, &ag->cornerVerts[0]);
    for (int i = 1; i < ag->ncorners; ++i)
        len += Dist2D(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        len += Dist2D(FromDt(&ag->cornerVerts[(ag->ncorners - 1) * 3]), a.destination_);
    return len;
}

void NavMesh::Update(float dt) {
    Impl& m = *impl_;
    if (!m.crowd || !(dt > 0)) return;  // paused: nobody moves
    const int n = static_cast<int>(m.slots.size());

    // Follow what moved the objects since the last update (bodies knocked back, teleports).
    for (int i = 0; i < n; ++i) {
        NavMeshAgent* a = m.slots[i];
        if (!a) continue;
        Vec3 p = a->transform().position();
        float moved = Dist2D(p, a->lastWritten_);
        // Differences this small are rounding, not movement.
        if (moved < 1e-5f) continue;
        dtCrowdAgent* ag = m.crowd->getEditableAgent(i);
        float pos[3] = {p.x, ag->npos[1], p.z};
        if (moved < kSlideLimit && ag->state == DT_CROWDAGENT_STATE_WALKING &&
            ag->corridor.movePosition(pos, m.query, &m.filter)) {
            dtVcopy(ag->npos, ag->corridor.getPos());
        } else {
            // Saved first, because Warp clears the path. Warp may also assign a different slot; if
            // this loop meets the agent again, lastWritten_ is up to date and it is skipped.
            bool had = a->hasPath_;
            Vec3 dest = a->destination_;
            Warp(*a, p);
            if (had) SetDestination(*a, dest);
        }
    }
    // Targets put off while a path was pending are tried again before the step, so that it can
    // already use them.
    for (int i = 0; i < n; ++i)
        if (NavMeshAgent* a = m.slots[i]; a && a->retarget_) SetDestination(*a, a->wanted_);

    m.crowd->update(dt, nullptr);

    for (int i = 0; i < n; ++i) {
        NavMeshAgent* a = m.slots[i];
        if (!a) continue;
        const dtCrowdAgent* ag = m.crowd->getAgent(i);
        if (ag->state == DT_CROWDAGENT_STATE_INVALID) continue;
        Transform& t = a->transform();
        Vec3 np{ag->npos[0], t.position().y, ag->npos[2]};  // height stays with the object (and its body)
        if (!(np == a->lastWritten_)) {
            t.setPosition(np);
            a->lastWritten_ = t.position();
        }
        // The limit is on squared speed, so below 0.01 units per second the direction is not used.
        // Yaw 0 faces +z, hence atan2 of x over z.
        float vx = ag->vel[0], vz = ag->vel[2];
        if (a->updateRotation && vx * vx + vz * vz > 1e-4f) {
            float want = std::atan2(vx, vz) * kRad2Deg;
            float turn = WrapDegrees(want - t.rotation().Yaw());
            // At 120 degrees per second and a dt of 0.05, the turn is at most 6 degrees.
            float step = a->angularSpeed * dt;
            t.setRotation(Quat::AngleAxis(std::clamp(turn, -step, step), Vec3::Up()) * t.rotation());
        }
        // While a path request is pending the corners do not describe the new path yet, so arrival
        // is not judged. hasPath_ stays set after arriving, which lets SetDestination recognise a
        // small change of target.
        if (a->hasPath_ && !a->arrived_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
            RemainingDistance(*a) <= std::max(a->stoppingDistance, 0.05f)) {
            a->arrived_ = true;
            m.crowd->resetMoveTarget(i);
            dtCrowdAgent* stop = m.crowd->getEditableAgent(i);  // stops where it is rather than braking past
            dtVset(stop->vel, 0, 0, 0);
            dtVset(stop->dvel, 0, 0, 0);
            dtVset(stop->nvel, 0, 0, 0);
        }
    }
}

}  // namespace eng

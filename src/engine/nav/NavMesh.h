#pragma once
// The navigation mesh of one scene and the crowd that moves its agents. Reach it as
// scene.Service<NavMesh>() (or NavMesh::Current()). The scene builder calls Build once at load with the
// level's floor rectangle and obstacle boxes; a level never rebuilds it. Every frame, after the
// components' Update, the crowd moves the enabled agents along the mesh at their speed, steering around
// each other, and writes their positions to their transforms. An agent whose transform was moved by
// something else (a knock-back on its body, a teleport) continues from where its object now is.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Scene.h"

namespace eng {

class NavMeshAgent;

/// An upright box that agents cannot enter; the mesh keeps the agent radius away from it.
struct NavObstacle {
    Vec3 center{};
    /// Full extent along the box's own axes.
    Vec3 size = Vec3::One();
    /// Turn about the vertical axis in degrees (as Transform yaw).
    float yaw = 0;
};

struct NavMeshSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    /// Highest step an agent walks up.
    float agentMaxClimb = 0.4f;
    /// Cell size on the ground plane; 0 picks agentRadius / 2.
    float cellSize = 0;
    float cellHeight = 0.1f;
    /// Most agents the crowd moves at once.
    int maxAgents = 512;
};

/// Area masks of the queries. The mesh has one area kind; AllAreas also takes any area a level may add.
inline constexpr std::uint32_t kNavWalkable = 1;
inline constexpr std::uint32_t kNavAllAreas = 0xffffffffu;

class NavMesh : public SceneService {
public:
    NavMesh();
    ~NavMesh() override;
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// The navigation of the running engine's current scene.
    static NavMesh& Current();

    /// Builds the mesh over the floor rectangle (x, z from min to max, at height floorY) minus the
    /// obstacles. False (and a line in the log) when Recast fails; the previous mesh, if any, is kept.
    bool Build(Vec2 floorMin, Vec2 floorMax, const std::vector<NavObstacle>& obstacles,
               const NavMeshSettings& settings = {}, float floorY = 0);
    /// The solid fixed box colliders of a scene as obstacles (walls and furniture without a body).
    static std::vector<NavObstacle> StaticBoxObstacles(const Scene& scene);
    bool built() const;
    const NavMeshSettings& settings() const { return settings_; }

    /// The mesh point nearest to source within maxDistance; false when the mesh has none that close.
    bool SamplePosition(Vec3 source, float maxDistance, Vec3* hit,
                        std::uint32_t areaMask = kNavAllAreas) const;
    /// A random mesh point at most radius away from center (on the ground plane); false when none.
    bool RandomPoint(Vec3 center, float radius, Vec3* out, std::uint32_t areaMask = kNavAllAreas) const;
    /// Length of the shortest path over the mesh between two points; negative when there is none.
    float PathLength(Vec3 from, Vec3 to) const;

    /// Moves the crowd by dt seconds of game time (the engine calls it every frame).
    void Update(float dt) override;

    /// Agents the crowd moves now.
    int activeAgentCount() const;

private:
    friend class NavMeshAgent;
    struct Impl;

    void AddAgent(NavMeshAgent& a);
    void RemoveAgent(NavMeshAgent& a);
    bool SetDestination(NavMeshAgent& a, Vec3 target);
    void ResetPath(NavMeshAgent& a);
    void UpdateParams(NavMeshAgent& a);
    bool Warp(NavMeshAgent& a, Vec3 position);
    bool OnMesh(const NavMeshAgent& a) const;
    Vec3 Velocity(const NavMeshAgent& a) const;
    float RemainingDistance(const NavMeshAgent& a) const;

    NavMeshSettings settings_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng

#pragma once
// Moves its object over the scene's navigation mesh towards a destination, avoiding other agents. While
// the component is disabled the agent is out of the crowd: it does not move and keeps no path; enabled
// again, it starts from wherever its object is then. Parameters may change at any time.
#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace eng {

class NavMesh;

class NavMeshAgent : public Component {
public:
    NavMeshAgent() = default;
    ~NavMeshAgent() override;

    /// Top speed in units per second.
    float speed() const { return speed_; }
    void setSpeed(float s);
    float acceleration() const { return acceleration_; }
    void setAcceleration(float a);
    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    /// The agent stops once it is this close to its destination (along the path).
    float stoppingDistance = 0;
    /// Turn the object to face its direction of travel, at most angularSpeed degrees per second.
    bool updateRotation = true;
    float angularSpeed = 360;

    /// Plans a path to the mesh point nearest to target; false when the agent is disabled, not on the
    /// mesh, or no mesh point lies near target.
    bool SetDestination(Vec3 target);
    /// Forgets the path; the agent comes to a stop.
    void ResetPath();
    /// Puts the agent at the mesh point nearest to position, without a path.
    bool Warp(Vec3 position);

    /// A destination is set and not reset (also after arriving).
    bool hasPath() const { return hasPath_; }
    /// Where the current path ends (on the mesh).
    Vec3 destination() const { return destination_; }
    /// Distance left along the path; 0 without a path.
    float remainingDistance() const;
    /// Current velocity in units per second.
    Vec3 velocity() const;
    /// The agent is in the crowd, on the mesh.
    bool isOnNavMesh() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMesh;
    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    bool hasPath_ = false;
    bool arrived_ = false;
    Vec3 destination_{};
    Vec3 wanted_{};  // latest destination asked for, applied once the path allows
    bool retarget_ = false;
    Vec3 lastWritten_{};  // position the crowd last gave the transform
    /// The scene's navigation mesh (a service the scene owns).
    NavMesh* nav_ = nullptr;
    int slot_ = -1;  // crowd index, -1 when out of the crowd
};

}  // namespace eng

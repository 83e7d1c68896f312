#pragma once
// The physics of one scene: Box2D on the ground plane (x, z) plus a height axis y with gravity and a floor
// at y = 0. Reach it as scene.Service<PhysicsWorld>() (or PhysicsWorld::Current()).
//
// Each fixed step: moved transforms move their bodies, Box2D steps, the height axis is integrated,
// simulated bodies write their positions back, then trigger and collision contacts found during the step
// are delivered to the components of both objects. Box2D's broad phase pairs the shapes; whether a
// trigger pair touches is decided here, so that heights count and each body's motion through the step is
// swept: a bullet that crosses a zombie within one step still touches it. Solid shapes at heights that do
// not overlap (a grenade over a crate) pass each other. A contact is delivered once per pair when it
// begins (and a trigger's once when it ends); a contact whose object is destroyed or deactivated before
// its turn is dropped, and one that has begun is not delivered to an object destroyed meanwhile.
//
// Queries see the world as of the last step plus every collider added, moved or changed since.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Scene.h"

namespace eng {

class Collider;
class Rigidbody;

/// Whether a query reports trigger colliders.
enum class QueryTriggers { Collide, Ignore };

/// Every physics layer.
inline constexpr std::uint32_t kAllLayers = 0xffffffffu;

struct RaycastHit {
    Collider* collider = nullptr;
    /// The object the collider is on.
    GameObject* gameObject = nullptr;
    /// The body the collider moves with, or null for a fixed collider.
    Rigidbody* rigidbody = nullptr;
    /// Where the ray enters the collider.
    Vec3 point{};
    /// From the ray's origin to point.
    float distance = 0;
};

class PhysicsWorld : public SceneService {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The physics of the running engine's current scene.
    static PhysicsWorld& Current();

    /// Downward acceleration along y, in m/s².
    float gravity = 9.81f;

    /// Stops (or restores) contacts between two layers, both ways; queries still see both.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    /// Every collider the segment from origin along direction for maxDistance enters, nearest first.
    /// Colliders the origin lies inside are not reported.
    std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                       std::uint32_t layerMask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide);
    /// The nearest such hit; false when there is none.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit = nullptr,
                 std::uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
    /// Every collider that touches the ball, in no particular order.
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, std::uint32_t layerMask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Collide);

    /// Advances the world by dt seconds (the engine calls it every fixed step).
    void FixedStep(float dt) override;
    void OnObjectDestroyed(GameObject& go) override;

    /// Bodies and colliders currently in the world (for tests and diagnostics).
    size_t bodyCount() const;
    size_t colliderCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;

    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& rb);
    /// reattach: the body's surviving colliders become fixed (or join a parent body).
    void RemoveBody(Rigidbody& rb, bool reattach = true);
    void ColliderChanged(Collider& c);
    void TriggerChanged(Collider& c);
    void BodyChanged(Rigidbody& rb);

    std::unique_ptr<Impl> impl_;
};

}  // namespace eng

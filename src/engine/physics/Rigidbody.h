#pragma once
// A simulated body. Its colliders (on its object and on children without a body of their own) move with
// it. Box2D moves it on the ground plane (x, z); the height y is integrated here with gravity, and a body
// with a solid collider rests on the floor at y = 0 (trigger-only bodies fall through it, so a falling
// bullet can reach height 0 and below). Moving the transform moves the body (a teleport); after each
// physics step a dynamic or kinematic body writes its position back to the transform.
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/core/Component.h"

class b2Body;

namespace eng {

class PhysicsWorld;

/// Axes a body may not move or turn along.
enum class RigidbodyConstraints : std::uint8_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePositionZ = 4,
    FreezeRotationX = 8,
    FreezeRotationY = 16,
    FreezeRotationZ = 32,
    FreezePosition = 7,
    FreezeRotation = 56,
    FreezeAll = 63,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints c) {
    return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(c)) == static_cast<std::uint8_t>(c);
}

/// How AddForce applies its vector: continuous force or acceleration over the next step, or at once.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    ~Rigidbody() override;

    /// Kinematic bodies move only by their velocity and push dynamic ones; forces and contacts leave them be.
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool on);
    /// Gravity pulls a dynamic body down along y unless its y position is frozen.
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on) { useGravity_ = on; }
    float mass() const { return mass_; }
    void setMass(float m);
    /// Linear damping per second.
    float drag() const { return drag_; }
    void setDrag(float d);
    RigidbodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints c);
    /// Drops every constraint: the body may move along and turn about every axis.
    void ReleaseConstraints() { setConstraints(RigidbodyConstraints::None); }
    /// Continuous collision against solid shapes for fast bodies (triggers are always swept).
    bool continuous() const { return continuous_; }
    void setContinuous(bool on);

    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    void AddForce(Vec3 f, ForceMode mode = ForceMode::Force);
    /// The body's position as the simulation sees it.
    Vec3 position() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider;

    bool kinematic_ = false;
    bool useGravity_ = true;
    bool continuous_ = false;
    float mass_ = 1;
    float drag_ = 0;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;

    /// The scene's physics world (a service the scene owns) and the Box2D body it made for this one.
    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    Vec3 pendingVelocity_{};  // velocity set while the body is not in a world
    float y_ = 0, vy_ = 0;    // the height axis Box2D does not see
    float forceY_ = 0;        // force along y collected for the next step
    float bottom_ = 0;        // lowest solid collider bottom relative to y; set when rebuilt
    float thinnest_ = 0;      // smallest reach inwards of a solid collider (a radius, a box's half-size)
    bool hasSolid_ = false;
    Vec3 lastPosition_{};  // what the world last wrote to (or read from) the transform
    float lastYaw_ = 0;
    Vec3 stepStart_{};  // position before the current step, for swept trigger tests
    int index_ = -1;
};

}  // namespace eng

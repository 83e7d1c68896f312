#pragma once
// A shape on the ground plane with a vertical extent, attached to the Rigidbody on its object (or on the
// nearest parent) or, without one, fixed in place at its object's transform. Tag and layer come from the
// object. A trigger only reports contacts (OnTriggerEnter/Exit after the physics step); a solid one also
// blocks other solid shapes. Disabling the component takes the shape out of the world at once; contacts
// it had end without an exit message, as they do when its object is destroyed.
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/core/Component.h"

class b2Body;
class b2Fixture;

namespace eng {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    ~Collider() override;

    /// Triggers report contacts and never block. Switching a solid one to a trigger stops it blocking at
    /// once.
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool on);
    /// Offset of the shape from its object, in the object's local space.
    Vec3 center() const { return center_; }
    void setCenter(Vec3 c);

    /// The body the shape moves with, or null for a fixed shape.
    Rigidbody* attachedRigidbody() const;
    /// Lowest and highest world height the shape covers.
    float minY() const;
    float maxY() const;
    /// The point of the shape nearest to p (p itself when inside).
    Vec3 ClosestPoint(Vec3 p) const;

protected:
    Collider() = default;
    void OnEnable() override;
    void OnDisable() override;
    /// Shape parameters changed: rebuild the shape now.
    void Rebuild();

    /// Shape kinds the world builds.
    enum class Kind { Circle, Box };
    virtual Kind kind() const = 0;
    /// Half of the vertical extent before scaling.
    virtual float HalfHeight() const = 0;

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    Vec3 center_{};
    /// The scene's physics world (owned by the scene); the fixture and its own body are the world's.
    PhysicsWorld* world_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    Rigidbody* body_ = nullptr;      // the rigidbody it is attached to, when any
    b2Body* ownBody_ = nullptr;      // its own fixed body when not attached
    Vec3 builtScale_ = Vec3::One();  // scale the shape was built for
    float yOffset_ = 0;     // height of the shape's centre above its body (absolute for a fixed shape)
    float halfHeight_ = 0;  // scaled
    Vec3 lastPosition_{};   // transform of a fixed shape when it was last placed
    float lastYaw_ = 0;
    std::uint32_t id_ = 0;  // fresh each time the shape joins the world, so stale contacts are told apart
    int index_ = -1;        // slot in the world's collider list
};

}  // namespace eng

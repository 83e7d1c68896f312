/*
 * Tells the scene's physics world when a collider joins, leaves or changes, and answers where its
 * shape lies. With a fixture, heights come from the values kept when the shape was built; without
 * one they are worked out from the transform.
 */
#include "engine/physics/Collider.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

Collider::~Collider() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider::OnEnable() {
    gameObject().scene().Service<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider::setTrigger(bool on) {
    // An unchanged flag returns early, so the world does not filter the contacts again for
    // nothing.
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    if (world_) world_->TriggerChanged(*this);
}

void Collider::setCenter(Vec3 c) {
    center_ = c;
    Rebuild();
}

void Collider::Rebuild() {
    if (world_) world_->ColliderChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return body_;
}

float Collider::minY() const {
    if (fixture_) return (body_ ? body_->y_ : 0.0f) + yOffset_ - halfHeight_;
    const Transform& t = transform();
    return t.position().y + center_.y * t.lossyScale().y - HalfHeight() * std::fabs(t.lossyScale().y);
}

float Collider::maxY() const {
    if (fixture_) return (body_ ? body_->y_ : 0.0f) + yOffset_ + halfHeight_;
    const Transform& t = transform();
    return t.position().y + center_.y * t.lossyScale().y + HalfHeight() * std::fabs(t.lossyScale().y);
}

Vec3 Collider::ClosestPoint(Vec3 p) const {
    if (!fixture_) return transform().position();
    b2CircleShape point;
    // A circle of radius 0 stands for the point p on the ground plane.
    point.m_radius = 0;
    b2DistanceInput in;
    in.proxyA.Set(&point, 0);
    in.proxyB.Set(fixture_->GetShape(), 0);
    if (fixture_->GetShape()->GetType() == b2Shape::e_polygon)
        in.proxyB.m_radius = 0;  // no skin: exact boxes
    in.transformA.Set(b2Vec2(p.x, p.z), 0);
    in.transformB = fixture_->GetBody()->GetTransform();
    in.useRadii = true;
    b2SimplexCache cache;
    // A count of 0 tells b2Distance that there is no earlier simplex to start from.
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    float lo = minY(), hi = maxY();
    float y = p.y < lo ? lo : (p.y > hi ? hi : p.y);
    // No distance on the plane means p is within the outline, so only its height is clamped.
    if (out.distance <= 0) return {p.x, y, p.z};
    return {out.pointB.x, y, out.pointB.y};
}

}  // namespace eng

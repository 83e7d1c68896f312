/*
 * Joins the two halves of a simulated body: Box2D holds its motion on the ground plane, while the
 * height and its speed are kept here. Setters store their value first and, while the body is in a
 * world, have that world take the change over. World z is Box2D's y throughout.
 */
#include "engine/physics/Rigidbody.h"

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

Rigidbody::~Rigidbody() {
    // Colliders are not handed on to another body here, as they are in OnDisable.
    if (world_) world_->RemoveBody(*this, false);
}

void Rigidbody::OnEnable() {
    gameObject().scene().Service<PhysicsWorld>().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody::setKinematic(bool on) {
    kinematic_ = on;
    if (world_) world_->BodyChanged(*this);
}

void Rigidbody::setMass(float m) {
    // Written as a negation so that NaN is refused along with zero and negatives: AddForce divides
    // by the mass.
    if (!(m > 0)) return;
    mass_ = m;
    if (world_) world_->BodyChanged(*this);
}

void Rigidbody::setDrag(float d) {
    drag_ = d < 0 ? 0 : d;
    if (world_) world_->BodyChanged(*this);
}

void Rigidbody::setConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    if (world_) world_->BodyChanged(*this);
}

void Rigidbody::setContinuous(bool on) {
    continuous_ = on;
    if (world_) world_->BodyChanged(*this);
}

Vec3 Rigidbody::velocity() const {
    if (!body_) return pendingVelocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, vy_, v.y};
}

void Rigidbody::setVelocity(Vec3 v) {
    if (!body_) {
        pendingVelocity_ = v;
        return;
    }
    body_->SetLinearVelocity(b2Vec2(v.x, v.z));
    vy_ = v.y;
}

void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
    if (kinematic_) return;
    switch (mode) {
        case ForceMode::Acceleration:
            // Turned into a force: 3 m/s² on mass 2 goes on as 6.
            f *= mass_;
            [[fallthrough]];
        case ForceMode::Force:
            if (body_) body_->ApplyForceToCenter(b2Vec2(f.x, f.z), true);
            forceY_ += f.y;
            break;
        case ForceMode::Impulse:
            // Acts at once: an impulse of 6 on mass 2 adds 3 m/s.
            setVelocity(velocity() + f / mass_);
            break;
        case ForceMode::VelocityChange:
            setVelocity(velocity() + f);
            break;
    }
}

Vec3 Rigidbody::position() const {
    if (!body_) return transform().position();
    b2Vec2 p = body_->GetPosition();
    return {p.x, y_, p.y};
}

}  // namespace eng

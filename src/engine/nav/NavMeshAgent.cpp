/*
 * Hands an agent's requests to the scene's navigation mesh, which does the work. Setters store the
 * value before passing it on, so a change made while nav_ is null stays in the field. Without a
 * mesh, requests do nothing and getters return false or zero.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"

namespace eng {

NavMeshAgent::~NavMeshAgent() {
    if (nav_) nav_->RemoveAgent(*this);
}

void NavMeshAgent::OnEnable() {
    gameObject().scene().Service<NavMesh>().AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    if (nav_) nav_->RemoveAgent(*this);
}

void NavMeshAgent::setSpeed(float s) {
    speed_ = s < 0 ? 0 : s;
    if (nav_) nav_->UpdateParams(*this);
}

void NavMeshAgent::setAcceleration(float a) {
    acceleration_ = a < 0 ? 0 : a;
    if (nav_) nav_->UpdateParams(*this);
}

void NavMeshAgent::setRadius(float r) {
    // Written as !(r > 0) so that NaN is refused along with zero and negatives; the old radius
    // then stays.
    if (!(r > 0)) return;
    radius_ = r;
    if (nav_) nav_->UpdateParams(*this);
}

void NavMeshAgent::setHeight(float h) {
    if (!(h > 0)) return;
    height_ = h;
    if (nav_) nav_->UpdateParams(*this);
}

bool NavMeshAgent::SetDestination(Vec3 target) {
    // The enabled test comes before the mesh is asked, so a disabled agent gets false.
    return nav_ && isActiveAndEnabled() && nav_->SetDestination(*this, target);
}

void NavMeshAgent::ResetPath() {
    if (nav_) nav_->ResetPath(*this);
}

bool NavMeshAgent::Warp(Vec3 position) {
    return nav_ && nav_->Warp(*this, position);
}

float NavMeshAgent::remainingDistance() const {
    return nav_ ? nav_->RemainingDistance(*this) : 0;
}

Vec3 NavMeshAgent::velocity() const {
    return nav_ ? nav_->Velocity(*this) : Vec3{};
}

bool NavMeshAgent::isOnNavMesh() const {
    return nav_ && nav_->OnMesh(*this);
}

}  // namespace eng

/*
 * Implements the part of Component that needs the full Engine, Scene and GameObject types.
 * Identity and activity are read through the owning object, enabling and resting go to its scene,
 * and delayed calls and routines are passed to the running engine's scheduler with this component
 * as their owner. Only named operations are kept in the component itself.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace eng {

Component::~Component() = default;

// owner_ is still null while a constructor runs, so this and the other owner-based accessors are
// for Awake and later.
Transform& Component::transform() const {
    return owner_->transform();
}
const std::string& Component::name() const {
    return owner_->name;
}
const std::string& Component::tag() const {
    return owner_->tag;
}
bool Component::CompareTag(const std::string& t) const {
    return owner_->tag == t;
}
// A component marked destroyed stops counting as live at once, even while its object stays active.
bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    // Taken before enabled_ changes, because isActiveAndEnabled reads that flag.
    bool wasLive = awoken_ && isActiveAndEnabled();
    enabled_ = on;
    if (!owner_->activeInHierarchy() || destroyed_) return;
    if (on && !wasLive) {
        OnEnable();
        // Queued only if Start hasn't run yet, so switching off and on again repeats OnEnable but
        // not Start.
        if (!started_) owner_->scene().pendingStart_.push_back(this);
    } else if (!on && wasLive) {
        OnDisable();
    }
}

void Component::RestFromUpdate(bool rest) {
    // 0 selects the Update walk; LateUpdate and FixedUpdate are unaffected.
    owner_->scene().Rest(*this, 0, rest);
}

bool Component::CallOp(const std::string& opName) {
    auto it = ops_.find(opName);
    if (it == ops_.end()) return false;
    // Replacing the map entry during the call would destroy the function being run, so a copy is
    // called.
    auto fn = it->second;  // the op may re-register itself
    fn();
    return true;
}

void Component::Invoke(const std::string& opName, float seconds) {
    Engine::Get().scheduler().Invoke(*this, opName, seconds);
}
void Component::InvokeRepeating(const std::string& opName, float delay, float rate) {
    Engine::Get().scheduler().Invoke(*this, opName, delay, rate);
}
void Component::CancelInvoke(const std::string& opName) {
    Engine::Get().scheduler().Cancel(*this, opName);
}
void Component::CancelInvoke() {
    Engine::Get().scheduler().CancelAll(*this);
}
bool Component::IsInvoking(const std::string& opName) const {
    return Engine::Get().scheduler().IsInvoking(*this, opName);
}

RoutineHandle Component::StartRoutine(Routine r) {
    return Engine::Get().scheduler().Start(*this, std::move(r));
}
void Component::StopRoutine(RoutineHandle h) {
    // The handle alone picks the routine; unlike StopAllRoutines, this component isn't passed
    // along.
    Engine::Get().scheduler().Stop(h);
}
void Component::StopAllRoutines() {
    Engine::Get().scheduler().StopAll(*this);
}

}  // namespace eng

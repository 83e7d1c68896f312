/*
 * Gives objects their place in creation order and turns attachment and activation into component
 * callbacks. Attach stores a component, hooks it into the scene and, on an active object, wakes it
 * at once. On an inactive object, PropagateActive does that waking when the object becomes active.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Scene.h"

namespace eng {

namespace {
std::atomic<std::uint64_t> g_nextSeq{1};
}

GameObject::GameObject(Scene& scene, std::string n)
    : name(std::move(n)),
      scene_(&scene),
      transform_(*this),
      seq_(g_nextSeq.fetch_add(1, std::memory_order_relaxed)) {}

GameObject::~GameObject() {
    // Components go first so their anchors die while the object is still whole.
    components_.clear();
}

void GameObject::RefreshActive() {
    const Transform* p = transform_.parent();
    bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (Transform* ch : transform_.children()) ch->gameObject().RefreshActive();
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    // Object sequence in the high bits, attachment index in the low 24: the second component of
    // object 3 gets (3 << 24) | 1. The clamp keeps the index out of the object bits.
    raw->order_ = (seq_ << 24) | std::min<std::uint32_t>(attached_++, 0xffffff);
    components_.push_back(std::move(c));
    scene_->Hook(*raw);
    if (activeInHierarchy() && !destroyed_) {
        raw->awoken_ = true;
        raw->Awake();
        if (raw->enabled_ && !raw->destroyed_) raw->OnEnable();
        scene_->pendingStart_.push_back(raw);
    }
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    bool was = activeInHierarchy();
    activeSelf_ = on;
    // The whole subtree's flags are settled before the first callback, so callbacks do not see a
    // half-updated tree.
    RefreshActive();
    PropagateActive(was);
}

void GameObject::PropagateActive(bool wasActive) {
    bool now = activeInHierarchy();
    if (now == wasActive) return;
    // Components added by these callbacks lie past n; Attach has already dealt with them.
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        if (now) {
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            if (c->enabled_) {
                c->OnEnable();
                if (!c->started_) scene_->pendingStart_.push_back(c);
            }
        } else if (c->enabled_ && c->awoken_) {
            c->OnDisable();
        }
    }
    // Children that are active themselves follow this object's change.
    std::vector<Transform*> kids = transform_.children();
    for (Transform* ch : kids) {
        GameObject& g = ch->gameObject();
        if (g.activeSelf_) g.PropagateActive(wasActive);
    }
}

}  // namespace eng

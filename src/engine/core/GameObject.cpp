#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace eng {

GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), scene_(&scene), transform_(*this) {}

GameObject::~GameObject() {
    // Components go first so their anchors die while the object is still whole.
    components_.clear();
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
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
    PropagateActive(was);
}

void GameObject::PropagateActive(bool wasActive) {
    bool now = activeInHierarchy();
    if (now == wasActive) return;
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

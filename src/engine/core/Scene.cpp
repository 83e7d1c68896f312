#include "engine/core/Scene.h"

#include <algorithm>

namespace eng {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
    // Services may hold references into objects; objects first, then services.
    for (auto& o : objects_) o->components_.clear();
    objects_.clear();
    serviceOrder_.clear();
    services_.clear();
}

GameObject& Scene::CreateObject(const std::string& name, Transform* parent) {
    auto go = std::make_unique<GameObject>(*this, name);
    GameObject& ref = *go;
    objects_.push_back(std::move(go));
    if (parent) ref.transform_.SetParent(parent, false);
    return ref;
}

GameObject& Scene::Instantiate(const Template& t, Transform* parent, Vec3 position, Quat rotation) {
    GameObject& root = CreateObject(t.name(), parent);
    root.transform_.setPosition(position);
    root.transform_.setRotation(rotation);
    t.Build(root);
    return root;
}

void Scene::MarkDestroyed(GameObject& go) {
    if (go.destroyed_) return;
    go.destroyed_ = true;
    anyDestroyed_ = true;
    for (Transform* ch : go.transform_.children()) MarkDestroyed(ch->gameObject());
}

void Scene::Destroy(GameObject& go) { MarkDestroyed(go); }

void Scene::Destroy(Component& c) {
    if (c.destroyed_) return;
    c.destroyed_ = true;
    anyDestroyed_ = true;
}

void Scene::DontDestroyOnLoad(GameObject& go) {
    if (go.transform_.parent()) go.transform_.SetParent(nullptr, true);
    go.dontDestroyOnLoad_ = true;
}

static GameObject* FindIn(const std::vector<std::unique_ptr<GameObject>>& objs, const std::string& path, bool inactive) {
    auto slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (auto& o : objs) {
        if (o->destroyed() || o->name != first) continue;
        if (slash != std::string::npos && o->transform().parent()) continue;
        GameObject* g = o.get();
        if (slash != std::string::npos) {
            Transform* t = g->transform().Find(path.substr(slash + 1));
            if (!t) continue;
            g = &t->gameObject();
        }
        if (inactive || g->activeInHierarchy()) return g;
    }
    return nullptr;
}

GameObject* Scene::Find(const std::string& name) const { return FindIn(objects_, name, false); }
GameObject* Scene::FindIncludingInactive(const std::string& name) const { return FindIn(objects_, name, true); }

GameObject* Scene::FindWithTag(const std::string& tag) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->tag == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->destroyed_ && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->destroyed_ && !o->transform_.parent()) out.push_back(o.get());
    return out;
}

template <class F>
void Scene::ForEachLiveComponent(F f) {
    // Index loops: objects and components created meanwhile are appended and wait for the next frame.
    size_t n = objects_.size();
    for (size_t i = 0; i < n; ++i) {
        GameObject* go = objects_[i].get();
        if (go->destroyed_ || !go->activeInHierarchy()) continue;
        size_t m = go->components_.size();
        for (size_t j = 0; j < m; ++j) {
            Component* c = go->components_[j].get();
            if (c->started_ && c->enabled_ && !c->destroyed_) f(*c);
            if (!go->activeInHierarchy()) break;
        }
    }
}

void Scene::RunStarts() {
    // Start may create components; they join pendingStart_ and start next frame.
    std::vector<Ref<Component>> batch;
    batch.swap(pendingStart_);
    for (auto& r : batch) {
        Component* c = r.Get();
        if (!c || c->started_ || c->destroyed_ || c->owner_->destroyed_) continue;
        if (!c->enabled_ || !c->owner_->activeInHierarchy()) continue;  // re-queued when enabled again
        c->started_ = true;
        c->Start();
    }
}

void Scene::RunFixedUpdate(float dt) {
    ForEachLiveComponent([](Component& c) { c.FixedUpdate(); });
    for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->FixedStep(dt);
}

void Scene::RunUpdate(float dt) {
    ForEachLiveComponent([](Component& c) { c.Update(); });
    for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->Update(dt);
}

void Scene::RunLateUpdate(float dt) {
    ForEachLiveComponent([](Component& c) { c.LateUpdate(); });
    for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->LateUpdate(dt);
}

size_t Scene::CommitDestroys() {
    size_t freed = 0;
    // OnDestroy may destroy more; repeat until quiet.
    for (int round = 0; anyDestroyed_ && round < 64; ++round) {
        anyDestroyed_ = false;
        std::vector<GameObject*> dying;
        for (auto& o : objects_) {
            if (o->destroyed_) {
                dying.push_back(o.get());
                continue;
            }
            for (auto& c : o->components_)
                if (c->destroyed_ && c->awoken_) {
                    c->awoken_ = false;  // OnDestroy once
                    if (c->enabled_ && o->activeInHierarchy()) c->OnDisable();
                    c->OnDestroy();
                }
        }
        for (GameObject* g : dying)
            for (auto* s : serviceOrder_) s->OnObjectDestroyed(*g);
        for (GameObject* g : dying) {
            bool wasActive = g->activeInHierarchy();
            size_t m = g->components_.size();
            for (size_t j = 0; j < m; ++j) {
                Component* c = g->components_[j].get();
                if (!c->awoken_) continue;
                c->awoken_ = false;
                c->destroyed_ = true;
                if (c->enabled_ && wasActive) c->OnDisable();
                c->OnDestroy();
            }
        }
        for (auto& o : objects_)
            std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_ && !c->awoken_; });
        for (GameObject* g : dying) {
            Transform& t = g->transform_;
            if (t.parent_ && !t.parent_->owner_.destroyed_) std::erase(t.parent_->children_, &t);
        }
        size_t before = objects_.size();
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
        freed += before - objects_.size();
    }
    return freed;
}

void Scene::BroadcastApplicationPause(bool paused) {
    ForEachLiveComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}
void Scene::BroadcastApplicationQuit() {
    ForEachLiveComponent([](Component& c) { c.OnApplicationQuit(); });
}

std::vector<std::unique_ptr<GameObject>> Scene::TearDown() {
    for (auto& o : objects_) {
        bool keep = false;
        for (Transform* t = &o->transform_; t; t = t->parent_) keep = keep || t->owner_.dontDestroyOnLoad_;
        if (!keep) MarkDestroyed(*o);
    }
    CommitDestroys();
    std::vector<std::unique_ptr<GameObject>> kept;
    kept.swap(objects_);
    return kept;
}

void Scene::Adopt(std::vector<std::unique_ptr<GameObject>> kept) {
    for (auto& o : kept) {
        o->scene_ = this;
        objects_.push_back(std::move(o));
    }
}

}  // namespace eng

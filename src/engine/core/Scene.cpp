/*
 * Owns the objects and drives their components through the frame stages. Components wait in
 * pendingStart_ until RunStarts, and those with per-frame hooks are walked from three lists sorted
 * by order_. Destroying just marks and queues; CommitDestroys later runs the callbacks, unhooks
 * and frees, so the raw pointers in the lists stay valid while a stage runs. TearDown and Adopt
 * carry kept objects from one scene to the next.
 */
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
    // Placed before Build, because components added by the builder may get Awake at once and
    // should find the root in position.
    root.transform_.setPosition(position);
    root.transform_.setRotation(rotation);
    t.Build(root);
    return root;
}

void Scene::MarkDestroyed(GameObject& go) {
    // A second mark would queue the object twice, and Free expects each dying object once.
    if (go.destroyed_) return;
    go.destroyed_ = true;
    dyingObjects_.push_back(&go);
    for (Transform* ch : go.transform_.children()) MarkDestroyed(ch->gameObject());
}

void Scene::Destroy(GameObject& go) {
    MarkDestroyed(go);
}

void Scene::Destroy(Component& c) {
    if (c.destroyed_) return;
    // The component stays in its object's list until CommitDestroys; until then the flag hides it
    // from lookups and walks.
    c.destroyed_ = true;
    dyingComponents_.push_back(&c);
}

void Scene::DontDestroyOnLoad(GameObject& go) {
    if (go.transform_.parent()) go.transform_.SetParent(nullptr, true);
    go.dontDestroyOnLoad_ = true;
}

// A plain name matches at any depth, while a path must start at a root: "a/b/c" looks for a root
// "a" and hands "b/c" to Transform::Find. An inactive match does not end the search, so a later
// object of the same name can still be returned.
static GameObject* FindIn(const std::vector<std::unique_ptr<GameObject>>& objs, const std::string& path,
                          bool inactive) {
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

GameObject* Scene::Find(const std::string& name) const {
    return FindIn(objects_, name, false);
}
GameObject* Scene::FindIncludingInactive(const std::string& name) const {
    return FindIn(objects_, name, true);
}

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
            // The callback may have switched the object off; the rest of its components are then
            // skipped.
            if (!go->activeInHierarchy()) break;
        }
    }
}

// hookAt_ is the index in items when zero or more, -2 while waiting in joining and -1 when
// unlisted. Bit h of hooks_ selects list h: 0 Update, 1 LateUpdate, 2 FixedUpdate, so a mask of 5
// joins the first and the last.
void Scene::Hook(Component& c) {
    for (int h = 0; h < 3; ++h)
        if (c.hooks_ & (1 << h)) {
            c.hookAt_[h] = -2;
            hooks_[h].joining.push_back(&c);
        }
}

void Scene::Unhook(Component& c) {
    for (int h = 0; h < 3; ++h) {
        HookList& l = hooks_[h];
        if (c.hookAt_[h] >= 0) {
            // Leaves a gap instead of erasing, which would shift the others and spoil their
            // hookAt_ indices.
            l.items[static_cast<size_t>(c.hookAt_[h])] = nullptr;
            ++l.holes;
        } else if (c.hookAt_[h] == -2) {
            std::erase(l.joining, &c);
        }
        c.hookAt_[h] = -1;
    }
}

void Scene::Rest(Component& c, int hook, bool rest) {
    // hookAt_ refers to the lists of the owner's scene, so another scene must not touch it.
    if (!(c.hooks_ & (1 << hook)) || c.owner_->scene_ != this) return;
    HookList& l = hooks_[hook];
    std::int32_t& at = c.hookAt_[hook];
    if (rest && at >= 0) {
        l.items[static_cast<size_t>(at)] = nullptr;  // a walk under way just passes the gap
        ++l.holes;
        at = -1;
    } else if (rest && at == -2) {
        std::erase(l.joining, &c);
        at = -1;
    } else if (!rest && at == -1 && !c.destroyed_) {
        at = -2;
        // Goes through joining again, so the next Join puts it back at its order_ position.
        l.joining.push_back(&c);
    }
}

void Scene::Join(HookList& l, int hook) {
    if (l.joining.empty()) return;
    auto byOrder = [](const Component* a, const Component* b) { return a->order_ < b->order_; };
    // Usually new objects, in order after everything listed; a component added to an older object goes
    // in between.
    if (!std::is_sorted(l.joining.begin(), l.joining.end(), byOrder))
        std::stable_sort(l.joining.begin(), l.joining.end(), byOrder);
    // lastOrder is the highest order_ ever listed, so anything above it can be appended: after 50,
    // a batch of 51 and 52 goes at the end, but a batch starting with 40 needs the merge.
    if (l.joining.front()->order_ > l.lastOrder) {
        for (Component* c : l.joining) {
            c->hookAt_[hook] = static_cast<std::int32_t>(l.items.size());
            l.items.push_back(c);
        }
    } else {
        std::vector<Component*> merged;
        merged.reserve(l.items.size() - l.holes + l.joining.size());
        // byOrder dereferences its arguments, so the gaps must go before the merge. Items 10, gap,
        // 30 with 20 joining become 10, 20, 30, and the indices are then rewritten.
        std::erase(l.items, nullptr);
        std::merge(l.items.begin(), l.items.end(), l.joining.begin(), l.joining.end(),
                   std::back_inserter(merged), byOrder);
        l.items.swap(merged);
        l.holes = 0;
        for (size_t i = 0; i < l.items.size(); ++i) l.items[i]->hookAt_[hook] = static_cast<std::int32_t>(i);
    }
    l.lastOrder = std::max(l.lastOrder, l.items.back()->order_);
    l.joining.clear();
}

void Scene::Compact(HookList& l, int hook) {
    // Tolerates gaps up to a quarter of the list: 2 of 8 stay, 3 of 8 trigger the rewrite. Not for
    // use during a Walk, whose index would then point at a different component.
    if (l.holes * 4 <= l.items.size()) return;
    std::erase(l.items, nullptr);
    l.holes = 0;
    for (size_t i = 0; i < l.items.size(); ++i) l.items[i]->hookAt_[hook] = static_cast<std::int32_t>(i);
}

template <class F>
void Scene::Walk(int hook, F f) {
    HookList& l = hooks_[hook];
    Join(l, hook);
    // Components attached during the walk join the list at the next one; they have not started yet anyway.
    const size_t n = l.items.size();
    for (size_t i = 0; i < n; ++i) {
        // Read anew at each step, since a callback may have emptied a slot further on through
        // Rest.
        Component* c = l.items[i];
        if (!c || !c->started_ || !c->enabled_ || c->destroyed_) continue;
        const GameObject* go = c->owner_;
        if (!go->destroyed_ && go->activeInHierarchy_) f(*c);
    }
}

void Scene::RunStarts() {
    // Start may create components; they join pendingStart_ and start next frame.
    std::vector<Ref<Component>> batch;
    batch.swap(pendingStart_);
    for (auto& r : batch) {
        Component* c = r.Get();
        // A component can be queued more than once when its object is switched off and on before
        // the start; started_ lets the first entry win.
        if (!c || c->started_ || c->destroyed_ || c->owner_->destroyed_) continue;
        if (!c->enabled_ || !c->owner_->activeInHierarchy()) continue;  // re-queued when enabled again
        // Set before the call, so switching the object off and on inside Start does not queue the
        // component again.
        c->started_ = true;
        c->Start();
    }
}

void Scene::RunFixedUpdate(float dt) {
    Walk(2, [](Component& c) { c.FixedUpdate(); });
    // The size is read on each pass, so a service created by another service's step still takes
    // part in this one.
    for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->FixedStep(dt);
}

void Scene::RunUpdate(float dt) {
    Walk(0, [](Component& c) { c.Update(); });
    for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->Update(dt);
}

void Scene::RunLateUpdate(float dt) {
    Walk(1, [](Component& c) { c.LateUpdate(); });
    for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->LateUpdate(dt);
}

size_t Scene::CommitDestroys() {
    size_t freed = 0;
    auto bySeq = [](const GameObject* a, const GameObject* b) { return a->seq_ < b->seq_; };
    auto byOrder = [](const Component* a, const Component* b) { return a->order_ < b->order_; };
    // OnDestroy may destroy more; repeat until quiet.
    for (int round = 0; (!dyingObjects_.empty() || !dyingComponents_.empty()) && round < 64; ++round) {
        std::vector<GameObject*> dying;
        std::vector<Component*> parts;
        // The callbacks below queue into the emptied members, which make up the next round. After
        // 64 rounds the remainder waits for the next call.
        dying.swap(dyingObjects_);
        parts.swap(dyingComponents_);
        // In scene order, as the objects stand in the scene.
        std::sort(dying.begin(), dying.end(), bySeq);
        std::sort(parts.begin(), parts.end(), byOrder);
        // Components destroyed on objects that stay; those of dying objects go with their object.
        for (Component* c : parts) {
            GameObject* o = c->owner_;
            // Without awoken_ there is no Awake left to pair with an OnDestroy.
            if (o->destroyed_ || !c->awoken_) continue;
            c->awoken_ = false;  // OnDestroy once
            if (c->enabled_ && o->activeInHierarchy()) c->OnDisable();
            c->OnDestroy();
        }
        // Services hear of all objects dying in this round before the components of those objects
        // get OnDestroy.
        for (GameObject* g : dying)
            for (auto* s : serviceOrder_) s->OnObjectDestroyed(*g);
        for (GameObject* g : dying) {
            // Read before the callbacks, so OnDisable is decided by the same state for all
            // components even if one of them changes it.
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
        // Freed in a separate pass, because the callbacks above may still reach any of these
        // components.
        for (Component* c : parts) {
            GameObject* o = c->owner_;
            if (o->destroyed_) continue;  // goes with its object, this round or the next
            Unhook(*c);
            std::erase_if(o->components_, [c](const std::unique_ptr<Component>& k) { return k.get() == c; });
        }
        // Those destroyed meanwhile on dying objects go with them.
        std::erase_if(dyingComponents_, [](const Component* c) { return c->owner_->destroyed_; });
        // Hook lists and a surviving parent hold raw pointers to what is about to be freed, so
        // both are cleared first. A parent that is itself destroyed needs no update.
        for (GameObject* g : dying) {
            for (auto& c : g->components_) Unhook(*c);
            Transform& t = g->transform_;
            if (t.parent_ && !t.parent_->owner_.destroyed_) std::erase(t.parent_->children_, &t);
        }
        Free(dying);
        freed += dying.size();
    }
    for (int h = 0; h < 3; ++h) Compact(hooks_[h], h);
    return freed;
}

void Scene::Free(const std::vector<GameObject*>& dying) {
    if (dying.empty()) return;
    // The list is in creation order: find the first to go, then close the gaps behind it.
    auto first = std::lower_bound(
        objects_.begin(), objects_.end(), dying.front()->seq_,
        [](const std::unique_ptr<GameObject>& o, std::uint64_t seq) { return o->seq_ < seq; });
    // Both lists rise by seq_, so one pass is enough, with w as the next slot to fill and k as the
    // next object to free. With objects 1 to 5 and 2 and 4 dying, 3 moves to index 1, 5 to index
    // 2, and the list shrinks to three.
    size_t w = static_cast<size_t>(first - objects_.begin()), k = 0;
    for (size_t r = w; r < objects_.size(); ++r) {
        if (k < dying.size() && objects_[r].get() == dying[k]) {
            objects_[r].reset();
            ++k;
            continue;
        }
        if (w != r) objects_[w] = std::move(objects_[r]);
        ++w;
    }
    objects_.resize(w);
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
        // A flag on any ancestor counts, so children of a kept root stay with it.
        for (Transform* t = &o->transform_; t; t = t->parent_) keep = keep || t->owner_.dontDestroyOnLoad_;
        if (!keep) MarkDestroyed(*o);
    }
    CommitDestroys();
    std::vector<std::unique_ptr<GameObject>> kept;
    // Takes the survivors out without destroying them; the result holds kept children as well as
    // roots.
    kept.swap(objects_);
    // Their hookAt_ values index this scene's lists, so they are reset before Adopt hooks them
    // elsewhere.
    for (auto& o : kept)
        for (auto& c : o->components_) Unhook(*c);
    return kept;
}

// Free's binary search needs objects_ sorted by seq_, and kept objects are older than what is made
// after them, so adopt them before the new scene creates its own.
void Scene::Adopt(std::vector<std::unique_ptr<GameObject>> kept) {
    for (auto& o : kept) {
        o->scene_ = this;
        for (auto& c : o->components_) Hook(*c);
        objects_.push_back(std::move(o));
    }
}

}  // namespace eng

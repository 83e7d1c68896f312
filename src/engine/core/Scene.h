#pragma once
// A scene owns its game objects and its per-scene services (physics world, navigation mesh, ...).
// Objects created during a frame get Start before their first Update; destroyed objects stay until the
// end of the frame, then get OnDestroy and are freed, so nothing is removed while a list is walked.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/GameObject.h"

namespace eng {

class Template;

/// A part of the engine that lives with one scene and takes part in its frame.
class SceneService {
public:
    virtual ~SceneService() = default;
    /// One fixed step of `dt` seconds, after the components' FixedUpdate.
    virtual void FixedStep(float /*dt*/) {}
    /// Once per frame, after the components' Update.
    virtual void Update(float /*dt*/) {}
    /// Once per frame, after LateUpdate.
    virtual void LateUpdate(float /*dt*/) {}
    /// Before an object's components get OnDestroy (drop references to it).
    virtual void OnObjectDestroyed(GameObject& /*go*/) {}
};

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;

    const std::string& name() const { return name_; }

    /// A new active object at the root (or under parent).
    GameObject& CreateObject(const std::string& name, Transform* parent = nullptr);
    /// Builds a template's tree under parent at a world position and rotation.
    GameObject& Instantiate(const Template& t, Transform* parent = nullptr, Vec3 position = {},
                            Quat rotation = {});
    /// Marks the object and its children for destruction at the end of the frame.
    void Destroy(GameObject& go);
    void Destroy(Component& c);
    /// Keeps the object (a root) alive across scene loads.
    void DontDestroyOnLoad(GameObject& go);

    /// The first active object with this name (a path "a/b" walks children), or null.
    GameObject* Find(const std::string& name) const;
    /// Finds inactive objects too.
    GameObject* FindIncludingInactive(const std::string& name) const;
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_)
            if (!o->destroyed_ && (includeInactive || o->activeInHierarchy()))
                if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (!o->destroyed_ && (includeInactive || o->activeInHierarchy()))
                for (auto* t : o->GetComponents<T>()) out.push_back(t);
        return out;
    }
    /// Root objects in creation order.
    std::vector<GameObject*> RootObjects() const;
    size_t objectCount() const { return objects_.size(); }

    /// The scene's service of type T, created on first use.
    template <class T, class... A>
    T& Service(A&&... args) {
        auto it = services_.find(typeid(T));
        if (it != services_.end()) return static_cast<T&>(*it->second);
        auto s = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *s;
        services_.emplace(typeid(T), std::move(s));
        serviceOrder_.push_back(&ref);
        return ref;
    }
    template <class T>
    T* FindService() const {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // ---- frame stages, driven by Engine ----
    void RunStarts();
    void RunFixedUpdate(float dt);
    void RunUpdate(float dt);
    void RunLateUpdate(float dt);
    /// Frees what was destroyed this frame; returns how many objects went.
    size_t CommitDestroys();
    /// Sends OnApplicationPause/OnApplicationQuit to every component.
    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationQuit();
    /// Destroys everything not kept across loads; returns the kept roots.
    std::vector<std::unique_ptr<GameObject>> TearDown();
    void Adopt(std::vector<std::unique_ptr<GameObject>> kept);

private:
    friend class GameObject;
    friend class Component;
    // The components whose class overrides one per-frame hook, in scene order (object creation, then
    // attachment); null where one has gone. Components attached since the last walk join at the next.
    struct HookList {
        std::vector<Component*> items;
        std::vector<Component*> joining;
        std::uint64_t lastOrder = 0;
        size_t holes = 0;
    };
    template <class F>
    void ForEachLiveComponent(F f);
    template <class F>
    void Walk(int hook, F f);
    void Hook(Component& c);
    void Unhook(Component& c);
    /// Takes a component out of one hook's walk, or puts it back.
    void Rest(Component& c, int hook, bool rest);
    void Join(HookList& list, int hook);
    void Compact(HookList& list, int hook);
    void MarkDestroyed(GameObject& go);
    /// Frees the objects (in creation order) from the object list.
    void Free(const std::vector<GameObject*>& dying);

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Ref<Component>> pendingStart_;
    HookList hooks_[3];
    // Marked for destruction at the end of the frame.
    std::vector<GameObject*> dyingObjects_;
    std::vector<Component*> dyingComponents_;
    std::unordered_map<std::type_index, std::unique_ptr<SceneService>> services_;
    std::vector<SceneService*> serviceOrder_;
};

/// A prefab: a builder for an object tree. Popups, enemies, drops and effects are templates.
class Template {
public:
    using Builder = std::function<void(GameObject& root)>;
    Template() = default;
    Template(std::string name, Builder b) : name_(std::move(name)), build_(std::move(b)) {}
    const std::string& name() const { return name_; }
    explicit operator bool() const { return static_cast<bool>(build_); }
    void Build(GameObject& root) const {
        if (build_) build_(root);
    }

private:
    std::string name_;
    Builder build_;
};

}  // namespace eng

#pragma once
// A named, tagged node of a scene that carries components. Owned by its scene; others hold Ref<GameObject>.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace eng {

class Scene;

class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    /// Physics layer index (0..31).
    int layer = 0;

    Scene& scene() const { return *scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);
    bool CompareTag(const std::string& t) const { return tag == t; }
    /// Marked for destruction at the end of this frame.
    bool destroyed() const { return destroyed_; }

    template <class T, class... A>
    T& AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        c->hooks_ = HooksOf<T>();
        typesSeen_ |= TypeBit(typeid(T));
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// Searches this object, then its children depth-first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy())
            if (auto* t = GetComponent<T>()) return t;
        for (Transform* ch : transform_.children())
            if (auto* t = ch->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// False when no component of exactly this type was ever added (true may still find none).
    bool MayHave(const std::type_info& type) const { return (typesSeen_ & TypeBit(type)) != 0; }

private:
    friend class Scene;
    friend class Component;
    friend class Transform;
    void Attach(std::unique_ptr<Component> c);
    void PropagateActive(bool wasActive);
    /// Brings activeInHierarchy_ of this object and its children up to date after a change above them.
    void RefreshActive();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* c : GetComponents<T>()) out.push_back(c);
        for (Transform* ch : transform_.children())
            ch->gameObject().CollectInChildren<T>(out, includeInactive);
    }

    /// The scene that owns it.
    Scene* scene_;
    Transform transform_;
    // Creation order across every scene; the scene's object list is in this order.
    std::uint64_t seq_;
    std::uint32_t attached_ = 0;
    // One bit per type ever added, by the address of its type information.
    std::uint64_t typesSeen_ = 0;
    static std::uint64_t TypeBit(const std::type_info& t) {
        return std::uint64_t(1) << ((reinterpret_cast<std::uintptr_t>(&t) >> 4) & 63);
    }
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool dontDestroyOnLoad_ = false;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace eng

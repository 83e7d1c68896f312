#pragma once
// Behaviour attached to a game object. The engine calls, in order: Awake when the component is created on
// an active object (or when its object first becomes active), Start once before its first Update, then
// Update, LateUpdate and FixedUpdate (every fixed step) while it is enabled and its object is active,
// OnTriggerEnter/Exit after the physics step, and OnDestroy at the end of the frame it was destroyed in.
// OnEnable runs right after Awake, and again each time the component starts to count as live (enabled
// on an object active in the hierarchy: setEnabled(true), or the object or a parent made active);
// OnDisable runs each time it stops (setEnabled(false), the object or a parent made inactive) and once
// more before OnDestroy when it was live. Both run at once, inside the call that caused them.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {

class GameObject;
class Transform;
class Collider;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    /// Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // ---- named delayed calls ----
    /// Makes an operation callable by name (Invoke, the animator's events, the console).
    void RegisterOp(const std::string& opName, std::function<void()> fn) { ops_[opName] = std::move(fn); }
    bool HasOp(const std::string& opName) const { return ops_.count(opName) != 0; }
    /// Calls a registered operation now; false when there is none by that name.
    bool CallOp(const std::string& opName);
    /// Calls the operation after `seconds` of game time (never while paused); dropped if this dies first.
    void Invoke(const std::string& opName, float seconds);
    /// Calls it after `delay`, then every `rate` seconds.
    void InvokeRepeating(const std::string& opName, float delay, float rate);
    void CancelInvoke(const std::string& opName);
    void CancelInvoke();
    bool IsInvoking(const std::string& opName) const;

    // ---- timed routines ----
    /// Runs the routine up to its first wait now, then resumes it from the scheduler; it dies with this.
    RoutineHandle StartRoutine(Routine r);
    void StopRoutine(RoutineHandle h);
    void StopAllRoutines();

protected:
    Component() = default;
    /// With nothing to do in Update for now, the component leaves the frame's Update walk (true) until it
    /// has again (false); back, it is walked from the next Update stage on.
    void RestFromUpdate(bool rest);
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    /// Solid contacts, for components that care (bullets hitting walls).
    virtual void OnCollisionEnter(Collider& /*other*/) {}
    /// Sent by the engine when the application loses or regains focus/foreground.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    friend class ComponentHooks;
    /// The object it is on, which owns it.
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    // The per-frame hooks its class overrides (see HooksOf): the scene walks a component only in those.
    std::uint8_t hooks_ = 7;
    // Its place in the scene's walks: its object's creation, then its attachment to the object.
    std::uint64_t order_ = 0;
    // Where it stands in each of the scene's hook lists: -1 not listed, -2 joining at the next walk.
    std::int32_t hookAt_[3] = {-1, -1, -1};
    std::map<std::string, std::function<void()>> ops_;
};

namespace detail {
// The types of &C::Update and the others name the class that declares each hook: Component's own unless C
// or a base of it overrides the hook.
template <class U, class L, class F>
constexpr std::uint8_t HookMask() {
    using Own = void (Component::*)();
    return (std::is_same_v<U, Own> ? 0 : 1) | (std::is_same_v<L, Own> ? 0 : 2) |
           (std::is_same_v<F, Own> ? 0 : 4);
}
// A class derived from T may name T's protected hooks.
template <class T>
struct HookProbe : T {
    static constexpr std::uint8_t Mask() {
        return HookMask<decltype(&HookProbe::Update), decltype(&HookProbe::LateUpdate),
                        decltype(&HookProbe::FixedUpdate)>();
    }
};
}  // namespace detail

/// Which of Update (1), LateUpdate (2) and FixedUpdate (4) a component class overrides. Nothing derives from
/// a final class to look, so a final component lets this look in: `template <class U> friend constexpr
/// std::uint8_t HooksOf();`.
template <class T>
constexpr std::uint8_t HooksOf() {
    if constexpr (std::is_final_v<T>)
        return detail::HookMask<decltype(&T::Update), decltype(&T::LateUpdate), decltype(&T::FixedUpdate)>();
    else
        return detail::HookProbe<T>::Mask();
}

/// Lets engine parts (physics, animator) call a component's protected hooks.
class ComponentHooks {
public:
    static void TriggerEnter(Component& c, Collider& o) { c.OnTriggerEnter(o); }
    static void TriggerExit(Component& c, Collider& o) { c.OnTriggerExit(o); }
    static void CollisionEnter(Component& c, Collider& o) { c.OnCollisionEnter(o); }
    static void ApplicationPause(Component& c, bool p) { c.OnApplicationPause(p); }
    static void ApplicationQuit(Component& c) { c.OnApplicationQuit(); }
};

}  // namespace eng

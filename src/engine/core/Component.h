#pragma once
// Behaviour attached to a game object. The engine calls, in order: Awake when the component is created on
// an active object (or when its object first becomes active), Start once before its first Update, then
// Update, LateUpdate and FixedUpdate (every fixed step) while it is enabled and its object is active,
// OnTriggerEnter/Exit after the physics step, and OnDestroy at the end of the frame it was destroyed in.
#include <functional>
#include <map>
#include <string>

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
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    std::map<std::string, std::function<void()>> ops_;
};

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

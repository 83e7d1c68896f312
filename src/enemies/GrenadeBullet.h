#pragma once
// A thrown projectile: it tumbles along the ballistic arc its thrower gave its body and acts when it
// reaches the floor. The grenade itself explodes there; the fire bottle, the TNT charge and the spawner
// pod derive from it. While it flies, a marker on the ground shows where it will come down.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

class GrenadeBullet : public eng::Component {
public:
    eng::Template explosionTemplate;
    /// Explosion (or pool) radius, metres.
    float radius = 2.5f;
    /// Damage; set by the thrower.
    float power = 10;
    /// Tumbling speed, degrees per second about each axis.
    eng::Vec3 randomRotation{};
    /// The ground marker shown from the throw until the projectile acts (made at `landingPoint`).
    eng::Template landingMarker;
    /// Where the thrower aimed; set before the first frame.
    eng::Vec3 landingPoint{};
    /// Metres the marker covers (the blast or the pool); 0 or less: `radius`.
    float markerRadius = 0;
    eng::Ref<eng::GameObject> marker;

    virtual void Explode();
    /// The floor was reached: the grenade explodes.
    virtual void FloorAction();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Tumble();
    /// Drops the ground marker (the projectile has acted).
    void RemoveMarker();
    bool landed_ = false;
};

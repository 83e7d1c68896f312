#pragma once
// Throws a grenade-type projectile on a ballistic arc to a random point near the hero, at the throw clip's
// fire event. The boss that throws fire bottles uses it too.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

class GrenadeBullet;
class PlayerControls;
class ZombieMeele;

class GrenadeThrower : public eng::Component {
public:
    /// Carries a GrenadeBullet (or a derived kind) and a rigid body.
    eng::Template grenadeTemplate;
    eng::Ref<eng::GameObject> throwPosition;
    /// Seconds of flight before the distance adds its share.
    float throwFlyTime = 2;
    /// Scatter around the hero on each horizontal axis, metres.
    float randomThrowRadius = 1;
    /// Metres of distance that add one second of flight.
    float distanceTimeDelimer = 22;
    /// Damage given to the projectile; 0 or less means the zombie's own damage.
    float power = 0;
    eng::Ref<PlayerControls> playerTarget;
    eng::Ref<ZombieMeele> zm;

    /// Animation event: one throw; returns the projectile (null without a template or a hero).
    GrenadeBullet* fire();
    void SetPower(float p) { power = p; }

protected:
    void Awake() override;
    void Start() override;
};

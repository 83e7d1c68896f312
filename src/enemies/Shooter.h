#pragma once
// The gun of a ranged zombie. ZombieMeele starts an attack every fireRate seconds inside attackRadius; the
// attack clip then calls fire (and StartScope for an aiming pause) and the shooter makes the bullet: the
// hero's own projectile with the shooter tag "Enemy", so it hurts the hero and passes through zombies.
// The sniper, doctor, rocket and farmer zombies derive from it.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/visual/ParticleSystem.h"

class PlayerBullet;
class ZombieMeele;

class Shooter : public eng::Component {
public:
    /// The projectile template (a PlayerBullet or a derived kind).
    eng::Template playerBullet;
    eng::Ref<eng::GameObject> firePoint;
    /// Degrees; when above 0 the bullet's random deviation limit.
    float randomBulletsAngle = 0;
    /// Units per second.
    float bulletSpeed = 10;
    eng::Ref<eng::ParticleSystem> gunFire;
    /// Bounds of the random factor applied to the bullet's range.
    float minRandomRangeCoeff = 1.15f;
    float maxRandomRangeCoeff = 1.25f;
    /// The range follows the distance to the hero instead of the attack radius.
    bool maxDistanceIsRangeToTarget = false;
    bool followTarget = false;
    /// Strength of the homing pull.
    float followTargetSpeed = 0;
    eng::Ref<eng::AudioSource> shootAudioSource;
    bool needPlayShootAudio = false;
    eng::Ref<ZombieMeele> zm;
    std::string shotterTag = "Enemy";

    /// Animation event: one shot while the zombie lives.
    virtual void fire();
    /// Animation event: a plain aiming pause, ended by the zombie's AfterAttack.
    virtual void StartScope();
    /// One bullet towards the hero; returns it (null without a template or a hero).
    PlayerBullet* ShotBullet();

protected:
    void Awake() override;
    void Start() override;
};

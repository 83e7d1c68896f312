#pragma once
// The healer zombie: between its own attacks it looks for a wounded zombie within healDistance (the first
// registered one that qualifies), turns to it through a wind-up and channels a beam that heals it every
// healTimeTick seconds, for at most maxHealTicks ticks or until the patient is full or dead. The next heal
// can begin timeBetweenHeals after the channel began.
#include "enemies/ZombieMeele.h"
#include "engine/base/Math.h"
#include "engine/core/GameObject.h"
#include "engine/visual/LineRenderer.h"
#include "engine/visual/ParticleSystem.h"

class ZombieHealer : public ZombieMeele {
public:
    bool isHealing = false;
    bool healChanneling = false;
    eng::Ref<Enemy> enemyToHeal;
    float nextHealTick = 0;
    float nextHealCanAt = 0;
    int currentHealTick = 0;
    eng::Ref<eng::ParticleSystem> healChannelParticle;
    /// The beam's far end.
    eng::Ref<eng::GameObject> healChannelEndPoint;
    /// The beam's start on the healer.
    eng::Ref<eng::GameObject> firePoint;
    /// The beam itself, drawn from firePoint to the far end while the heal channels.
    eng::Ref<eng::LineRenderer> healBeam;
    /// Metres.
    float healDistance = 10;
    /// Health per tick; scaled at start like enemy health.
    float healAmountTick = 20;
    /// Seconds between ticks.
    float healTimeTick = 0.5f;
    /// Seconds from the start of one channel to the earliest next heal.
    float timeBetweenHeals = 6;
    int maxHealTicks = 10;
    eng::Vec3 endHealPositionToSetInLate{};

    /// Animation event of the wind-up's end: the channel begins.
    void StartHeal();
    /// The patient, or null.
    Enemy* FindHealTarget();
    void HealTick();
    void StopHeal();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
};

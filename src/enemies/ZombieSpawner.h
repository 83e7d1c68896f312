#pragma once
// Lobs two to four spawner pods from a zombie at its clip's fire event; each drops a zombie where it
// lands, near the thrower. Entry 0 of enemiesToSpawn is the common payload, entry 2 the shield zombie
// (shielderSpawnChance percent of the pods); the kind's loader refuses a shorter list.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

class SpawnerBullet;

class ZombieSpawner : public eng::Component {
public:
    /// Pods per volley, both inclusive.
    int minEnemiesPerWave = 2;
    int maxEnemiesPerWave = 4;
    /// Percent of the pods that carry entry 2.
    float shielderSpawnChance = 10;
    std::vector<eng::Template> enemiesToSpawn;
    /// The pod (a SpawnerBullet with a rigid body).
    eng::Template bulletSpawnGrenade;
    eng::Ref<eng::GameObject> throwPosition;
    /// Metres of distance that add one second of flight.
    float distanceTimeDelimer = 22;

    /// Animation event: one volley; returns the pods thrown.
    std::vector<SpawnerBullet*> fire();

protected:
    void Awake() override;
};

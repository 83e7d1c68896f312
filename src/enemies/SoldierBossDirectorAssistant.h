#pragma once
// Reinforcements of the soldier boss's fight: from the general agro on, 3 s after a cycle begins a
// zombie is dropped at a random one of the spawn points (any of them) through the level's spawner, then
// the assistant rests spawnTime seconds. Without spawnFromStart a cycle begins only while at most two
// enemies are alive. Nothing is dropped once the level is finished.
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

class Spawner;

class SoldierBossDirectorAssistant : public eng::Component {
public:
    eng::Ref<Spawner> _spawner;
    /// Seconds of rest between two cycles.
    float spawnTime = 12;
    std::vector<eng::Vec3> spawnPoints;
    eng::Template enemyToSpawn;
    bool spawnFromStart = true;
    float nextSpawnTime = 0;
    float nextSpawnTimeDemising = 0;
    bool isSpawning = false;

protected:
    void Start() override;
    void Update() override;
};

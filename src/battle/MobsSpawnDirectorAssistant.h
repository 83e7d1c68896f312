#pragma once
// Waves of spawns at the level's door points while the fight is on: a wave of 2 to 4 (drawn anew at every
// spawn) about a second apart, then a pause, without a total limit, until the level is finished.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

class LevelEnvBase;
class Spawner;

class MobsSpawnDirectorAssistant : public eng::Component {
public:
    int minEnemiesPerWave = 2;
    /// Upper bound of the wave-size draw, inclusive.
    int maxEnemiesPerWave = 4;
    float timeBetweenWaves = 10;
    float firstWaveDelay = 3;
    /// Seconds between spawns inside a wave (plus or minus 0.25).
    float timeBetweenEmenyInWave = 1.1f;
    /// Entries 0 (nine spawns in ten) and 2 (one in ten) are spawned.
    std::vector<eng::Template> enemiesToSpawn;
    bool spawnFromStart = true;
    float nextSpawnTime = 0;
    int currentMovInWave = 0;
    eng::Ref<LevelEnvBase> levelEnvBase;
    eng::Ref<Spawner> _spawner;

    /// One spawn step (the frame's work once it is due).
    void SpawnNext();

protected:
    void Start() override;
    void Update() override;
};

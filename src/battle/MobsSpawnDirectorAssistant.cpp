/*
 * Drives enemy waves from a single timestamp. Start() sets it and looks up the door points and the
 * Spawner. Update() waits until it has passed and the director's flags allow a spawn, then calls
 * SpawnNext(), which schedules the next spawn before it places one enemy at a random door.
 */
#include "battle/MobsSpawnDirectorAssistant.h"

#include "battle/LevelEnvBase.h"
#include "battle/SceneDirector.h"
#include "battle/Spawner.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void MobsSpawnDirectorAssistant::Start() {
    nextSpawnTime = eng::Time::time() + firstWaveDelay;
    levelEnvBase = gameObject().scene().FindObjectOfType<LevelEnvBase>();
    _spawner = GetComponent<Spawner>();
}

void MobsSpawnDirectorAssistant::Update() {
    SceneDirector* dir = SceneDirector::Instance.Get();
    if (!(eng::Time::time() > nextSpawnTime) || !spawnFromStart || !dir || !dir->isMonsterAgred ||
        dir->levelFinished)
        return;
    SpawnNext();
}

void MobsSpawnDirectorAssistant::SpawnNext() {
    const float now = eng::Time::time();
    currentMovInWave += 1;
    int waveSize = eng::Random::RangeInclusive(minEnemiesPerWave, maxEnemiesPerWave);
    // With draws of 2 to 4, the first spawn is followed by the short gap, since 1 is below any
    // draw. The second ends the wave if 2 is drawn, and the fourth ends it for certain.
    if (currentMovInWave < waveSize) {
        nextSpawnTime = now + timeBetweenEmenyInWave + eng::Random::Range(-0.25f, 0.25f);
    } else {
        currentMovInWave = 0;
        nextSpawnTime = now + timeBetweenWaves;
    }
    const eng::Template* enemy = nullptr;
    if (enemiesToSpawn.size() >= 3) enemy = &enemiesToSpawn[eng::Random::Value() <= 0.1f ? 2 : 0];
    if (!enemy || !*enemy || !_spawner || !levelEnvBase || levelEnvBase->lvlDoorSpawnPoints.empty()) {
        // The level data is checked when it loads, so this is a scene built by hand without its parts.
        eng::Log::Warn(
            "MobsSpawnDirectorAssistant on '{}': needs three enemy templates, a Spawner and door points",
            gameObject().name);
        // Clearing the flag keeps Update() from coming back here, so the warning is not repeated
        // each frame.
        spawnFromStart = false;
        return;
    }
    const auto& doors = levelEnvBase->lvlDoorSpawnPoints;
    _spawner->Spawn(*enemy,
                    doors[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(doors.size())))]);
}

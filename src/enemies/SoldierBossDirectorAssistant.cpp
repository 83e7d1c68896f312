/*
 * Alternates between two states in Update, resting and counting down, with isSpawning telling them
 * apart and one timer for each. With spawnTime 12, a cycle begun at 20 s drops its zombie just
 * after 23 s and can begin again after 35 s.
 */
#include "enemies/SoldierBossDirectorAssistant.h"

#include "battle/SceneDirector.h"
#include "battle/Spawner.h"
#include "engine/base/Random.h"
#include "engine/core/Time.h"

void SoldierBossDirectorAssistant::Start() {
    if (!_spawner) _spawner = GetComponent<Spawner>();
}

void SoldierBossDirectorAssistant::Update() {
    SceneDirector* dir = SceneDirector::Instance.Get();
    if (!dir) return;
    const float now = eng::Time::time();
    if (!isSpawning) {
        if (now > nextSpawnTimeDemising && dir->isMonsterAgred &&
            (spawnFromStart || dir->GetAliveEnemiesCountCache() <= 2)) {
            isSpawning = true;
            nextSpawnTime = now + 3;
        }
        return;
    }
    if (now > nextSpawnTime && !dir->levelFinished) {
        isSpawning = false;
        // Set before the checks below, so a drop that cannot be made still costs a full rest.
        nextSpawnTimeDemising = now + spawnTime;
        // The level loader refuses an empty list; every point may be drawn.
        if (spawnPoints.empty() || !_spawner || !enemyToSpawn) return;
        const size_t i = static_cast<size_t>(eng::Random::Range(0, static_cast<int>(spawnPoints.size())));
        _spawner->SpawnerDelay(enemyToSpawn, spawnPoints[i]);
    }
}

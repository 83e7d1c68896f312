/*
 * Ends the pod's flight by instantiating the optional explosion and handing the zombie to the
 * level's spawner at floor height, then removes the marker and destroys the pod itself.
 */
#include "enemies/SpawnerBullet.h"

#include "battle/SceneDirector.h"
#include "battle/Spawner.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

void SpawnerBullet::Explode() {
    const eng::Vec3 p = transform().position();
    if (explosionTemplate) gameObject().scene().Instantiate(explosionTemplate, nullptr, p);
    SceneDirector* dir = SceneDirector::Instance.Get();
    if (dir && dir->spawner && enemyToSpawn) dir->spawner->SpawnerDelay(enemyToSpawn, {p.x, 0, p.z});
    RemoveMarker();
    eng::Destroy(gameObject());
}

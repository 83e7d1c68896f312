#pragma once
// The spawner pod: where it lands, the level's spawner drops its zombie (placing it is the spawner's
// concern, on or off the navigation mesh). No damage.
#include "enemies/GrenadeBullet.h"

class SpawnerBullet : public GrenadeBullet {
public:
    eng::Template enemyToSpawn;

    void Explode() override;
};

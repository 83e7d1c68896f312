/*
 * Throws a volley of pods, giving each its payload, a landing point near the thrower and a launch
 * velocity that matches a chosen flight time. The landing point is stored in the pod as well as
 * used for the velocity, so the two must come from the same target.
 */
#include "enemies/ZombieSpawner.h"

#include "data/Helpers.h"
#include "enemies/SpawnerBullet.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Rigidbody.h"

namespace {

eng::Vec3 InsideUnitSphere() {
    eng::Vec3 d;
    do {
        d = {eng::Random::Range(-1.f, 1.f), eng::Random::Range(-1.f, 1.f), eng::Random::Range(-1.f, 1.f)};
    } while (d.SqrLength() > 1.f);
    return d;
}

}  // namespace

void ZombieSpawner::Awake() {
    RegisterOp("fire", [this] { fire(); });
}

std::vector<SpawnerBullet*> ZombieSpawner::fire() {
    std::vector<SpawnerBullet*> pods;
    // The integer upper bound is exclusive, hence the + 1: 2 and 4 give 2, 3 or 4 pods.
    const int count = eng::Random::Range(minEnemiesPerWave, maxEnemiesPerWave + 1);
    // The loader refuses shorter lists; a list changed at run time throws nothing rather than read past it.
    if (count <= 0 || !bulletSpawnGrenade || enemiesToSpawn.size() < 3) return pods;
    const eng::NavMesh* mesh = gameObject().scene().FindService<eng::NavMesh>();
    const eng::Vec3 from = throwPosition ? throwPosition->transform().position() : transform().position();
    for (int i = 0; i < count; ++i) {
        const float r = eng::Random::Value();
        const eng::Template& payload =
            r <= shielderSpawnChance / 100.f ? enemiesToSpawn[2] : enemiesToSpawn[0];
        eng::GameObject& go = eng::Instantiate(bulletSpawnGrenade, nullptr, from);
        eng::Vec3 target = transform().position() + InsideUnitSphere() * 3.5f;
        eng::Vec3 onMesh;
        // Without a mesh point within 3.5 m the random target is kept as drawn.
        if (mesh && mesh->built() && mesh->SamplePosition(target, 3.5f, &onMesh)) target = onMesh;
        target.y = 0;
        // At 11 m and a divisor of 22 this is 1.1 + 0.5, or 1.6 s, varied by up to 0.45 s so the
        // pods of a volley land at different moments.
        const float flyTime = eng::Random::Range(-0.45f, 0.45f) + 1.1f +
                              eng::Vec3::Distance(target, from) / distanceTimeDelimer;
        auto* pod = go.GetComponent<SpawnerBullet>();
        if (!pod) continue;
        pod->enemyToSpawn = payload;
        pod->landingPoint = target;
        if (auto* rb = go.GetComponent<eng::Rigidbody>())
            rb->setVelocity(Helpers::CalculateVelocity(target, from, flyTime));
        pods.push_back(pod);
    }
    return pods;
}

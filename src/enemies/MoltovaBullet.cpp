/*
 * Replaces the grenade's blast: the inherited landing check leads to Explode, which leaves an
 * effect and a pool set up with the bottle's radius, timing and power, then removes marker and
 * bottle.
 */
#include "enemies/MoltovaBullet.h"

#include "enemies/AcidZone.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

void MoltovaBullet::Explode() {
    const eng::Vec3 p = transform().position();
    eng::Scene& scene = gameObject().scene();
    if (explosionTemplate) scene.Instantiate(explosionTemplate, nullptr, p);
    if (acidZoneTemplate) {
        eng::GameObject& pool = scene.Instantiate(acidZoneTemplate, nullptr, {p.x, 0.01f, p.z});
        if (auto* zone = pool.GetComponent<AcidZone>())
            zone->Configure(radius, zoneDuration, tickTime, power);
    }
    RemoveMarker();
    eng::Destroy(gameObject());
}

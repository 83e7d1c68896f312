#include "enemies/AcidBullet.h"

#include "enemies/AcidZone.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

void AcidBullet::FloorContactAction() {
    eng::Destroy(gameObject());
    CreatePool();
    if (impactEffect) gameObject().scene().Instantiate(impactEffect, nullptr, transform().position());
}

void AcidBullet::ContactCb() {
    CreatePool();
}

void AcidBullet::CreatePool() {
    // A bullet that is already going may still see a contact in its last frame: one pool per bullet.
    if (poolMade_ || !acidZoneTemplate) return;
    poolMade_ = true;
    const eng::Vec3 p = transform().position();
    eng::GameObject& pool = gameObject().scene().Instantiate(acidZoneTemplate, nullptr, {p.x, 0.01f, p.z});
    if (auto* zone = pool.GetComponent<AcidZone>())
        zone->Configure(zoneKoeffRadius, zoneDuration, tickTime, damage);
}

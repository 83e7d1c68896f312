/*
 * Landing and direct hits both end in Explode, where exploded_ lets the blast and its damage
 * happen once even if both are reported.
 */
#include "enemies/RocketBullet.h"

#include "enemies/AreaDamage.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

void RocketBullet::FloorContactAction() {
    eng::Destroy(gameObject());
    Explode();
}

void RocketBullet::ContactCb() {
    Explode();
}

void RocketBullet::Explode() {
    if (exploded_) return;
    exploded_ = true;
    const eng::Vec3 p = transform().position();
    if (impactEffect) gameObject().scene().Instantiate(impactEffect, nullptr, {p.x, 0, p.z});
    HitHeroesInRadius(p, explosionRadius, damage, "bullet");
}

/*
 * Start picks a random spin and places the ground marker, Update tumbles the projectile until it
 * touches the floor, and FloorAction then decides what happens. Derived kinds change the outcome
 * by overriding FloorAction or Explode. The marker is a separate object, so each ending has to
 * remove it.
 */
#include "enemies/GrenadeBullet.h"

#include "enemies/AreaDamage.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void GrenadeBullet::Start() {
    randomRotation = {static_cast<float>(eng::Random::Range(10, 270)),
                      static_cast<float>(eng::Random::Range(10, 270)),
                      static_cast<float>(eng::Random::Range(10, 270))};
    if (landingMarker) {
        eng::GameObject& m =
            gameObject().scene().Instantiate(landingMarker, nullptr, {landingPoint.x, 0.02f, landingPoint.z});
        const float r = markerRadius > 0 ? markerRadius : radius;
        m.transform().localScale = {r, 1, r};
        marker = &m;
    }
}

void GrenadeBullet::Tumble() {
    eng::Vec3 e = transform().eulerAngles() + randomRotation * eng::Time::deltaTime();
    transform().setEulerAngles(e);
}

void GrenadeBullet::Update() {
    Tumble();
    // The floor is the plane y = 0: reaching it is the projectile's floor contact, once.
    if (!landed_ && transform().position().y <= 0) {
        // Set before acting, so a projectile that still exists on the next frame does not land
        // twice.
        landed_ = true;
        FloorAction();
    }
}

void GrenadeBullet::FloorAction() {
    Explode();
}

void GrenadeBullet::Explode() {
    const eng::Vec3 p = transform().position();
    if (explosionTemplate) gameObject().scene().Instantiate(explosionTemplate, nullptr, {p.x, 0, p.z});
    HitHeroesInRadius(p, radius, power, "aoe");
    RemoveMarker();
    eng::Destroy(gameObject());
}

void GrenadeBullet::RemoveMarker() {
    if (marker) eng::Destroy(*marker);
    marker = nullptr;
}

void GrenadeBullet::OnDestroy() {
    // Covers a projectile destroyed before it lands; after a normal landing the marker is already
    // null and nothing happens.
    RemoveMarker();
}

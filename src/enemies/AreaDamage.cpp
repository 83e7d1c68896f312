/*
 * Finds the heroes whose colliders overlap a ball and damages each living one once.
 */
#include "enemies/AreaDamage.h"

#include <algorithm>
#include <vector>

#include "battle/PlayerControls.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

int HitHeroesInRadius(eng::Vec3 center, float radius, float damage, const std::string& damageType) {
    std::vector<PlayerControls*> hit;
    for (eng::Collider* c : eng::PhysicsWorld::Current().OverlapSphere(center, radius)) {
        if (!c->gameObject().CompareTag("Player")) continue;
        auto* hero = c->gameObject().GetComponentInParent<PlayerControls>();
        // Several colliders may lead to the same hero; the list of those already hit keeps the
        // damage from being dealt again.
        if (!hero || !hero->isAlive() || std::find(hit.begin(), hit.end(), hero) != hit.end()) continue;
        hit.push_back(hero);
        hero->hit(damage, damageType);
    }
    return static_cast<int>(hit.size());
}

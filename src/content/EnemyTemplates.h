#pragma once
// The enemy templates built from the enemy kinds, their projectiles and pools, and the effects of a fight
// (portal, landing dust, explosions, the ground marker of a throw).
#include <string>

#include "engine/core/Scene.h"

struct EnemyKind;

namespace EnemyTemplates {
/// Physics layer of zombie bodies (shots and the sniper's laser look past it).
inline constexpr int kEnemyLayer = 9;
/// Physics layer of every projectile, the hero's and the enemies': projectiles never touch each other.
inline constexpr int kProjectileLayer = 8;

/// A zombie of the kind: tag "Enemy", body and capsule, navigation agent, animator, Enemy, its brain,
/// EnemyControl, its attackers, skins, health bar, target marker, damage-number anchor and sounds.
/// Its projectiles and pools are those of content/enemies.json.
eng::Template Make(const EnemyKind& kind);
/// The template of a kind of content/enemies.json (built once); throws ContentError for an unknown kind.
const eng::Template& ForKind(const std::string& kind);
/// A projectile or pool of content/enemies.json (built once); ContentError when unknown.
const eng::Template& ForProjectile(const std::string& name);
const eng::Template& ForPool(const std::string& name);
eng::Template PortalTemplate();
eng::Template StompDustTemplate();
/// A blast of the given radius (metres), gone after a second.
eng::Template ExplosionTemplate(float radius);
}  // namespace EnemyTemplates

#pragma once
// The enemy templates built from the enemy kinds, and the spawn effects (portal, landing dust).
#include <string>

#include "engine/core/Scene.h"

struct EnemyKind;

namespace EnemyTemplates {
/// A zombie of the kind: tag "Enemy", body and capsule, navigation agent, animator, Enemy, ZombieMeele,
/// EnemyControl, its attacker, skins, health bar, target marker, damage-number anchor and sounds.
eng::Template Make(const EnemyKind& kind);
/// The template of a kind of content/enemies.json (built once); throws ContentError for an unknown kind.
const eng::Template& ForKind(const std::string& kind);
eng::Template PortalTemplate();
eng::Template StompDustTemplate();
}  // namespace EnemyTemplates

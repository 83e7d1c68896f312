#pragma once
// The area hit of explosions and pools: every living hero with a collider within the radius takes the
// damage once.
#include <string>

#include "engine/base/Math.h"

/// Hits each living hero touching the ball; returns how many were hit.
int HitHeroesInRadius(eng::Vec3 center, float radius, float damage, const std::string& damageType);

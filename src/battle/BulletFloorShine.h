#pragma once
// Marks the glow under a projectile; the projectile places it on the floor when it starts.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class PlayerBullet;

class BulletFloorShine : public eng::Component {
public:
    eng::Ref<PlayerBullet> parentBullet;
};

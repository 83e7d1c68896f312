#pragma once
// Marks the glow under a projectile; the projectile places it on the floor when it starts.
#include "engine/Component.h"
#include "engine/Object.h"

class PlayerBullet;

class BulletFloorShine : public eng::Component {
public:
    eng::Ref<PlayerBullet> parentBullet;
};

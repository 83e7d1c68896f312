#pragma once
// A rocket: where it lands or what it hits it explodes, hurting the hero within explosionRadius. A direct
// hit on the hero therefore counts twice: the bullet's own hit and the explosion.
#include "battle/PlayerBullet.h"

class RocketBullet : public PlayerBullet {
public:
    /// Metres.
    float explosionRadius = 2;

    void FloorContactAction() override;
    void ContactCb() override;
    void Explode();

private:
    bool exploded_ = false;
};

#pragma once
// The TNT charge: it lands, lies on the floor with its fuse burning for detonationTime seconds and then
// explodes as a grenade does. Only the first floor contact lights the fuse: settling on the floor after
// landing does not start it again.
#include "enemies/GrenadeBullet.h"
#include "engine/physics/Rigidbody.h"

class TntBullet : public GrenadeBullet {
public:
    /// Seconds from landing to the explosion.
    float detonationTime = 3;
    eng::Template dropDustTemplate;
    /// Game time of the explosion; set on landing.
    float detonateAt = 0;
    bool isFllying = true;
    eng::Ref<eng::Rigidbody> rb;

    void FloorAction() override;

protected:
    void Start() override;
    void Update() override;
};
